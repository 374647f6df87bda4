// "Edycja" -> "Przegląd reakcji ...": the overview opened from the menu and
// driven with the arrows, Space, Enter and the mouse; the file saved
// afterwards holds what the window shows, and "Cofnij" takes a change back.
#include "DialogAnswer.h"
#include "EventSets.h"
#include "MainWindow.h"
#include "NotificationDialog.h"
#include "PageInput.h"
#include "ReactionDialog.h"
#include "ReactionOverviewWindow.h"
#include "SettingsCatalog.h"
#include "SettingsFile.h"
#include "TestBytes.h"
#include "WindowInFolder.h"

#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

class TestReactionOverviewWindow : public QObject, private WindowInFolder {
    Q_OBJECT

    void open(const SettingsPair& pair) { QVERIFY(openThroughMenu(pair)); }
    SettingsPair save() { return saveThroughMenu(); }

    QString path(const char* name) const { return folder->filePath(QLatin1String(name)); }

    QTableView* showOverview()
    {
        window->findChild<QAction*>("Przegladreakcji1")->trigger();
        auto* overview = window->findChild<ReactionOverviewWindow*>();
        if (!overview || !QTest::qWaitForWindowExposed(overview))
            return nullptr;
        overview->table()->setFocus();
        return overview->table();
    }

    QAction* undo() const { return window->findChild<QAction*>("Cofnij1"); }

    // What input 1's switching on does, as the window shows it.
    int input1OnReaction() const
    {
        TConfigRecord shown = window->ShownSettings().config;
        return InputReaction(shown, 1, 1);
    }

    static QString Cell(QTableView* table, int row, int column)
    {
        return table->model()->index(row, column).data(Qt::AccessibleTextRole).toString();
    }

private slots:
    void init() { QVERIFY(start()); }
    void cleanup() { stop(); }

    void keysAndClicksChangeTheSettingsAsShown()
    {
        SettingsPair pair = SettingsPair::StartUp();
        InputReaction(pair.config, 1, 1) = SpecialFunction;
        SpecialReaction(pair.config, TamperSource, 1) = AcousticAlarm;
        SetSettingText(*FindSetting(QStringLiteral("users.1.phone")), pair, QStringLiteral("+48600100200"));
        SetSettingText(*FindSetting(QStringLiteral("users.1.name")), pair, QStringLiteral("Jan"));
        open(pair);

        QTest::keyClick(window.get(), Qt::Key_R, Qt::ControlModifier);
        auto* overview = window->findChild<ReactionOverviewWindow*>();
        QVERIFY(overview);
        QVERIFY(QTest::qWaitForWindowExposed(overview));
        QVERIFY(!overview->isModal());
        QTableView* table = overview->table();
        table->setFocus();
        QCOMPARE(table->currentIndex(), table->model()->index(0, 0));
        QCOMPARE(table->model()->headerData(8, Qt::Horizontal).toString(), QStringLiteral("Jan\nSMS"));

        // Right to "Załącz wyjście 1" and tick it; right again to its partner,
        // which it has disabled: Space there changes nothing.
        QTest::keyClick(table, Qt::Key_Right);
        QTest::keyClick(table, Qt::Key_Space);
        QCOMPARE(Cell(table, 0, 1), QStringLiteral("Wejscie 1, na załączenie: Załącz wyjście 1, zaznaczone"));
        QTest::keyClick(table, Qt::Key_Right);
        QTest::keyClick(table, Qt::Key_Space);
        QCOMPARE(Cell(table, 0, 2), QStringLiteral("Wejscie 1, na załączenie: Wyłącz wyjście 1, niezaznaczone, niedostępne"));

        // Down a row and over to user 1's SMS: told of input 1 switching off.
        QTest::keyClick(table, Qt::Key_Down);
        for (int i = 2; i < 8; ++i)
            QTest::keyClick(table, Qt::Key_Right);
        QTest::keyClick(table, Qt::Key_Space);
        // User 2 has no number: a click on the cell ticks nothing.
        const QModelIndex user2 = table->model()->index(1, 10);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(user2).center());
        // "Opcje nieaktywne" clicked on the tamper's switching on, which had
        // the acoustic alarm: the alarm goes.
        const int tamperOn = 16;
        QCOMPARE(table->model()->headerData(tamperOn, Qt::Vertical).toString(), QStringLiteral("Wejście sabotażowe, załaczenie"));
        QVERIFY(table->model()->index(tamperOn, 7).data(Qt::BackgroundRole).isValid());  // no special function here
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(tamperOn, 0)).center());
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(tamperOn, 5)).center());
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(tamperOn, 0)).center());

        TConfigRecord shown = window->ShownSettings().config;
        QCOMPARE(int(InputReaction(shown, 1, 1)), Output1On | SpecialFunction);
        QCOMPARE(int(InputNotification(shown, 1, 2)), int(SmsBit(1)));
        QCOMPARE(int(SpecialReaction(shown, TamperSource, 1)), int(Inactive));
        // The pages show the same, and a save writes it.
        const SettingsPair saved = save();
        QVERIFY(SameBytes(saved.config, window->ShownSettings().config));
        QVERIFY(SameBytes(saved.users, window->ShownSettings().users));
        RecordBytes(pair.config)[InputReactionOffset(1, 1)] = Output1On | SpecialFunction;
        RecordBytes(pair.config)[InputNotificationOffset(1, 2)] = SmsBit(1);
        RecordBytes(pair.config)[SpecialReactionOffset(TamperSource, 1)] = Inactive;
        for (int offset = InputReactionOffset(1, 1); offset <= SpecialNotificationOffset(UnusedSource6, 2); ++offset)
            QCOMPARE(int(RecordBytes(saved.config)[offset]), int(RecordBytes(pair.config)[offset]));
    }

    // Enter on a cell opens the event's dialog that the cell belongs to, as
    // the page's button does; so does a double click on the event's name.
    // The way to the boxes that "Opcje nieaktywne" keeps disabled in the
    // overview: what the dialog confirms shows at once and is one step.
    void enterOpensTheEventsDialog()
    {
        TFconfigNumberWeRe reaction(window.get());
        TFConfigWorkWeRe notification(window.get());
        window->setDialogs(&reaction, &notification);
        QTableView* table = showOverview();
        QVERIFY(table);
        QCOMPARE(input1OnReaction(), int(Inactive));
        for (int column = 1; column < 8; ++column)
            QVERIFY2(Cell(table, 0, column).endsWith(QStringLiteral("niedostępne")), qPrintable(Cell(table, 0, column)));
        const QString undoBefore = undo()->text();
        QString title;
        {
            DialogAnswer<TFconfigNumberWeRe> answer([&title](TFconfigNumberWeRe* dialog) {
                title = dialog->windowTitle();
                ClickBox(dialog, "ChBNoActiv");
                ClickBox(dialog, "ChBONwy1IN");
                ClickDialogButton(dialog, "BitBtn1");  // OK
            });
            QTest::keyClick(table, Qt::Key_Return);
            QVERIFY(answer.answered());
        }
        QCOMPARE(title, TFconfigNumberWeRe::InputCaption(1, 1));
        QCOMPARE(input1OnReaction(), int(Output1On));
        QCOMPARE(Cell(table, 0, 0), QStringLiteral("Wejscie 1, na załączenie: Opcje nieaktywne, niezaznaczone"));
        QCOMPARE(Cell(table, 0, 1), QStringLiteral("Wejscie 1, na załączenie: Załącz wyjście 1, zaznaczone"));
        QTRY_VERIFY(undo()->text() != undoBefore);
        undo()->trigger();
        QCOMPARE(input1OnReaction(), int(Inactive));
        QVERIFY(Cell(table, 0, 1).endsWith(QStringLiteral("niedostępne")));
        QCOMPARE(undo()->text(), undoBefore);

        // A user's column: the notification dialog; cancelled, nothing changes.
        table->setFocus();
        QTest::keyClick(table, Qt::Key_Down);
        for (int i = 0; i < 8; ++i)
            QTest::keyClick(table, Qt::Key_Right);
        const TConfigRecord before = window->ShownSettings().config;
        {
            DialogAnswer<TFConfigWorkWeRe> answer([&title](TFConfigWorkWeRe* dialog) {
                title = dialog->windowTitle();
                ClickDialogButton(dialog, "BitBtn2");  // "Anuluj"
            });
            QTest::keyClick(table, Qt::Key_Enter, Qt::KeypadModifier);
            QVERIFY(answer.answered());
        }
        QCOMPARE(title, TFConfigWorkWeRe::InputCaption(1, 2));
        QVERIFY(SameBytes(window->ShownSettings().config, before));

        // A double click on the name of the tamper's switching on.
        QHeaderView* names = table->verticalHeader();
        const int tamperOn = 16;
        {
            DialogAnswer<TFconfigNumberWeRe> answer([&title](TFconfigNumberWeRe* dialog) {
                title = dialog->windowTitle();
                ClickDialogButton(dialog, "BitBtn2");
            });
            QTest::mouseDClick(names->viewport(), Qt::LeftButton, {},
                               QPoint(names->width() / 2, names->sectionViewportPosition(tamperOn) + names->sectionSize(tamperOn) / 2));
            QVERIFY(answer.answered());
        }
        QCOMPARE(title, TFconfigNumberWeRe::SpecialCaption(TamperSource, 1));
    }

    // A click in the overview is one step of "Edycja" -> "Cofnij", which
    // takes it back whole.
    void aClickIsOneUndoStep()
    {
        SettingsPair pair = SettingsPair::StartUp();
        InputReaction(pair.config, 1, 1) = SpecialFunction;
        open(pair);
        QTableView* table = showOverview();
        QVERIFY(table);
        const SettingsPair before = window->ShownSettings();
        const QString undoBefore = undo()->text();
        // "Załącz wyjście 1" of input 1's switching on.
        const QModelIndex output1On = table->model()->index(0, 1);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(output1On).center());
        QCOMPARE(output1On.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(input1OnReaction(), Output1On | SpecialFunction);
        QTRY_VERIFY(undo()->isEnabled());
        QVERIFY(undo()->text() != undoBefore);

        undo()->trigger();
        QVERIFY(SameBytes(window->ShownSettings().config, before.config));
        QVERIFY(SameBytes(window->ShownSettings().users, before.users));
        QCOMPARE(undo()->text(), undoBefore);
        QCOMPARE(output1On.data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        QCOMPARE(input1OnReaction(), int(SpecialFunction));
    }

    // The overview follows the settings: a file opened while it is open.
    void followsTheSettings()
    {
        window->findChild<QAction*>("Przegladreakcji1")->trigger();
        auto* overview = window->findChild<ReactionOverviewWindow*>();
        QVERIFY(overview);
        QTableView* table = overview->table();
        QCOMPARE(table->model()->index(3, 3).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        SettingsPair pair = SettingsPair::StartUp();
        InputReaction(pair.config, 2, 2) = Output2On;
        open(pair);
        QCOMPARE(table->model()->index(3, 3).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(table->model()->headerData(3, Qt::Vertical).toString(), QStringLiteral("Wejscie 2, na wyłączenie"));
        // The menu shows the one window again.
        window->findChild<QAction*>("Przegladreakcji1")->trigger();
        QCOMPARE(window->findChildren<ReactionOverviewWindow*>().size(), 1);
    }
};

QTEST_MAIN(TestReactionOverviewWindow)
#include "tst_reaction_overview_window.moc"
