/*
 * Checks SerialErrorAdvice, which turns a serial-port error text and a port name into a Polish
 * hint chosen by the error number in the text, with ProgramsHoldingPort supplying the programs
 * that hold the device. The table cases pass the holders in explicitly. The other cases let the
 * advice read the port itself: an empty name, a file made with a chosen group owner, and a
 * simulator terminal held by a child process.
 */
#include "LinkAdvice.h"
#include "ModuleSimulator.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <grp.h>
#include <unistd.h>

// Registered as a metatype so that QList<DeviceHolder> can serve as a QTest data column.
Q_DECLARE_METATYPE(DeviceHolder)

class TestLinkAdvice : public QObject {
    Q_OBJECT
private slots:
    // The advice follows the system's error number in the text; only the
    // three known causes get one.
    void advicePerErrorKind_data()
    {
        QTest::addColumn<QString>("error");
        QTest::addColumn<QList<DeviceHolder>>("holders");
        QTest::addColumn<QString>("advice");
        // A path with no device behind it, so the rows do not depend on what is plugged into the
        // machine.
        const QString port = "/dev/varnel-no-such-port";
        // clang-format off
        QTest::newRow("no permission")
            << "Unable to open com port (win error code: 13)" << QList<DeviceHolder>{}
            << "Brak uprawnień do portu " + port + ". Dodaj użytkownika do grupy dialout poleceniem "
                   "„sudo usermod -aG dialout $USER”, a potem wyloguj się i zaloguj ponownie.";
        // With no holders given, the busy advice names no program.
        QTest::newRow("busy, holder unknown")
            << "Unable to open com port (win error code: 16)" << QList<DeviceHolder>{}
            << "Port " + port + " jest zajęty przez inny program. Zamknij ten program i spróbuj ponownie.";
        // A single holder is named with its PID, and for ModemManager a stop command is added.
        QTest::newRow("busy, held by ModemManager")
            << "Unable to open com port (win error code: 16)" << QList<DeviceHolder>{{812, "ModemManager"}}
            << "Port " + port + " jest zajęty przez inny program: ModemManager (PID 812). Zamknij go i spróbuj "
                   "ponownie. ModemManager zatrzymasz poleceniem „sudo systemctl stop ModemManager”.";
        // Several holders are joined with ", " in the order given.
        QTest::newRow("busy, held by two programs")
            << "Unable to open com port (win error code: 16)"
            << QList<DeviceHolder>{{40, "minicom"}, {41, "screen"}}
            << "Port " + port + " jest zajęty przez inny program: minicom (PID 40), screen (PID 41). Zamknij go i "
                   "spróbuj ponownie.";
        QTest::newRow("missing")
            << "Unable to open com port (win error code: 2)" << QList<DeviceHolder>{}
            << "Nie ma portu " + port + ". Sprawdź, czy kabel jest podłączony; lista portów pokazuje porty "
                   "dostępne teraz.";
        // Numbers other than 13, 16 and 2, and a text with no number at all, give an empty advice.
        QTest::newRow("write failed, cause unknown")
            << "WriteFile function failed (win error code: 5)" << QList<DeviceHolder>{} << "";
        QTest::newRow("time-out") << "WriteFile function failed (win error code: 110)" << QList<DeviceHolder>{} << "";
        QTest::newRow("no number") << "Unable to open com port" << QList<DeviceHolder>{} << "";
        // clang-format on
    }
    void advicePerErrorKind()
    {
        QFETCH(QString, error);
        QFETCH(QList<DeviceHolder>, holders);
        QFETCH(QString, advice);
        // The holders are passed as the third argument. The calls below pass only two, and their
        // advice finds the holders itself.
        QCOMPARE(SerialErrorAdvice(error, "/dev/varnel-no-such-port", holders), advice);
    }

    // No port named: whatever the system said of it, the advice is to choose one.
    void emptyPortAsksToChooseOne_data()
    {
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("error");
        QTest::newRow("empty, a folder opened") << ""
                                                << "Unable to open com port (win error code: 21)";
        QTest::newRow("blank, missing") << "  "
                                        << "Unable to open com port (win error code: 2)";
    }
    void emptyPortAsksToChooseOne()
    {
        QFETCH(QString, port);
        QFETCH(QString, error);
        // The result is compared both with the literal text and with NoPortAdvice, so the shared
        // text stays exactly as shown.
        QCOMPARE(SerialErrorAdvice(error, port),
                 QString("Nie wybrano portu. Wybierz port, do którego podłączony jest moduł: przejściówka USB pojawia "
                         "się jako /dev/ttyUSB0 lub /dev/ttyACM0, a jej stała nazwa w /dev/serial/by-id/."));
        QCOMPARE(SerialErrorAdvice(error, port), NoPortAdvice());
    }

    // The group named is the one the device belongs to, unless that is
    // root's; dialout otherwise.
    void permissionAdviceNamesTheDevicesGroup_data()
    {
        QTest::addColumn<QString>("owner");
        QTest::addColumn<QString>("named");
        // clang-format off
        QTest::newRow("uucp") << "uucp" << "uucp";
        QTest::newRow("root") << "root" << "dialout";
        // clang-format on
    }
    void permissionAdviceNamesTheDevicesGroup()
    {
        QFETCH(QString, owner);
        QFETCH(QString, named);
        // A plain file stands in for the device. Only its group matters, and chown with uid -1
        // leaves its owner unchanged.
        QTemporaryDir dir;
        const QString device = dir.filePath("ttyUSB0");
        QFile file(device);
        QVERIFY(file.open(QIODevice::WriteOnly));
        const struct group* entry = ::getgrnam(qPrintable(owner));
        QVERIFY(entry);
        // The test needs the right to give the file that group and fails if chown refuses.
        QCOMPARE(::chown(qPrintable(device), uid_t(-1), entry->gr_gid), 0);

        const QString advice = SerialErrorAdvice("Unable to open com port (win error code: 13)", device);
        QVERIFY2(advice.contains(QString("do grupy %1 poleceniem „sudo usermod -aG %1 $USER”").arg(named)),
                 qPrintable(advice));
    }

    // Another program that holds the terminal open is found and named; this
    // program, which holds it too, is not.
    void findsTheProgramHoldingThePort()
    {
        ModuleSimulator module;
        QVERIFY(module.start());
        // This process opens the terminal too, so the check below proves its own hold is left out.
        QFile own(module.portPath());
        QVERIFY(own.open(QIODevice::ReadWrite));

        // sleep keeps the terminal open as its standard input for 30 seconds.
        QProcess holder;
        holder.setStandardInputFile(module.portPath());
        holder.start("sleep", {"30"});
        QVERIFY(holder.waitForStarted());

        QList<DeviceHolder> found;
        // The comma expression stores the list and then tests it. QTRY_VERIFY repeats it until the
        // child's hold shows up.
        QTRY_VERIFY((found = ProgramsHoldingPort(module.portPath()), !found.isEmpty()));
        QCOMPARE(found.size(), 1);
        QCOMPARE(found[0].pid, holder.processId());
        QCOMPARE(found[0].program, QString("sleep"));

        const QString advice = SerialErrorAdvice("Unable to open com port (win error code: 16)", module.portPath());
        QVERIFY2(advice.contains(QString("sleep (PID %1)").arg(holder.processId())), qPrintable(advice));

        // Once the holder is gone the list is empty again, and a path that does not exist gives an
        // empty list.
        holder.kill();
        holder.waitForFinished();
        QVERIFY(ProgramsHoldingPort(module.portPath()).isEmpty());
        QVERIFY(ProgramsHoldingPort("/dev/varnel-no-such-port").isEmpty());
    }
};

QTEST_MAIN(TestLinkAdvice)
#include "tst_link_advice.moc"
