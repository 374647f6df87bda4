// SIGTERM, SIGINT and SIGHUP end the program as "Wyjscie" does, so a port it
// holds is released for the next user. Both the real program and a program
// that holds the module simulator's port are ended by a real signal.
#include "ModuleSimulator.h"

#include <QFile>
#include <QProcess>
#include <QSerialPort>
#include <QSignalSpy>
#include <QtTest>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// Whether the process has a handler of its own for the signal, from the mask
// of caught signals that Linux shows for it.
bool CatchesSignal(qint64 pid, int number)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (number - 1)) & 1;
    }
    return false;
}

// Whether the terminal is kept for the one process that has it open: Qt's
// serial port asks for that on opening and gives it up on closing. Another
// user then gets "busy"; the owner of the machine is let in, so the mode
// itself is looked at.
bool KeptExclusive(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == EBUSY;
    int exclusive = 0;
    const bool asked = ::ioctl(fd, TIOCGEXCL, &exclusive) == 0;
    ::close(fd);
    return asked && exclusive != 0;
}

}  // namespace

class TestTerminationSignals : public QObject {
    Q_OBJECT

private slots:
    void heldPortIsReleased_data() { signalRows(); }
    void heldPortIsReleased()
    {
        QFETCH(int, number);
        ModuleSimulator module;
        QString error;
        QVERIFY2(module.start(&error), qPrintable(error));

        QProcess holder;
        holder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        holder.start(QStringLiteral(PORT_HOLDER), {module.portPath()});
        QVERIFY(holder.waitForStarted());
        QSignalSpy said(&holder, &QProcess::readyReadStandardOutput);
        QByteArray output;
        while (!output.contains('\n') && said.wait(20000))
            output += holder.readAllStandardOutput();
        QCOMPARE(output.trimmed(), QString("Programowanie zakończone pomyślnie.").toUtf8());

        QSerialPort other(module.portPath());
        QVERIFY2(KeptExclusive(module.portPath()), "the port is not held after programming");
        QVERIFY(!other.open(QIODevice::ReadWrite));

        QCOMPARE(::kill(pid_t(holder.processId()), number), 0);
        QVERIFY(holder.waitForFinished(20000));

        QVERIFY2(!KeptExclusive(module.portPath()), "the port is still locked for everyone else");
        QVERIFY2(other.open(QIODevice::ReadWrite), qPrintable(other.errorString()));
        other.close();
        QCOMPARE(holder.exitStatus(), QProcess::NormalExit);
        QCOMPARE(holder.exitCode(), 128 + number);
    }

    void programEndsCleanly_data() { signalRows(); }
    void programEndsCleanly()
    {
        QFETCH(int, number);
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(QStringLiteral(VARNEL_PROGRAM), {});
        QVERIFY(program.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(CatchesSignal(program.processId(), number), 20000);

        QCOMPARE(::kill(pid_t(program.processId()), number), 0);
        QVERIFY(program.waitForFinished(20000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 128 + number);
    }

private:
    static void signalRows()
    {
        QTest::addColumn<int>("number");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }
};

QTEST_GUILESS_MAIN(TestTerminationSignals)
#include "tst_termination_signals.moc"
