// "Edycja" → "Cofnij" and "Ponów": every kind of change of the settings is a
// step, driven through the window's own controls, keys and menus.
#include "AnsweredBoxes.h"
#include "DialogAnswer.h"

#include "ConfigRecord.h"
#include "ImageCodec.h"
#include "LinkExchange.h"
#include "MainWindow.h"
#include "MainWindowUnderTest.h"
#include "MenuCaption.h"
#include "NotificationDialog.h"
#include "PageInput.h"
#include "ReactionDialog.h"
#include "SettingsCatalog.h"
#include "SettingsDocument.h"
#include "SettingsFile.h"
#include "SettingsPages.h"
#include "SpinEdit.h"
#include "TestBytes.h"
#include "TextCodec.h"
#include "WindowInFolder.h"
#include "WindowOnModule.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QUndoStack>
#include <QtTest>

namespace {

QByteArray Shown(const TGlownaF& window)
{
    const SettingsPair shown = window.ShownSettings();
    return SettingsStream(shown.config, shown.users);
}

QAction* UndoEntry(const QWidget* window)
{
    return window->findChild<QAction*>(QStringLiteral("Cofnij1"));
}
QAction* RedoEntry(const QWidget* window)
{
    return window->findChild<QAction*>(QStringLiteral("Ponow1"));
}

// Types over the text of an edit, as a user does, its page brought to the front.
void TypeInto(TGlownaF& window, QLineEdit* field, const QString& text)
{
    TypeInto(window.pages(), field, text);
}

}  // namespace

Q_DECLARE_METATYPE(SettingsPair)

class TestSettingsHistory : public QObject, private WindowInFolder {
    Q_OBJECT

    QAction* undo() const { return UndoEntry(window.get()); }
    SettingsDocument& Document() const { return window->document(); }
    QAction* redo() const { return RedoEntry(window.get()); }
    QLineEdit* edit(const char* name) const { return window->findChild<QLineEdit*>(name); }

    // The field typed into and left with Tab, as a user goes on to the next
    // one; the window takes in the edit before the user's next key.
    void typeAndLeave(const char* name, const QString& text)
    {
        TypeInto(*window, edit(name), text);
        QTest::keyClick(edit(name), Qt::Key_Tab);
        QCoreApplication::processEvents();
    }

    void open(const QString& file)
    {
        FileDialogAnswer answer(file);
        window->findChild<QAction*>("Odczytaj3")->trigger();
        QVERIFY(answer.answered());
    }

private slots:
    void initTestCase() { ListOnePort(); }
    void init() { QVERIFY(start()); }
    void cleanup() { stop(); }

    void stepsAreNamedAfterTheirSetting_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("mask");
        QTest::addColumn<QString>("name");
        // clang-format off
        QTest::newRow("a caption of its own") << "basic.sms_centre" << 0xFF << "nr centrum sms";
        QTest::newRow("a row caption") << "basic.periodic_report" << 0x10 << "Przysyłaj raport okresowy";
        QTest::newRow("a user's field") << "users.2.phone" << 0xFF << "tel. (Użytkownik 2)";
        QTest::newRow("a name") << "users.4.name" << 0xFF << "Nazwa (Użytkownik 4)";
        QTest::newRow("an input's event") << "inputs.3.on.reaction" << 0xFF
                                         << "Reakcja wyjść (Wejscie 3, na załączenie)";
        QTest::newRow("an input's time") << "inputs.8.reaction_time" << 0xFF << "Czas reakcji  [ x 0,1s] (Wejscie 8)";
        QTest::newRow("an output's event") << "outputs.1.off.sms_text" << 0xFF
                                          << "Treść waidomości SMS (Wyjście 1 wyłączone)";
        QTest::newRow("a CLIP box, by its own caption")
            << "basic.clip_user_actions" << 0x02 << "Załącz Wy 2 (Clip  od użytkownika)";
        // clang-format on
    }
    void stepsAreNamedAfterTheirSetting()
    {
        QFETCH(QString, key);
        QFETCH(int, mask);
        QFETCH(QString, name);
        const SettingEntry* entry = FindSetting(key);
        QVERIFY2(entry, qPrintable(key));
        QCOMPARE(SettingsDocument::StepName(*entry, std::uint8_t(mask)), name);
    }

    void menuEditStandsBetweenFileAndModule()
    {
        const QList<QAction*> menus = window->menuBar()->actions();
        QCOMPARE(menus.size(), 4);
        auto* edit = window->findChild<QMenu*>("Edycja1");
        QCOMPARE(menus[0], window->findChild<QMenu*>("Plik1")->menuAction());
        QCOMPARE(menus[1], edit->menuAction());
        QCOMPARE(menus[2], window->findChild<QMenu*>("Modul1")->menuAction());
        QCOMPARE(Caption(edit), QString("Edycja"));
        const QList<QAction*> entries = edit->actions();
        QCOMPARE(entries.size(), 4);
        QCOMPARE(entries.mid(0, 2), (QList<QAction*>{undo(), redo()}));
        QVERIFY(entries[2]->isSeparator());
        QCOMPARE(Caption(entries[3]), QString("Przegląd reakcji ..."));
        QCOMPARE(Caption(undo()), QString("Cofnij"));
        QCOMPARE(Caption(redo()), QString("Ponów"));
        QVERIFY(!undo()->isEnabled());
        QVERIFY(!redo()->isEnabled());
        QCOMPARE(undo()->shortcuts(), QList<QKeySequence>{QKeySequence("Ctrl+Z")});
        QCOMPARE(redo()->shortcuts(), (QList<QKeySequence>{QKeySequence("Ctrl+Y"), QKeySequence("Ctrl+Shift+Z")}));
    }

    // Typing is one step, taken in when the field is left; the next field,
    // with nothing typed of its own, leaves Ctrl+Z to the window.
    void fieldEditIsOneStepOnceLeft()
    {
        const QByteArray before = Shown(*window);
        QLineEdit* centre = edit("Ecsms");
        TypeInto(*window, centre, "601");
        QCOMPARE(Caption(undo()), QString("Cofnij: nr centrum sms"));  // one step while it is typed
        QTest::keyClicks(centre, "000310");
        QCOMPARE(Document().history().count(), 1);

        QTest::keyClick(centre, Qt::Key_Tab);
        QTRY_COMPARE(Caption(undo()), QString("Cofnij: nr centrum sms"));
        QVERIFY(undo()->isEnabled());
        QVERIFY(!redo()->isEnabled());
        const QByteArray after = Shown(*window);
        QVERIFY(after != before);

        QWidget* next = QApplication::focusWidget();
        QVERIFY(next && next != centre && window->pages()->isAncestorOf(next));
        QTest::keyClick(next, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(centre->text(), QString());
        QCOMPARE(Shown(*window), before);
        QCOMPARE(Caption(undo()), QString("Cofnij"));
        QVERIFY(!undo()->isEnabled());
        QCOMPARE(Caption(redo()), QString("Ponów: nr centrum sms"));

        redo()->trigger();
        QCOMPARE(centre->text(), QString("601000310"));
        QCOMPARE(Shown(*window), after);
        QCOMPARE(Caption(undo()), QString("Cofnij: nr centrum sms"));
    }

    void ctrlZInsideAFieldUndoesOnlyTheTyping()
    {
        typeAndLeave("EPin", "1234");
        QTRY_COMPARE(Caption(undo()), QString("Cofnij: Pin karty"));

        QLineEdit* centre = edit("Ecsms");
        TypeInto(*window, centre, "6010");
        QTest::keyClick(centre, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(centre->text(), QString());
        QCOMPARE(edit("EPin")->text(), QString("1234"));
        QCOMPARE(Caption(undo()), QString("Cofnij: Pin karty"));
        QVERIFY(!redo()->isEnabled());

        // With its typing taken back the field has nothing left to undo: the
        // next Ctrl+Z takes the window's last step.
        QTest::keyClick(centre, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(edit("EPin")->text(), QString());
        QCOMPARE(Caption(redo()), QString("Ponów: Pin karty"));
    }

    // Stepping a number box is one step until the box is left; a box ticked
    // after a field is a step of its own, named after the box.
    void eachEditIsItsOwnStep()
    {
        auto* spin = window->findChild<QWidget*>("SE1190");
        ShowPageOf(window->pages(), spin);
        spin->setFocus();
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(spin, Qt::Key_Up);
        QCOMPARE(Document().history().count(), 1);
        QTest::keyClick(spin, Qt::Key_Tab);

        typeAndLeave("EPin", "1234");
        auto* report = window->findChild<QCheckBox*>("ChBFlags_4");
        QTest::mouseClick(report, Qt::LeftButton, {}, QPoint(6, report->height() / 2));
        QCOMPARE(Document().history().count(), 3);
        QCOMPARE(Caption(undo()), QString("Cofnij: Przysyłaj raport okresowy"));
        undo()->trigger();
        QVERIFY(!report->isChecked());
        QCOMPARE(edit("EPin")->text(), QString("1234"));
        QCOMPARE(Caption(undo()), QString("Cofnij: Pin karty"));
    }

    // A number box takes no Ctrl+Z or Ctrl+Y of its own: inside it they take
    // the window's step back and give it again, and typing goes on from there.
    void undoKeysInsideANumberBoxTakeTheWindowsStep()
    {
        auto* spin = window->findChild<SpinEdit*>("SE1190");
        ShowPageOf(window->pages(), spin);
        spin->setFocus();
        QTRY_VERIFY(spin->hasFocus());
        const QString was = spin->text();
        const QByteArray before = Shown(*window);
        spin->selectAll();
        QTest::keyClicks(spin, "53");
        const QByteArray typed = Shown(*window);
        QVERIFY(typed != before);

        QTest::keyClick(spin, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(spin->text(), was);
        QCOMPARE(Shown(*window), before);
        QCOMPARE(Caption(redo()), QString("Ponów: czas na wyjście"));

        QTest::keyClick(spin, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(spin->text(), QString("53"));
        QCOMPARE(Shown(*window), typed);

        QTest::keyClick(spin, Qt::Key_End);
        QTest::keyClick(spin, Qt::Key_Backspace);
        QTest::keyClicks(spin, "4");
        QCOMPARE(spin->text(), QString("54"));
        QCOMPARE(spin->value(), 54);
        QCOMPARE(window->ShownSettings().config.ExitDelay, std::uint8_t(54));
    }

    // Undo shows what it takes back: the setting's page comes to the front
    // with the setting's control focused.
    void undoShowsThePageOfTheStep()
    {
        typeAndLeave("Enruser2", "+48600100200");
        QLineEdit* text = edit("ETSMS_We3_Re1");
        TypeInto(*window, text, "alarm");
        QTest::keyClick(text, Qt::Key_Tab);
        QCOMPARE(window->pages()->currentIndex(), 2);

        undo()->trigger();
        QCOMPARE(text->text(), QString());
        QCOMPARE(QApplication::focusWidget(), text);
        undo()->trigger();
        QCOMPARE(window->pages()->currentIndex(), 1);
        QCOMPARE(QApplication::focusWidget(), edit("Enruser2"));
        QCOMPARE(edit("Enruser2")->text(), QString());
    }

    // The window tells whether its settings differ from the file's: saving
    // makes them the file's, an undo past the save differs again.
    void savedStateFollowsTheHistory()
    {
        QVERIFY(!Document().modified());
        typeAndLeave("EPin", "1234");
        QVERIFY(Document().modified());
        {
            FileDialogAnswer answer(path("zapisane.orv"));
            window->findChild<QAction*>("Zapiszjako2")->trigger();
            QVERIFY(answer.answered());
        }
        QVERIFY(!Document().modified());
        QCOMPARE(Document().filePath(), path("zapisane.orv"));
        undo()->trigger();
        QVERIFY(Document().modified());
        redo()->trigger();
        QVERIFY(!Document().modified());
    }

    // Typing taken back to what the field held is no step; the step before
    // it still takes back all it changed, though the typing wrote into the
    // field's unused slots (the file's text was shorter than the window's).
    void typingTakenBackLeavesTheStepBeforeWhole_data()
    {
        QTest::addColumn<bool>("fromFile");
        QTest::newRow("after the field's own step") << false;
        QTest::newRow("after a file opened") << true;
    }
    void typingTakenBackLeavesTheStepBeforeWhole()
    {
        QFETCH(bool, fromFile);
        typeAndLeave("Ecsms", "601000310");
        const QByteArray before = Shown(*window);
        if (fromFile) {
            SettingsPair file = window->ShownSettings();
            TextToCounted(QStringLiteral("48"), file.config.SmsCentre);
            SaveSettingsFile(file.config, path("centrum.orv"), file.users);
            open(path("centrum.orv"));
        } else {
            typeAndLeave("Ecsms", "48");
        }
        QLineEdit* centre = edit("Ecsms");
        QCOMPARE(centre->text(), QString("48"));

        centre->setFocus();
        QTest::keyClick(centre, Qt::Key_End);
        QTest::keyClicks(centre, "7");
        QTest::keyClick(centre, Qt::Key_Backspace);
        QTest::keyClick(centre, Qt::Key_Tab);
        QCOMPARE(Caption(undo()), fromFile ? QString("Cofnij: odczyt z pliku") : QString("Cofnij: nr centrum sms"));

        undo()->trigger();
        QCOMPARE(centre->text(), QString("601000310"));
        QCOMPARE(Shown(*window), before);
        redo()->trigger();
        QCOMPARE(centre->text(), QString("48"));
    }

    // The history keeps what a step changed, no more, and at most its limit
    // of steps: settings replaced again and again take no more room.
    void historyIsBounded()
    {
        SettingsPair a = SettingsPair::StartUp();
        SettingsPair b = a;
        SetSettingText(*FindSetting(QStringLiteral("basic.sim_pin")), b, QStringLiteral("1234"));
        for (int i = 0; i < 600; ++i)
            Document().replace(QStringLiteral("odczyt z modułu"), a);
        QCOMPARE(Document().history().count(), 0);  // the same settings: no step
        for (int i = 0; i < 2 * SettingsDocument::StepLimit; ++i)
            Document().replace(QStringLiteral("odczyt z modułu"), i % 2 ? a : b);
        QCOMPARE(Document().history().count(), SettingsDocument::StepLimit);
    }

    void bothRedoKeysRedo_data()
    {
        QTest::addColumn<QKeySequence>("keys");
        QTest::newRow("Ctrl+Y") << QKeySequence("Ctrl+Y");
        QTest::newRow("Ctrl+Shift+Z") << QKeySequence("Ctrl+Shift+Z");
    }
    void bothRedoKeysRedo()
    {
        QFETCH(QKeySequence, keys);
        typeAndLeave("EPin", "1234");
        QTRY_VERIFY(undo()->isEnabled());
        undo()->trigger();
        QCOMPARE(edit("EPin")->text(), QString());

        // Pressed over a field of the pages, as over any other control.
        QTest::keySequence(QApplication::focusWidget(), keys);
        QCOMPARE(edit("EPin")->text(), QString("1234"));
        QVERIFY(!redo()->isEnabled());
    }

    // A box ticked or an entry picked is a step at once, with the focus
    // staying where it is; taking it back runs the pages' enabling rules.
    void controlChangedAtOnceIsAStep_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("dependent");  // enabled by the change
        // clang-format off
        QTest::newRow("box clicked") << "ChBFlags_4" << "click" << "Przysyłaj raport okresowy" << "SEtestokr";
        QTest::newRow("box by the space bar") << "CHB_funkcjaczaswy" << "space"
                                              << "włacz funkcje \"Czas na wyjście\"" << "";
        QTest::newRow("operator by the arrow key") << "CBcentrum" << "up" << "nr centrum sms" << "";
        QTest::newRow("operator from the list") << "CBcentrum" << "list" << "nr centrum sms" << "";
        // clang-format on
    }
    void controlChangedAtOnceIsAStep()
    {
        QFETCH(QString, control);
        QFETCH(QString, how);
        QFETCH(QString, name);
        QFETCH(QString, dependent);
        auto* widget = window->findChild<QWidget*>(control);
        QVERIFY(widget);
        widget->setFocus();
        QCoreApplication::processEvents();
        const QByteArray before = Shown(*window);

        if (how == "click") {
            QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(6, widget->height() / 2));
        } else if (how == "space") {
            QTest::keyClick(widget, Qt::Key_Space);
        } else if (how == "up") {
            QTest::keyClick(widget, Qt::Key_Up);
        } else {
            auto* combo = static_cast<QComboBox*>(widget);
            combo->showPopup();
            QAbstractItemView* list = combo->view();
            QTRY_VERIFY(list->isVisible());
            const QRect first = list->visualRect(list->model()->index(0, 0));
            QTest::mouseMove(list->viewport(), first.center());
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first.center());
        }
        QTRY_COMPARE(Caption(undo()), "Cofnij: " + name);
        QCOMPARE(QApplication::focusWidget(), widget);
        const QByteArray after = Shown(*window);
        QVERIFY(after != before);
        if (!dependent.isEmpty())
            QVERIFY(window->findChild<QWidget*>(dependent)->isEnabled());

        undo()->trigger();
        QCOMPARE(Shown(*window), before);
        if (!dependent.isEmpty())
            QVERIFY(!window->findChild<QWidget*>(dependent)->isEnabled());
        redo()->trigger();
        QCOMPARE(Shown(*window), after);
        if (!dependent.isEmpty())
            QVERIFY(window->findChild<QWidget*>(dependent)->isEnabled());
    }

    // The dialogs write the record itself when confirmed; dismissed, they
    // leave no step.
    void dialogConfirmedIsAStep_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QString>("name");
        // clang-format off
        QTest::newRow("reaction") << "BB_ConfigNumerWe1Re1" << QStringList{"ChBNoActiv", "ChBONwy1IN"}
                                  << "Reakcja wyjść (Wejscie 1, na załączenie)";
        QTest::newRow("notification") << "BBConfigWorkWe2Re2" << QStringList{"ChBUS1SMS"}
                                      << "Komunikaty (Wejscie 2, na wyłączenie)";
        // clang-format on
    }
    void dialogConfirmedIsAStep()
    {
        QFETCH(QString, button);
        QFETCH(QStringList, boxes);
        QFETCH(QString, name);
        TFconfigNumberWeRe reaction(window.get());
        TFConfigWorkWeRe notification(window.get());
        window->setDialogs(&reaction, &notification);
        // A user with a number, whom the notification dialog can tell.
        typeAndLeave("Enruser1", "+48600100200");
        QTRY_COMPARE(Caption(undo()), QString("Cofnij: tel. (Użytkownik 1)"));

        auto* opener = window->findChild<QPushButton*>(button);
        ShowPageOf(window->pages(), opener);
        {
            DialogAnswer<> answer([&](QWidget* dialog) {
                for (const QString& box : boxes)
                    ClickBox(dialog, box);
                ClickDialogButton(dialog, "BitBtn2");  // "Anuluj"
            });
            QTest::mouseClick(opener, Qt::LeftButton);
            QVERIFY(answer.answered());
        }
        QCoreApplication::processEvents();
        QCOMPARE(Caption(undo()), QString("Cofnij: tel. (Użytkownik 1)"));

        const QByteArray before = Shown(*window);
        {
            DialogAnswer<> answer([&](QWidget* dialog) {
                for (const QString& box : boxes)
                    ClickBox(dialog, box);
                ClickDialogButton(dialog, "BitBtn1");  // OK
            });
            QTest::mouseClick(opener, Qt::LeftButton);
            QVERIFY(answer.answered());
        }
        QTRY_COMPARE(Caption(undo()), "Cofnij: " + name);
        const QByteArray after = Shown(*window);
        QVERIFY(after != before);

        undo()->trigger();
        QCOMPARE(Shown(*window), before);
        QCOMPARE(Caption(undo()), QString("Cofnij: tel. (Użytkownik 1)"));
        redo()->trigger();
        QCOMPARE(Shown(*window), after);
    }

    // Opening a file replaces everything; undone, the window holds what it
    // held before, byte for byte, saving in between clearing nothing.
    void openingAFileIsUndoneByteForByte()
    {
        typeAndLeave("EPin", "1234");
        typeAndLeave("Eosoba1", "Jan Kowalski");
        QTRY_COMPARE(Caption(undo()), QString("Cofnij: Nazwa (Użytkownik 1)"));
        {
            FileDialogAnswer answer(path("zapisane.orv"));
            window->findChild<QAction*>("Zapiszjako2")->trigger();
            QVERIFY(answer.answered());
        }
        QCOMPARE(Caption(undo()), QString("Cofnij: Nazwa (Użytkownik 1)"));

        // A refused file replaces nothing and is no step.
        QVERIFY(WriteWholeFile(path("zepsuty.orv"), "not a settings file"));
        {
            AnsweredBoxes boxes;
            open(path("zepsuty.orv"));
            QCOMPARE(boxes.count(), 1);
        }
        QCOMPARE(Caption(undo()), QString("Cofnij: Nazwa (Użytkownik 1)"));

        // A name typed and not yet left is part of what the window held.
        TypeInto(*window, edit("Eosoba2"), "Anna");
        const QByteArray before = Shown(*window);
        open(QStringLiteral(VARNEL_TEST_DATA_DIR "/every-kind.orv"));
        const QByteArray after = Shown(*window);
        QVERIFY(after != before);
        QCOMPARE(Caption(undo()), QString("Cofnij: odczyt z pliku"));

        undo()->trigger();
        QCOMPARE(Shown(*window), before);
        QCOMPARE(edit("EPin")->text(), QString("1234"));
        QCOMPARE(edit("Eosoba2")->text(), QString("Anna"));
        QCOMPARE(Caption(undo()), QString("Cofnij: Nazwa (Użytkownik 2)"));
        QCOMPARE(Caption(redo()), QString("Ponów: odczyt z pliku"));
        redo()->trigger();
        QCOMPARE(Shown(*window), after);
    }

    // The read from the module, on a window of its own beside the simulator
    // on a pseudo-terminal.
    void readFromModuleIsUndoneByteForByte()
    {
        stop();
        WindowOnModule w;
        TGlownaF& onModule = *w.window;
        QVERIFY(QTest::qWaitForWindowActive(&onModule));
        QAction* undo = UndoEntry(&onModule);
        auto* pin = onModule.findChild<QLineEdit*>("EPin");
        TypeInto(onModule, pin, "1234");
        QTest::keyClick(pin, Qt::Key_Tab);
        QTRY_COMPARE(Caption(undo), QString("Cofnij: Pin karty"));

        // Programming keeps the history.
        QSignalSpy ended(onModule.link(), &LinkExchange::exchangeEnded);
        QTest::mouseClick(w.program, Qt::LeftButton);
        QVERIFY(ended.wait(15000));
        QCOMPARE(w.lastLine(), QStringLiteral("Programowanie zakończone pomyślnie."));
        QCOMPARE(Caption(undo), QString("Cofnij: Pin karty"));

        // The module holds other settings; an edit still being typed goes
        // into its own step when the button is pressed.
        TConfigRecord module{};
        TUserDirectory unused{};
        LoadSettingsFile(QStringLiteral(VARNEL_TEST_DATA_DIR "/every-kind.orv"), module, unused);
        TModuleImage image;
        EncodeImage(module, image);
        w.module.setMemory(ImageBytes(image, 0, 2048));
        TypeInto(onModule, onModule.findChild<QLineEdit*>("Ecsms"), "601000310");
        const QByteArray before = Shown(onModule);

        QTest::mouseClick(w.load, Qt::LeftButton);
        QVERIFY(ended.wait(15000));
        QCOMPARE(w.lastLine(), QStringLiteral("zaladowane ustawienia z eprom"));
        const QByteArray after = Shown(onModule);
        QVERIFY(after != before);
        QCOMPARE(Caption(undo), QString("Cofnij: odczyt z modułu"));

        undo->trigger();
        QCOMPARE(Shown(onModule), before);
        QCOMPARE(pin->text(), QString("1234"));
        QCOMPARE(Caption(undo), QString("Cofnij: nr centrum sms"));
        RedoEntry(&onModule)->trigger();
        QCOMPARE(Shown(onModule), after);
    }
};

QTEST_MAIN(TestSettingsHistory)
#include "tst_settings_history.moc"
