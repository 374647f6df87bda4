// The programming and read-back exchanges through the main window's own
// buttons, against the module simulator on a pseudo-terminal.
#include "AnsweredBoxes.h"
#include "ImageCodec.h"
#include "LinkExchange.h"
#include "MainWindow.h"
#include "MainWindowUnderTest.h"
#include "ModuleSimulator.h"
#include "PhonesPage.h"
#include "SettingsDocument.h"
#include "SettingsPages.h"
#include "TestBytes.h"
#include "TextCodec.h"
#include "WindowOnModule.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <cstring>

class TestLinkMainWindow : public QObject {
    Q_OBJECT
private slots:
    void programmingThroughTheButton()
    {
        WindowOnModule w;
        auto* pin = w.window->findChild<QLineEdit*>(QStringLiteral("EPin"));
        pin->setText(QStringLiteral("4321"));
        w.module.setMemory(QByteArray(2048, char(0xEE)));

        QSignalSpy ended(w.window->link(), &LinkExchange::exchangeEnded);
        QTest::mouseClick(w.program, Qt::LeftButton);
        QVERIFY(!w.program->isEnabled());
        QVERIFY(!w.load->isEnabled());
        QVERIFY(QApplication::overrideCursor());
        QVERIFY(ended.wait(15000));

        QCOMPARE(w.lastLine(), QStringLiteral("Programowanie zakończone pomyślnie."));
        QVERIFY(w.list->count() <= 7);
        TModuleImage expected;
        EncodeImage(w.window->ShownSettings().config, expected);
        QCOMPARE(CountedToText(w.window->ShownSettings().config.SimPin), QStringLiteral("4321"));
        QCOMPARE(w.module.memory().left(1195), ImageBytes(expected, 0, 1195));
        QCOMPARE(w.module.counters().framesInLastRun, 27);
        QVERIFY(w.program->isEnabled());
        QVERIFY(w.load->isEnabled());
        QVERIFY(!QApplication::overrideCursor());
    }

    void readBackThroughTheButtonFillsEveryPage()
    {
        WindowOnModule w;
        // What the module holds: settings the pages can show, unlike the
        // start-up ones on every page.
        TConfigRecord module = w.window->ShownSettings().config;
        module.InputReactionTime[2] = 7;
        module.ClipRingTime = 30;
        module.SmsSendAttempts = 3;
        module.OptionFlags = Output1SmsControl | Output1TimedOff;
        module.OutputOffTime[0] = 12;
        TextToCounted(QStringLiteral("1234"), module.SimPin);
        TextToCounted(QStringLiteral("+48601000310"), module.UserPhone[1]);
        TextToCounted(QStringLiteral("alarm *1 wejście 1"), module.InputSmsText[0][0]);
        TextToCounted(QStringLiteral("sabotaż"), module.SpecialSmsText[2][0]);
        module.ExitDelay = 42;
        TModuleImage image;
        EncodeImage(module, image);
        w.module.setMemory(ImageBytes(image, 0, 2048));

        TUserDirectory names{};
        TextToCounted(QStringLiteral("Jan"), names.Entry[0].Name);
        TextToCounted(QStringLiteral("klucz u sąsiada"), names.Entry[0].Note);
        w.window->document().model().loadUsers(names);

        QSignalSpy ended(w.window->link(), &LinkExchange::exchangeEnded);
        QTest::mouseClick(w.load, Qt::LeftButton);
        QVERIFY(ended.wait(15000));
        QCOMPARE(w.lastLine(), QStringLiteral("zaladowane ustawienia z eprom"));

        // The pages show what the module sent: storing them over the decoded
        // settings changes nothing the module would get.
        const TConfigRecord shown = w.window->ShownSettings().config;
        TModuleImage fromPages;
        EncodeImage(shown, fromPages);
        QCOMPARE(ImageBytes(fromPages, 0, 1195), ImageBytes(image, 0, 1195));
        QCOMPARE(w.window->findChild<QLineEdit*>(QStringLiteral("ETSMS_We1_Re1"))->text(),
                 QStringLiteral("alarm *1 wejście 1"));

        const TUserDirectory after = w.window->ShownSettings().users;
        QCOMPARE(CountedToText(after.Entry[0].Name), QStringLiteral("Jan"));
        QCOMPARE(CountedToText(after.Entry[0].Note), QStringLiteral("klucz u sąsiada"));
        QVERIFY(w.program->isEnabled());
        QVERIFY(!QApplication::overrideCursor());
    }

    // A module that stops taking bytes while a pile of its acknowledgements is
    // still to be handled: the frame write fails, the time-out gives the window
    // back, and what the pages hold is not lost.
    void failedFrameWriteGivesTheWindowBack()
    {
        SimulatorOptions deaf;
        deaf.fault = SimulatorOptions::Fault::FloodThenDeaf;
        deaf.faultFrame = 0;
        WindowOnModule w(deaf);
        auto* pin = w.window->findChild<QLineEdit*>(QStringLiteral("EPin"));
        pin->setText(QStringLiteral("4321"));

        QSignalSpy ended(w.window->link(), &LinkExchange::exchangeEnded);
        AnsweredBoxes boxes;
        QTest::mouseClick(w.program, Qt::LeftButton);
        QVERIFY(ended.count() > 0 || ended.wait(30000));
        QCOMPARE(boxes.count(), 0);
        QCOMPARE(ended.count(), 1);
        QCOMPARE(w.lastLine(), QStringLiteral("Brak oprowiedzi z modułu."));
        QVERIFY(w.program->isEnabled());
        QVERIFY(w.load->isEnabled());
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(!w.window->link()->portOpen());
        QCOMPARE(pin->text(), QStringLiteral("4321"));
        QCOMPARE(CountedToText(w.window->ShownSettings().config.SimPin), QStringLiteral("4321"));
    }

    // A module that stops reading: while a frame waits to go out, the window
    // takes clicks; the run then ends as before.
    void windowTakesClicksWhileAFrameWaits()
    {
        SimulatorOptions deaf;
        deaf.fault = SimulatorOptions::Fault::DeafAfterFrame;
        deaf.faultFrame = 3;
        WindowOnModule w(deaf);
        QTabWidget* pages = w.window->pages();
        QVERIFY(pages);
        QCOMPARE(pages->currentIndex(), 0);

        // The user's clicks, made while the frame waits (the wait runs the
        // window's events, so a timer of the window's sees it).
        bool clicked = false;
        bool tabTaken = false;
        bool programOff = false;
        QTimer user;
        connect(&user, &QTimer::timeout, w.window.get(), [&] {
            if (clicked || !w.window->link()->writing())
                return;
            clicked = true;
            programOff = !w.program->isEnabled();
            QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(1).center());
            tabTaken = pages->currentIndex() == 1;
            // A second "programuj" cannot come in while the run goes on.
            QTest::mouseClick(w.program, Qt::LeftButton);
        });
        user.start(50);

        QSignalSpy ended(w.window->link(), &LinkExchange::exchangeEnded);
        QTest::mouseClick(w.program, Qt::LeftButton);
        QVERIFY(ended.count() > 0 || ended.wait(30000));
        QVERIFY(clicked);
        QVERIFY(tabTaken);
        QVERIFY(programOff);
        QCOMPARE(w.module.counters().framesInLastRun, 3);
        QCOMPARE(ended.count(), 1);
        QCOMPARE(w.lastLine(), QStringLiteral("Brak oprowiedzi z modułu."));
        QVERIFY(w.program->isEnabled());
        QVERIFY(!QApplication::overrideCursor());
    }

    // The box of a failed start stands over a window that is at rest again.
    void missingPortShowsTheErrorBoxOverAWindowAtRest_data()
    {
        QTest::addColumn<bool>("programming");
        QTest::newRow("programuj") << true;
        QTest::newRow("Odczyt ustawień.") << false;
    }

    void missingPortShowsTheErrorBoxOverAWindowAtRest()
    {
        QFETCH(bool, programming);
        WindowOnModule w;
        auto* port = w.window->findChild<QComboBox*>(QStringLiteral("CBcom"));
        port->setEditText(QStringLiteral("/dev/varnel-no-such-port"));
        LinkExchange* link = w.window->link();
        // Answer the error box when it comes up, noting how the window stood
        // while it was shown.
        QString shown;
        bool buttonsEnabled = false;
        bool cursorNormal = false;
        bool atRest = false;
        AnsweredBoxes boxes;
        boxes.onShown = [&](const ShownBox& box) {
            shown = box.caption + QLatin1Char('|') + box.text;
            buttonsEnabled = w.program->isEnabled() && w.load->isEnabled();
            cursorNormal = !QApplication::overrideCursor();
            atRest = link->atRest() && !link->waitingForReply();
        };
        QTest::mouseClick(programming ? w.program : w.load, Qt::LeftButton);
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(shown, QStringLiteral("Varnel|Unable to open com port (win error code: 2)"));
        QVERIFY(buttonsEnabled);
        QVERIFY(cursorNormal);
        QVERIFY(atRest);
        QVERIFY(w.program->isEnabled());
        QVERIFY(w.load->isEnabled());
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(!link->programming());
        QVERIFY(!link->readingBack());
        QVERIFY(!link->waitingForReply());
    }
};

QTEST_MAIN(TestLinkMainWindow)
#include "tst_link_main_window.moc"
