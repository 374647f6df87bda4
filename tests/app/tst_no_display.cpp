// Started where no display can be reached, the program says so in plain words
// and ends with status 1, instead of letting Qt abort.
#include "DisplayCheck.h"

#include <QProcess>
#include <QtTest>

// Each data row is one case: the first test starts the real program as a child process, and the
// second calls DisplayReachable directly with the row's arguments and environment.
class TestNoDisplay : public QObject {
    Q_OBJECT

private slots:
    void programExplainsAndEnds_data()
    {
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("empty environment") << QStringList() << QStringList();
        QTest::newRow("empty DISPLAY") << QStringList{"DISPLAY=", "WAYLAND_DISPLAY="} << QStringList();
        QTest::newRow("X platform asked for") << QStringList{"QT_QPA_PLATFORM=xcb"} << QStringList();
        // The offscreen variable and the -platform xcb argument disagree here, so the program must
        // follow the argument and still end with the message.
        QTest::newRow("-platform xcb") << QStringList{"QT_QPA_PLATFORM=offscreen"} << QStringList{"-platform", "xcb"};
        // Qt's own options are no wrong line.
        QTest::newRow("-style and a file") << QStringList() << QStringList{"-style", "fusion", "dom.orv"};
    }
    void programExplainsAndEnds()
    {
        QFETCH(QStringList, environment);
        QFETCH(QStringList, arguments);
        QProcessEnvironment cleared;
        // section('=', 0, 0) takes the name before the first '=', and section('=', 1) keeps the
        // rest. So "DISPLAY=" sets an empty value instead of leaving the variable out.
        for (const QString& entry : environment)
            cleared.insert(entry.section('=', 0, 0), entry.section('=', 1));
        QProcess program;
        // The fresh environment replaces the inherited one, so the test's own DISPLAY or
        // WAYLAND_DISPLAY cannot reach the child.
        program.setProcessEnvironment(cleared);
        program.start(QStringLiteral(VARNEL_PROGRAM), arguments);
        // If the program hangs or waits on a window, the test fails after twenty seconds instead
        // of blocking the suite.
        QVERIFY(program.waitForFinished(20000));

        const QString error = QString::fromUtf8(program.readAllStandardError());
        // NormalExit rules out a crash or abort. Together with code 1, it shows that the program
        // ended itself.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 1);
        QCOMPARE(error, NoDisplayMessage());
        // The two contains checks pin the words a user reads, in case NoDisplayMessage itself is
        // changed.
        QVERIFY(error.contains("nie znaleziono ekranu"));
        QVERIFY(error.contains("xvfb-run varnel"));
        QVERIFY(program.readAllStandardOutput().isEmpty());
    }

    void displayReachable_data()
    {
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("reachable");
        QTest::newRow("nothing") << QStringList() << QStringList() << false;
        QTest::newRow("X display") << QStringList{"DISPLAY=:0"} << QStringList() << true;
        QTest::newRow("Wayland display") << QStringList{"WAYLAND_DISPLAY=wayland-0"} << QStringList() << true;
        QTest::newRow("offscreen") << QStringList{"QT_QPA_PLATFORM=offscreen"} << QStringList() << true;
        QTest::newRow("offscreen with options") << QStringList{"QT_QPA_PLATFORM=offscreen:fontengine=freetype"}
                                                << QStringList() << true;
        QTest::newRow("vnc") << QStringList{"QT_QPA_PLATFORM=vnc"} << QStringList() << true;
        // The semicolon lists platforms to try in turn. Here neither is reachable, while the next
        // row expects true because offscreen follows xcb.
        QTest::newRow("wayland or xcb, neither there") << QStringList{"QT_QPA_PLATFORM=wayland;xcb"} << QStringList()
                                                       << false;
        QTest::newRow("xcb, then offscreen") << QStringList{"QT_QPA_PLATFORM=xcb;offscreen"} << QStringList() << true;
        QTest::newRow("-platform minimal") << QStringList() << QStringList{"-platform", "minimal"} << true;
        QTest::newRow("--platform offscreen") << QStringList() << QStringList{"--platform", "offscreen"} << true;
        QTest::newRow("-platform over the variable") << QStringList{"QT_QPA_PLATFORM=offscreen"}
                                                     << QStringList{"-platform", "xcb"} << false;
        QTest::newRow("-platform without a name") << QStringList() << QStringList{"-platform"} << false;
    }
    void displayReachable()
    {
        QFETCH(QStringList, environment);
        QFETCH(QStringList, arguments);
        QFETCH(bool, reachable);
        QProcessEnvironment given;
        for (const QString& entry : environment)
            given.insert(entry.section('=', 0, 0), entry.section('=', 1));
        // The list starts with a program name, as argv does, so the options follow it.
        QCOMPARE(DisplayReachable(QStringList{"varnel"} + arguments, given), reachable);
    }
};

// No GUI application is created, so the test itself runs where no display can be reached.
QTEST_GUILESS_MAIN(TestNoDisplay)
#include "tst_no_display.moc"
