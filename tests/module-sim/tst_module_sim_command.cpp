// The simulator command as a process: arguments in, output and exit status out.
#include "ImageCodec.h"
#include "SettingsFile.h"
#include "TextCodec.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

// Returns an empty array when the file cannot be opened, so a missing file compares as empty.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only when the file opened and every byte was written.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Starts the command, waits for the terminal's path on its first line, then
// ends it as Ctrl+C does.
struct Run {
    QProcess process;
    QString port;
    bool started = false;
    // Stays -1 until interrupt sees a normal exit.
    int exitCode = -1;
    QByteArray errors;

    // started is true only when the process starts and writes output within 10000 ms each; its
    // first line, trimmed, is taken as the terminal's path.
    explicit Run(const QStringList& arguments)
    {
        process.start(QStringLiteral(MODULE_SIM_PATH), arguments);
        started = process.waitForStarted(10000) && process.waitForReadyRead(10000);
        port = QString::fromLocal8Bit(process.readLine().trimmed());
    }
    bool interrupt()
    {
        ::kill(pid_t(process.processId()), SIGINT);
        // False when the process is still running after 10000 ms.
        if (!process.waitForFinished(10000))
            return false;
        // A crash leaves exitCode at -1, so it cannot pass as any expected code.
        exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        errors = process.readAllStandardError();
        return true;
    }
};

}  // namespace

class TestModuleSimCommand : public QObject {
    Q_OBJECT
private slots:
    void refusedAtStart_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        // In this table, exit code 2 marks a refused argument and 1 a file that could not be used.
        QTest::newRow("hang up after frame 0")
            << QStringList{"--hang-up-after", "0"} << 2 << "--hang-up-after needs a frame number from 1 to 27";
        QTest::newRow("an extra argument")
            << QStringList{"--paced", "memory.bin"} << 2 << "unexpected argument: memory.bin";
        QTest::newRow("read-back length above 1700")
            << QStringList{"--read-back-length", "1701"} << 2 << "--read-back-length is 0 to 1700";
        // The settings file is 2356 bytes, so it is refused as a memory file, which must be
        // exactly 2048.
        QTest::newRow("memory file of a settings file's size")
            << QStringList{"--memory", "@settings"} << 1 << "2356 bytes, not a memory file of exactly 2048 bytes";
        QTest::newRow("memory file one byte short")
            << QStringList{"--memory", "@short"} << 1 << "2047 bytes, not a memory file of exactly 2048 bytes";
        QTest::newRow("memory file that is a folder")
            << QStringList{"--memory", "@folder"} << 1 << "not a regular file";
        QTest::newRow("faulty byte beyond the programmed bytes")
            << QStringList{"--corrupt-byte", "1195"} << 2 << "--corrupt-byte needs an address from 0 to 1194";
        // A value after = above 255 gets the same message as an address out of range.
        QTest::newRow("faulty byte of a value above 255")
            << QStringList{"--corrupt-byte", "12=256"} << 2 << "--corrupt-byte needs an address from 0 to 1194";
        QTest::newRow("settings beside a memory file")
            << QStringList{"--settings", "@settings", "--memory", "@short"} << 2 << "--settings cannot go with --blank or --memory";
        // The settings file has a settings file's size but holds 'S' bytes throughout, so loading
        // it fails.
        QTest::newRow("settings file that is not one")
            << QStringList{"--settings", "@settings"} << 1 << "settings: Error";
    }

    void refusedAtStart()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QByteArray settings(2356, 'S');
        QVERIFY(writeFile(dir.filePath("settings"), settings));
        QVERIFY(writeFile(dir.filePath("short"), QByteArray(2047, 'M')));
        QVERIFY(QDir(dir.path()).mkdir("folder"));
        // Each argument starting with @ becomes a path in the temporary folder, which lets rows
        // name its files.
        for (QString& argument : arguments)
            if (argument.startsWith(QLatin1Char('@')))
                argument = dir.filePath(argument.mid(1));

        QProcess process;
        process.start(QStringLiteral(MODULE_SIM_PATH), arguments);
        QVERIFY(process.waitForFinished(10000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), exitCode);
        QVERIFY(process.readAllStandardOutput().isEmpty());  // no terminal was offered
        const QString errors = QString::fromLocal8Bit(process.readAllStandardError());
        QVERIFY2(errors.contains(message), qPrintable(errors));
        // Nothing given was changed.
        QCOMPARE(readFile(dir.filePath("settings")), settings);
        QCOMPARE(readFile(dir.filePath("short")), QByteArray(2047, 'M'));
    }

    void memoryFileIsLoadedAndKept()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath("memory.bin");
        QByteArray memory(2048, '\0');
        // Each byte is i*13 kept to its low byte, so the saved file must match at every position.
        for (int i = 0; i < memory.size(); ++i)
            memory[i] = char(i * 13);
        QVERIFY(writeFile(path, memory));

        Run run({"--memory", path});
        QVERIFY(run.started);
        QVERIFY(run.port.startsWith("/dev/"));
        QVERIFY(run.interrupt());
        QCOMPARE(run.exitCode, 0);
        // After an ordinary end the file holds exactly the bytes it started with, since nothing
        // was sent to the module.
        QCOMPARE(readFile(path), memory);
    }

    // The module starts with a settings file's settings, encoded as
    // programming sends them, and a read-back returns them.
    void settingsFileIsTheStartingMemory()
    {
        QTemporaryDir dir;
        // Defaults plus one changed text make a record whose encoding is compared with what the
        // simulator sends back.
        TConfigRecord config{};
        SetConfigDefaults(config);
        TextToCounted(QStringLiteral("z pliku"), config.InputSmsText[4][1]);
        const QString file = dir.filePath("start.orv");
        SaveSettingsFile(config, file, TUserDirectory{});
        TModuleImage image;
        // The expected image is encoded from the same record the file was saved from.
        EncodeImage(config, image);

        Run run({"--settings", file});
        QVERIFY(run.started);
        // The pseudo-terminal is opened without becoming the controlling terminal and without
        // blocking, so reads below wait only through poll.
        const int line = ::open(run.port.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        QVERIFY(line >= 0);
        // *3*1 asks the simulator for a read-back.
        QCOMPARE(::write(line, "*3*1", 4), 4);
        QByteArray received;
        QElapsedTimer clock;
        clock.start();
        char buffer[4096];
        // Reads until the 1703 bytes of a full read-back arrive (a lead byte, 1700 data bytes and
        // *1) or 10000 ms pass, polling 100 ms at a time.
        while (received.size() < 1703 && clock.elapsed() < 10000) {
            pollfd in{line, POLLIN, 0};
            if (::poll(&in, 1, 100) > 0) {
                const ssize_t n = ::read(line, buffer, sizeof buffer);
                if (n > 0)
                    received.append(buffer, n);
            }
        }
        ::close(line);
        QVERIFY(run.interrupt());
        QCOMPARE(received.size(), 1703);
        // The data after the lead byte must equal the first 1700 bytes of the encoded image.
        QCOMPARE(received.mid(1, 1700), QByteArray(reinterpret_cast<const char*>(image.data()), 1700));
        QVERIFY(received.endsWith("*1"));
    }

    void failedSaveOfTheMemoryIsReported()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The memory file's folder does not exist, yet the command still starts; the failure shows
        // only when it saves at the end.
        const QString path = dir.filePath("no-such-folder/memory.bin");
        Run run({"--memory", path});
        QVERIFY(run.started);
        QVERIFY(run.interrupt());
        // The failed save turns an interrupted run into exit code 1 with a message naming the
        // path, and no file is created.
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.errors.contains("cannot save the memory to " + path.toLocal8Bit()), run.errors.constData());
        QVERIFY(!QFile::exists(path));
    }
};

QTEST_MAIN(TestModuleSimCommand)
#include "tst_module_sim_command.moc"
