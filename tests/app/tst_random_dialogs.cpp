// Random input from fixed seeds, as in tst_random_input, with the two event
// dialogs in it and the window's own idea of what is unsaved.
//
// A round opens settings of one of three kinds (as tst_random_input does),
// some users given a phone number or none and some event sets holding bytes
// drawn from the seed.
// Among the random input of the pages, the reaction and notification dialogs
// are opened through the buttons of the pages (a click, or Space on the
// button given the focus), their boxes are clicked and ticked by Space,
// the focus moved by Tab, and they are closed by OK, "Anuluj", Escape, Return
// or the window's close. The boxes open as the event set rules say for the
// byte and follow each click as they say; OK stores the byte the boxes stand
// for and nothing else, every other way stores nothing; Ctrl+Z right after OK
// gives back the settings before the dialog and Ctrl+Y gives them again.
// Files are saved through "Zapisz jako ..." and opened through "Odczytaj ...",
// and steps are taken back and given again through "Edycja" several at once.
// After every action, whenever the status bar says nothing has changed, the
// settings a save would write hold the values of the file last opened (as
// the window holds it to its rules, a number clamped into its range) or
// saved; a save makes it say so. A failure prints the seed and the actions of
// the round.
//
// For a longer search by hand:
//   RANDOM_INPUT_SEEDS=1-200 RANDOM_INPUT_ACTIONS=80 ./tst_random_dialogs
// and RANDOM_INPUT_TRACE=1 prints each action as it is taken.
#include "AnsweredBoxes.h"
#include "CatalogSetting.h"
#include "DialogAnswer.h"
#include "EventSetRules.h"
#include "MainWindowUnderTest.h"
#include "NamedControls.h"
#include "NotificationDialog.h"
#include "PageInput.h"
#include "RandomPageInput.h"
#include "ReactionDialog.h"
#include "SettingBinders.h"
#include "SettingsDocument.h"
#include "TestBytes.h"
#include "WindowInFolder.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QtTest>

#include <optional>

namespace {

// The bytes a save writes of the settings.
QByteArray Bytes(const SettingsPair& settings)
{
    return SettingsStream(settings.config, settings.users);
}

// Where two settings first differ: the setting by its key, else the byte.
QString FirstDifference(const SettingsPair& a, const SettingsPair& b)
{
    const QString key = FirstDifferentSetting(a, b);
    if (!key.isEmpty())
        return key;
    const QByteArray x = Bytes(a);
    const QByteArray y = Bytes(b);
    for (int i = 0; i < x.size(); ++i)
        if (x.at(i) != y.at(i))
            return QStringLiteral("byte %1 (%2, not %3)").arg(i).arg(quint8(x.at(i))).arg(quint8(y.at(i)));
    return {};
}

// An event whose dialog a button of the pages opens.
struct EventButton {
    const SettingEntry* entry;
    QPushButton* button;
    int page;
};

QList<EventButton> EventButtons(const SettingsPages* pages)
{
    QList<EventButton> buttons;
    for (const SettingEntry& entry : SettingsCatalog()) {
        if (!HasEventDialog(entry))
            continue;
        auto* button = qobject_cast<QPushButton*>(BoundControl(pages, entry, entry.where.mask));
        if (!button)
            qFatal("no button for %s", qPrintable(entry.key));
        int page = -1;
        for (int i = 0; i < pages->count(); ++i)
            if (pages->widget(i)->isAncestorOf(button))
                page = i;
        buttons << EventButton{&entry, button, page};
    }
    return buttons;
}

// The boxes of an event dialog, each with the bit of the set's byte it stands
// for: a reaction box by its caption, a notification box by its user's row.
QList<QPair<QCheckBox*, std::uint8_t>> DialogBoxes(const QDialog* dialog)
{
    QList<QPair<QCheckBox*, std::uint8_t>> boxes;
    if (qobject_cast<const TFconfigNumberWeRe*>(dialog)) {
        const SettingEntry& any = *FindSetting(QStringLiteral("inputs.1.on.reaction"));
        const auto all = dialog->findChildren<QCheckBox*>();
        for (const NamedBit& bit : any.bits)
            for (QCheckBox* box : all)
                if (box->text() == BitCaption(any, bit.mask))
                    boxes << qMakePair(box, bit.mask);
    } else {
        for (int u = 1; u <= 4; ++u) {
            boxes << qMakePair(FindNamed<QCheckBox>(dialog, QStringLiteral("ChBUS%1SMS").arg(u)), SmsBit(u));
            boxes << qMakePair(FindNamed<QCheckBox>(dialog, QStringLiteral("ChBUS%1Clip").arg(u)), ClipBit(u));
        }
    }
    return boxes;
}

// The boxes as the dialog shows them.
EventBoxes ShownBoxes(const QDialog* dialog)
{
    EventBoxes shown;
    for (const auto& [box, mask] : DialogBoxes(dialog)) {
        if (box->isVisible())
            shown.shown |= mask;
        if (box->isChecked())
            shown.ticked |= mask;
        if (box->isEnabled())
            shown.enabled |= mask;
    }
    return shown;
}

bool Same(const EventBoxes& a, const EventBoxes& b)
{
    return a.shown == b.shown && a.ticked == b.ticked && a.enabled == b.enabled;
}

QString Described(const EventBoxes& boxes)
{
    return QStringLiteral("shown %1, ticked %2, enabled %3")
        .arg(uint(boxes.shown), 2, 16, QChar(u'0'))
        .arg(uint(boxes.ticked), 2, 16, QChar(u'0'))
        .arg(uint(boxes.enabled), 2, 16, QChar(u'0'));
}

// How a dialog is closed.
enum class Closing {
    Ok,
    Cancel,
    Escape,
    Return,
    Close,
};

}  // namespace

class TestRandomDialogs : public QObject, private WindowInFolder {
    Q_OBJECT

    std::optional<RandomPageInput> m_input;
    std::unique_ptr<TFconfigNumberWeRe> m_reaction;
    std::unique_ptr<TFConfigWorkWeRe> m_notification;
    QList<EventButton> m_events;
    // The settings of the file last opened or saved.
    SettingsPair m_file{};
    // A check that failed inside a dialog, where the test cannot stop.
    QString m_failure;

    RandomPageInput& input() { return *m_input; }

    void fail(const QString& what)
    {
        if (m_failure.isEmpty())
            m_failure = what;
    }

    // The settings the round opens: the seed's kind, with some users given a
    // number or none (the notification dialog tells only those with one) and
    // some event sets holding bytes drawn from the seed (bits no box shows
    // included).
    SettingsPair drawnSettings(quint32 seed)
    {
        SettingsPair settings = OpenedForSeed(seed).settings;
        for (int u = 1; u <= 4; ++u)
            if (input().chance(40))
                SetSettingText(*FindSetting(QStringLiteral("users.%1.phone").arg(u)), settings,
                               input().chance(50) ? QStringLiteral("+4860010020%1").arg(u) : QString());
        for (const EventButton& e : std::as_const(m_events))
            if (input().chance(40))
                RecordBytesOf(settings, e.entry->where.record)[e.entry->where.offset] = std::uint8_t(input().below(256));
        return settings;
    }

    // Inside a shown event dialog: random clicks, Space and Tab, the boxes
    // checked against the rules after each; returns how it is closed, the
    // boxes as they stood then kept in `shown`.
    Closing workDialog(QDialog* dialog, const SettingEntry& entry, const SettingsPair& before, EventBoxes& shown)
    {
        if (!QTest::qWaitForWindowActive(dialog))
            fail(QStringLiteral("the dialog did not become active"));
        const auto boxes = DialogBoxes(dialog);
        EventBoxes expected = OpenedBoxes(entry, EventSetByte(entry, before), UsersOf(before));
        if (!Same(ShownBoxes(dialog), expected))
            fail(QStringLiteral("the dialog opened with %1, the rules say %2")
                     .arg(Described(ShownBoxes(dialog)), Described(expected)));
        const auto dialogKey = [dialog](Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus && dialog->isAncestorOf(focus) ? focus : dialog, k, modifiers);
        };
        for (int i = input().below(8); i > 0; --i) {
            const int roll = input().below(100);
            auto* focusBox = qobject_cast<QCheckBox*>(QApplication::focusWidget());
            std::uint8_t clicked = 0;
            if (roll < 50) {
                const auto& [box, mask] = boxes.at(input().below(int(boxes.size())));
                if (!box->isVisible())
                    continue;
                input().note(QStringLiteral("click %1").arg(box->objectName()));
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
                clicked = mask;
            } else if (roll < 75 && focusBox && dialog->isAncestorOf(focusBox)) {
                input().note(QStringLiteral("Space"));
                for (const auto& [box, mask] : boxes)
                    if (box == focusBox)
                        clicked = mask;
                dialogKey(Qt::Key_Space);
            } else {
                const bool back = input().chance(35);
                input().note(back ? QStringLiteral("Shift+Tab") : QStringLiteral("Tab"));
                dialogKey(back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
            }
            if (clicked)
                expected = ClickedBoxes(entry, expected, clicked);
            const EventBoxes now = ShownBoxes(dialog);
            if (!Same(now, expected))
                fail(QStringLiteral("the dialog shows %1, the rules say %2").arg(Described(now), Described(expected)));
        }
        shown = ShownBoxes(dialog);
        const int roll = input().below(5);
        if (roll == 0) {
            input().note(QStringLiteral("click OK"));
            ClickDialogButton(dialog, QStringLiteral("BitBtn1"));
            return Closing::Ok;
        }
        if (roll == 1) {
            input().note(QStringLiteral("click Anuluj"));
            ClickDialogButton(dialog, QStringLiteral("BitBtn2"));
            return Closing::Cancel;
        }
        if (roll == 2) {
            input().note(QStringLiteral("Escape"));
            dialogKey(Qt::Key_Escape);
            return Closing::Escape;
        }
        if (roll == 3) {
            // The focused button is the default one, else OK is.
            input().note(QStringLiteral("Return"));
            const bool onCancel = QApplication::focusWidget()
                                  && QApplication::focusWidget()->objectName() == QLatin1String("BitBtn2");
            dialogKey(Qt::Key_Return);
            return onCancel ? Closing::Cancel : Closing::Return;
        }
        input().note(QStringLiteral("close the window"));
        dialog->close();
        return Closing::Close;
    }

    // Opens the dialog of a random event of the page in front (its page
    // brought to the front first when it has none), works it and closes it,
    // then checks what it stored and takes it back and gives it again.
    void dialogRound()
    {
        QList<EventButton> here;
        for (const EventButton& e : std::as_const(m_events))
            if (e.page == window->pages()->currentIndex() && e.button->isVisible() && e.button->isEnabled())
                here << e;
        if (here.isEmpty()) {
            const EventButton& e = m_events.at(input().below(int(m_events.size())));
            input().note(QStringLiteral("click the tab \"%1\"").arg(window->pages()->tabText(e.page)));
            QTabBar* bar = window->pages()->tabBar();
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(e.page).center());
            RandomPageInput::settle();
            return;
        }
        const EventButton event = here.at(input().below(int(here.size())));
        const SettingEntry& entry = *event.entry;
        const SettingsPair before = window->ShownSettings();
        std::optional<SettingsPair> expected;
        EventBoxes shown;
        bool closed = false;
        DialogAnswer<QDialog> answer([&](QDialog* dialog) {
            const Closing closing = workDialog(dialog, entry, before, shown);
            RandomPageInput::settle();
            if (dialog->isVisible()) {
                fail(QStringLiteral("the dialog is still open"));
                dialog->reject();
            }
            closed = true;
            if (closing == Closing::Ok || closing == Closing::Return) {
                SettingsPair stored = before;
                RecordBytesOf(stored, entry.where.record)[entry.where.offset] = StoredByte(entry, shown);
                expected = stored;
            } else {
                expected = before;
            }
        });
        if (input().chance(50)) {
            input().note(QStringLiteral("click %1").arg(event.button->objectName()));
            QTest::mouseClick(event.button, Qt::LeftButton);
        } else {
            input().note(QStringLiteral("focus %1 as Tab would").arg(event.button->objectName()));
            event.button->setFocus(Qt::TabFocusReason);
            RandomPageInput::settle();
            if (QApplication::focusWidget() != event.button)
                return;  // a field left too short kept the focus
            input().note(QStringLiteral("Space"));
            input().key(Qt::Key_Space);
        }
        RandomPageInput::settle();
        // The offscreen platform gives the activation back to no window when
        // a dialog closes; a desktop gives it to the main window.
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get()))
            fail(QStringLiteral("the window is not active after the dialog"));
        if (!answer.answered()) {
            fail(QStringLiteral("no dialog came"));
            return;
        }
        if (!m_failure.isEmpty() || !closed)
            return;
        const SettingsPair after = window->ShownSettings();
        if (Bytes(after) != Bytes(*expected)) {
            fail(QStringLiteral("after the dialog of %1 the window holds %2 where it should hold %3 (%4)")
                     .arg(entry.key)
                     .arg(quint8(EventSetByte(entry, after)))
                     .arg(quint8(EventSetByte(entry, *expected)))
                     .arg(FirstDifference(after, *expected)));
            return;
        }
        // A step only when OK changed something; the keys reach the
        // window's history from the button.
        if (Bytes(after) == Bytes(before) || QApplication::focusWidget() != event.button)
            return;
        input().note(QStringLiteral("Ctrl+Z"));
        input().key(Qt::Key_Z, Qt::ControlModifier);
        RandomPageInput::settle();
        if (Bytes(window->ShownSettings()) != Bytes(before)) {
            fail(QStringLiteral("Ctrl+Z after OK does not give back the settings before the dialog (%1)")
                     .arg(FirstDifference(window->ShownSettings(), before)));
            return;
        }
        input().note(QStringLiteral("Ctrl+Y"));
        input().key(Qt::Key_Y, Qt::ControlModifier);
        RandomPageInput::settle();
        if (Bytes(window->ShownSettings()) != Bytes(after))
            fail(QStringLiteral("Ctrl+Y after Ctrl+Z does not give the dialog's settings again (%1)")
                     .arg(FirstDifference(window->ShownSettings(), after)));
    }

    bool saysUnchanged() const { return window->findChild<QLabel*>(QStringLiteral("ModifiedMark"))->text().isEmpty(); }

    void save()
    {
        input().note(QStringLiteral("Zapisz jako ..."));
        const SettingsPair shown = window->ShownSettings();
        m_file = saveThroughMenu();
        if (Bytes(m_file) != Bytes(shown))
            fail(QStringLiteral("the file saved differs from what the window holds (%1)")
                     .arg(FirstDifference(m_file, shown)));
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get()))
            fail(QStringLiteral("the window is not active after the save"));
        if (!saysUnchanged())
            fail(QStringLiteral("the window says changed right after a save"));
    }

    void open()
    {
        const QString saved = path(QStringLiteral("zapisany.orv"));
        const QString file = QFile::exists(saved) && input().chance(70) ? saved : path(QStringLiteral("otwarty.orv"));
        input().note(QStringLiteral("Odczytaj ... %1").arg(QFileInfo(file).fileName()));
        if (!openFileThroughMenu(file))
            fail(QStringLiteral("the file did not open"));
        // The file's values as the window holds them to its rules (a number
        // clamped into its box's range), with nothing changed since.
        m_file = window->ShownSettings();
    }

    // Several steps taken back through "Edycja", then some given again,
    // past saves and opened files too.
    void walkHistory()
    {
        auto* undo = window->findChild<QAction*>(QStringLiteral("Cofnij1"));
        auto* redo = window->findChild<QAction*>(QStringLiteral("Ponow1"));
        const int back = 1 + input().below(6);
        const int forth = input().below(back + 1);
        input().note(QStringLiteral("Edycja: Cofnij ×%1, Ponów ×%2").arg(back).arg(forth));
        for (int i = 0; i < back; ++i)
            undo->trigger();
        for (int i = 0; i < forth; ++i)
            redo->trigger();
        RandomPageInput::settle();
    }

private slots:
    void initTestCase() { ListOnePort(); }
    void init()
    {
        QVERIFY(start());
        m_reaction = std::make_unique<TFconfigNumberWeRe>(window.get());
        m_notification = std::make_unique<TFConfigWorkWeRe>(window.get());
        window->setDialogs(m_reaction.get(), m_notification.get());
        m_input.emplace(window->pages());
        m_events = EventButtons(window->pages());
        m_failure.clear();
    }
    void cleanup()
    {
        if (QTest::currentTestFailed() && m_input && m_input->hasTrail())
            qInfo().noquote() << m_input->trail();
        m_input.reset();
        window->setDialogs(nullptr, nullptr);
        m_notification.reset();
        m_reaction.reset();
        stop();
    }

    void dialogsAndUnsavedState_data()
    {
        AddRandomInputRows({1, 2, 3, 4, 5, 6});
    }
    void dialogsAndUnsavedState()
    {
        QFETCH(quint32, seed);
        input().start(seed);
        AnsweredBoxes boxes;
        QStringList unexpectedBoxes;
        boxes.onShown = [this, &unexpectedBoxes](const ShownBox& box) {
            input().noteResult(QStringLiteral("box \"%1\"").arg(box.text));
            if (!LeaveCheckTexts().contains(box.text))
                unexpectedBoxes << box.text;
        };
        QVERIFY(openThroughMenu(drawnSettings(seed)));
        m_file = window->ShownSettings();
        QVERIFY2(saysUnchanged(), "the window says changed right after a file was opened");
        QStringList missing;
        const QList<ShownSetting> shownSettings = ShownSettings(window->pages(), missing);
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u' ')));

        for (int i = RandomInputActions(60); i > 0; --i) {
            const int roll = input().below(100);
            if (roll < 15) {
                dialogRound();
            } else if (roll < 18) {
                save();
            } else if (roll < 20) {
                open();
            } else if (roll < 24) {
                walkHistory();
            } else {
                // The page input opens no dialog.
                DialogGuard guard;
                input().act();
                QVERIFY2(guard.seen().isEmpty(),
                         qPrintable(QStringLiteral("a dialog opened: %1").arg(guard.seen().join(u' '))));
            }
            QVERIFY2(m_failure.isEmpty(), qPrintable(m_failure));
            QVERIFY2(unexpectedBoxes.isEmpty(),
                     qPrintable(QStringLiteral("a box came: %1").arg(unexpectedBoxes.join(u' '))));
            const SettingsPair now = window->ShownSettings();
            const QString differs =
                Disagreement(shownSettings, now, QStringLiteral("the window"), &window->document().model());
            QVERIFY2(differs.isEmpty(), qPrintable(differs));
            // "Unchanged" is a promise that nothing would be lost.
            if (saysUnchanged()) {
                const QString changed = FirstDifferentSetting(now, m_file);
                QVERIFY2(changed.isEmpty(),
                         qPrintable(QStringLiteral("the window says unchanged, but %1 differs from the file "
                                                   "last opened or saved")
                                        .arg(changed)));
            }
        }
        // What the window holds at the end is what a save writes.
        save();
        QVERIFY2(m_failure.isEmpty(), qPrintable(m_failure));
    }
};

QTEST_MAIN(TestRandomDialogs)
#include "tst_random_dialogs.moc"
