// Random input through the real controls of a shown main window, from fixed
// seeds: pages brought to the front by their tabs or Ctrl+Tab, the focus moved
// by clicks and Tab, characters typed, text edited and selected, number boxes
// stepped, boxes ticked, steps taken back and given again. A round opens the
// start-up settings, every switch on, or every switch on with every field
// filled. After every action the settings a save would write hold what each
// control of the pages shows (and each is enabled as they say), the focus is
// in no control of a page not shown, and at most one box came; at the end
// "Zapisz jako ..." must write it all, and opening that file must show it all
// again. A failure prints the seed and the actions of the round.
//
// For a longer search by hand:
//   RANDOM_INPUT_SEEDS=1-200 RANDOM_INPUT_ACTIONS=60 ./tst_random_input
// and RANDOM_INPUT_TRACE=1 prints each action as it is taken (for a crash or
// a hang, where no failure message comes).
#include "AnsweredBoxes.h"
#include "DialogAnswer.h"
#include "EnabledSettings.h"
#include "MainWindowUnderTest.h"
#include "PageInput.h"
#include "SettingBinders.h"
#include "SettingRules.h"
#include "SettingsCatalog.h"
#include "SettingsModel.h"
#include "SettingsPages.h"
#include "SpinEdit.h"
#include "WindowInFolder.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QTabBar>
#include <QTimer>
#include <QtTest>

namespace {

// Every switch on and every field filled as far as it may be typed, so that
// keys also edit, select and take back text that was there.
SettingsPair EverythingFilled()
{
    SettingsPair pair = EverythingEnabled();
    for (const SettingEntry& e : SettingsCatalog()) {
        if (!e.hasEditor || (e.kind != SettingKind::Text && e.kind != SettingKind::Code))
            continue;
        QString value = QStringLiteral("Zażółć gęślą jaźń");
        if (e.kind == SettingKind::Code)
            value = QStringLiteral("AB");
        else if (e.typedKeys == TypedKeys::Digits)
            value = QStringLiteral("1234");
        else if (e.typedKeys == TypedKeys::PhoneNumber)
            value = QStringLiteral("+48600100200");
        SetSettingText(e, pair, value.left(e.typingLimit > 0 ? e.typingLimit : e.capacity));
    }
    return pair;
}

// The settings a round opens, by the seed: the three kinds in turn.
struct Opened {
    const char* name;
    SettingsPair (*settings)();
};
const Opened OpenedKinds[] = {
    {"start-up settings", [] { return SettingsPair::StartUp(); }},
    {"every switch on", EverythingEnabled},
    {"every switch on, every field filled", EverythingFilled},
};

// The seeds of the rounds; RANDOM_INPUT_SEEDS ("1-200", "7,19") replaces them.
QList<quint32> Seeds()
{
    const QByteArray given = qgetenv("RANDOM_INPUT_SEEDS");
    if (given.isEmpty())
        return {1, 2, 3, 4, 5, 6};
    QList<quint32> seeds;
    for (const QByteArray& part : given.split(',')) {
        const QList<QByteArray> range = part.split('-');
        for (quint32 seed = range.first().toUInt(); seed <= range.last().toUInt(); ++seed)
            seeds << seed;
    }
    return seeds;
}

int ActionsPerRound()
{
    const int given = qEnvironmentVariableIntValue("RANDOM_INPUT_ACTIONS");
    return given > 0 ? given : 60;
}

// What a user types: digits (most fields take only those), ASCII letters,
// punctuation and Polish letters.
const QString& TypedCharacters()
{
    static const QString characters = QStringLiteral("01234567890123456789abczABCZ+-#*.,:!? ąćęłńóśźżĄĆĘŁŃÓŚŹŻ");
    return characters;
}

// The warnings of the fields that check their text when they are left.
const QStringList& LeaveCheckTexts()
{
    static const QStringList texts = [] {
        QStringList all;
        for (const SettingEntry& e : SettingsCatalog())
            if (e.leaveCheck != LeaveCheck::None)
                all << LeaveCheckText(e);
        return all;
    }();
    return texts;
}

// One setting as a control of the pages shows it: the box of one bit, for a
// set of boxes.
struct ShownSetting {
    const SettingEntry* entry;
    std::uint8_t mask;
    QWidget* control;
};

// Every setting that a field, a number box or a check box of the pages shows;
// the keys of those that no such control shows go into `missing`.
QList<ShownSetting> ShownSettings(const SettingsPages* pages, QStringList& missing)
{
    QList<ShownSetting> shown;
    for (const SettingEntry& entry : SettingsCatalog()) {
        if (!entry.hasEditor || entry.kind == SettingKind::ReactionSet || entry.kind == SettingKind::NotificationSet)
            continue;
        QList<std::uint8_t> masks{entry.where.mask};
        if (entry.kind == SettingKind::ActionSet) {
            masks.clear();
            for (const NamedBit& bit : entry.bits)
                masks << bit.mask;
        }
        for (std::uint8_t mask : masks) {
            QWidget* control = BoundControl(pages, entry, mask);
            if (qobject_cast<QLineEdit*>(control) || qobject_cast<QPlainTextEdit*>(control)
                || qobject_cast<SpinEdit*>(control) || qobject_cast<QCheckBox*>(control))
                shown << ShownSetting{&entry, mask, control};
            else
                missing << entry.key;
        }
    }
    return shown;
}

// Puts what the control shows into the model, as the control's own tie to
// the model does when the user changes it.
void PutShown(SettingsModel& model, const ShownSetting& s)
{
    if (auto* edit = qobject_cast<QLineEdit*>(s.control))
        model.setText(*s.entry, edit->text());
    else if (auto* note = qobject_cast<QPlainTextEdit*>(s.control))
        model.setText(*s.entry, note->toPlainText());
    else if (auto* spin = qobject_cast<SpinEdit*>(s.control))
        model.setNumber(*s.entry, spin->value());
    else if (auto* box = qobject_cast<QCheckBox*>(s.control))
        model.setBit(*s.entry, s.mask, box->isChecked());
}

// What the control shows, as text.
QString ShownText(const QWidget* control)
{
    if (auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->text();
    if (auto* note = qobject_cast<const QPlainTextEdit*>(control))
        return note->toPlainText();
    if (auto* spin = qobject_cast<const SpinEdit*>(control))
        return spin->text();
    if (auto* box = qobject_cast<const QCheckBox*>(control))
        return box->isChecked() ? QStringLiteral("tak") : QStringLiteral("nie");
    return {};
}

// What the model shows of one setting, as ShownText gives it.
QString ModelText(const SettingsModel& model, const ShownSetting& s)
{
    switch (s.entry->kind) {
    case SettingKind::Text:
    case SettingKind::Code:
        return model.text(*s.entry);
    case SettingKind::Number:
        return QString::number(model.number(*s.entry));
    default:
        return model.bit(*s.entry, s.mask) ? QStringLiteral("tak") : QStringLiteral("nie");
    }
}

QString ControlName(const ShownSetting& s)
{
    return s.control->objectName().isEmpty() ? s.entry->key : s.control->objectName();
}

// Closes any dialog that comes up while the input runs (the event dialogs and
// anything else modal must not open from it) and keeps its class name; message
// boxes are answered by AnsweredBoxes before they show.
class DialogGuard {
public:
    DialogGuard()
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            m_seen << QString::fromLatin1(modal->metaObject()->className());
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
        });
        m_timer.start();
    }
    const QStringList& seen() const { return m_seen; }

private:
    QTimer m_timer;
    QStringList m_seen;
};

enum class FocusKind {
    Outside,  // nothing of the pages, or a button
    Field,    // a one-line text field
    Note,     // a note of several lines
    Spin,
    Combo,
    Box,
};

}  // namespace

class TestRandomInput : public QObject, private WindowInFolder {
    Q_OBJECT

    QRandomGenerator m_random;
    quint32 m_seed = 0;
    QStringList m_actions;  // the trail: the actions taken, and the boxes they brought
    int m_taken = 0;
    bool m_trace = false;

    SettingsPages* pages() const { return window->pages(); }
    int below(int n) { return int(m_random.bounded(quint32(n))); }
    bool chance(int percent) { return below(100) < percent; }

    // The seed and every action of the round, printed when the round fails (a
    // failure message alone would be cut short).
    QString trail() const
    {
        return QStringLiteral("seed %1, actions:\n  %2").arg(m_seed).arg(m_actions.join(QStringLiteral("\n  ")));
    }

    void note(const QString& action)
    {
        QWidget* focus = QApplication::focusWidget();
        QString where = focus ? focus->objectName() : QStringLiteral("-");
        if (focus && where.isEmpty() && focus->parentWidget())
            where = focus->parentWidget()->objectName();
        m_actions << QStringLiteral("%1. [%2] %3").arg(++m_taken).arg(where, action);
        if (m_trace)
            qInfo().noquote() << m_actions.last();
    }

    // The control of the pages that has the focus: a spin box's or a combo
    // box's own field counts as the box.
    QWidget* focusedControl() const
    {
        QWidget* focus = QApplication::focusWidget();
        if (!focus || !pages()->isAncestorOf(focus))
            return nullptr;
        QWidget* parent = focus->parentWidget();
        if (qobject_cast<QAbstractSpinBox*>(parent) || qobject_cast<QComboBox*>(parent))
            return parent;
        return focus;
    }

    FocusKind focusKind() const
    {
        QWidget* focus = focusedControl();
        if (qobject_cast<SpinEdit*>(focus))
            return FocusKind::Spin;
        if (qobject_cast<QComboBox*>(focus))
            return FocusKind::Combo;
        if (qobject_cast<QCheckBox*>(focus))
            return FocusKind::Box;
        if (qobject_cast<QPlainTextEdit*>(focus))
            return FocusKind::Note;
        if (qobject_cast<QLineEdit*>(focus))
            return FocusKind::Field;
        return FocusKind::Outside;
    }

    // The controls of the page in front that a click can give the focus to:
    // no buttons (they open the event dialogs).
    QList<QWidget*> clickableControls() const
    {
        QList<QWidget*> controls;
        const auto children = pages()->currentWidget()->findChildren<QWidget*>();
        for (QWidget* w : children) {
            if (!w->isVisible() || !w->isEnabled())
                continue;
            QWidget* parent = w->parentWidget();
            const bool ownField = qobject_cast<QAbstractSpinBox*>(parent) || qobject_cast<QComboBox*>(parent);
            if (qobject_cast<QCheckBox*>(w) || qobject_cast<SpinEdit*>(w) || qobject_cast<QPlainTextEdit*>(w)
                || qobject_cast<QComboBox*>(w) || (qobject_cast<QLineEdit*>(w) && !ownField))
                controls << w;
        }
        return controls;
    }

    // Lets the actions that wait for the focus to settle (the checks of a
    // field left) run.
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target ? target : static_cast<QWidget*>(window.get()), k, modifiers);
    }

    void clickTab()
    {
        const int index = below(pages()->count());
        note(QStringLiteral("click the tab \"%1\"").arg(pages()->tabText(index)));
        QTabBar* bar = pages()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    }

    void clickControl()
    {
        const QList<QWidget*> controls = clickableControls();
        if (controls.isEmpty())
            return;
        QWidget* control = controls.at(below(int(controls.size())));
        QWidget* target = control;
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(control))
            target = spin->findChild<QLineEdit*>();
        else if (auto* combo = qobject_cast<QComboBox*>(control))
            target = combo->lineEdit();
        else if (auto* noteEdit = qobject_cast<QPlainTextEdit*>(control))
            target = noteEdit->viewport();
        QPoint at(6, target->height() / 2);
        if (!qobject_cast<QCheckBox*>(control))
            at.setX(2 + below(std::max(1, target->width() - 4)));
        note(QStringLiteral("click %1 at x %2").arg(control->objectName()).arg(at.x()));
        QTest::mouseClick(target, Qt::LeftButton, {}, at);
    }

    QString randomText(int maxLength)
    {
        const QString& pool = TypedCharacters();
        QString text;
        for (int n = 1 + below(maxLength); n > 0; --n)
            text += pool.at(below(int(pool.size())));
        return text;
    }

    void typeText()
    {
        const QString text = randomText(5);
        note(QStringLiteral("type \"%1\"").arg(text));
        TypeText(QApplication::focusWidget(), text);
    }

    void editKey()
    {
        static const QList<QPair<Qt::Key, const char*>> keys{
            {Qt::Key_Backspace, "Backspace"}, {Qt::Key_Delete, "Delete"}, {Qt::Key_Home, "Home"}, {Qt::Key_End, "End"}, {Qt::Key_Left, "Left"}, {Qt::Key_Right, "Right"}};
        const auto& k = keys.at(below(int(keys.size())));
        note(QString::fromLatin1(k.second));
        key(k.first);
    }

    // Shift with arrows (or Home, End) selects; what is typed replaces the selection.
    void selectAndType()
    {
        static const QList<QPair<Qt::Key, const char*>> keys{
            {Qt::Key_Left, "Left"}, {Qt::Key_Right, "Right"}, {Qt::Key_Home, "Home"}, {Qt::Key_End, "End"}};
        const auto& k = keys.at(below(int(keys.size())));
        const int times = 1 + below(3);
        const QString text = randomText(3);
        note(QStringLiteral("Shift+%1 ×%2, type \"%3\"").arg(QString::fromLatin1(k.second)).arg(times).arg(text));
        for (int i = 0; i < times; ++i)
            key(k.first, Qt::ShiftModifier);
        TypeText(QApplication::focusWidget(), text);
    }

    void stepKey()
    {
        static const QList<QPair<Qt::Key, const char*>> keys{
            {Qt::Key_Up, "Up"}, {Qt::Key_Down, "Down"}, {Qt::Key_PageUp, "PageUp"}, {Qt::Key_PageDown, "PageDown"}};
        const auto& k = keys.at(below(int(keys.size())));
        note(QString::fromLatin1(k.second));
        key(k.first);
    }

    // The focused field, when it has a check as it is left; else nullptr.
    QLineEdit* fieldWithLeaveCheck() const
    {
        auto* edit = qobject_cast<QLineEdit*>(focusedControl());
        if (!edit)
            return nullptr;
        for (const SettingEntry& e : SettingsCatalog())
            if (e.control == edit->objectName() && e.leaveCheck != LeaveCheck::None)
                return edit;
        return nullptr;
    }

    // Such a field given one character and left by Tab: the page warns
    // (AnsweredBoxes answers) and gives the focus back to the field.
    void leaveShort()
    {
        note(QStringLiteral("Home, Shift+End, type \"7\", Tab"));
        key(Qt::Key_Home);
        key(Qt::Key_End, Qt::ShiftModifier);
        TypeText(QApplication::focusWidget(), QStringLiteral("7"));
        key(Qt::Key_Tab);
    }

    void tab(bool withCtrl)
    {
        const bool back = chance(35);
        const QString name = back ? QStringLiteral("Shift+Tab") : QStringLiteral("Tab");
        note(withCtrl ? QStringLiteral("Ctrl+") + name : name);
        Qt::KeyboardModifiers modifiers = back ? Qt::ShiftModifier : Qt::NoModifier;
        if (withCtrl)
            modifiers |= Qt::ControlModifier;
        key(back ? Qt::Key_Backtab : Qt::Key_Tab, modifiers);
    }

    // One random action of a user, then whatever waits for the focus to settle.
    void act()
    {
        const FocusKind kind = focusKind();
        const bool steps = kind == FocusKind::Spin || kind == FocusKind::Combo;
        const int roll = below(100);
        if (roll < 7) {
            clickTab();
        } else if (roll < 11) {
            tab(true);
        } else if (roll < 24 || kind == FocusKind::Outside) {
            clickControl();
        } else if (roll < 36) {
            tab(false);
        } else if (roll < 42) {
            note(QStringLiteral("Ctrl+Z"));
            key(Qt::Key_Z, Qt::ControlModifier);
        } else if (roll < 45) {
            note(QStringLiteral("Ctrl+Y"));
            key(Qt::Key_Y, Qt::ControlModifier);
        } else if (kind == FocusKind::Box) {
            if (roll < 70) {
                note(QStringLiteral("Space"));
                key(Qt::Key_Space);
            } else {
                clickControl();
            }
        } else if (roll < 55 && fieldWithLeaveCheck()) {
            leaveShort();
        } else if (roll >= 55 && roll < 58) {
            note(QStringLiteral("Return"));
            key(Qt::Key_Return);
        } else if (roll >= 58 && roll < 68 && steps) {
            stepKey();
        } else if (roll >= 68 && roll < 78) {
            editKey();
        } else if (roll >= 78 && roll < 85) {
            selectAndType();
        } else {
            typeText();
        }
        settle();
    }

    // The first setting whose control shows what the settings do not hold:
    // what the control shows, put into the settings loaded afresh as the
    // control itself puts it, changes bytes of the setting, or the control is
    // enabled where the settings say it is not (or the other way). Empty when
    // every control agrees. `holder` names the settings in the message.
    static QString Disagreement(const QList<ShownSetting>& shown, const SettingsPair& settings, const QString& holder)
    {
        SettingsModel check;
        check.load(settings);
        for (const ShownSetting& s : shown) {
            PutShown(check, s);
            if (s.control->isEnabled() != check.enabled(*s.entry, s.mask))
                return QStringLiteral("%1 (%2) is %3, by %4 it should not be")
                    .arg(s.entry->key, ControlName(s),
                         s.control->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled"), holder);
            if (SettingBytes(*s.entry, check.settings()) == SettingBytes(*s.entry, settings))
                continue;
            const bool text = s.entry->kind == SettingKind::Text || s.entry->kind == SettingKind::Code;
            return QStringLiteral("%1 (%2) shows \"%3\", %4 holds \"%5\"")
                .arg(s.entry->key, ControlName(s), ShownText(s.control), holder,
                     text ? SettingText(*s.entry, settings) : QString::number(SettingNumber(*s.entry, settings)));
        }
        return {};
    }

    // What each control shows and whether it can be used, by control name:
    // as the saved file holds it (the control's text stored and shown again,
    // a number box's value clamped into its range), when `saved` is given; else
    // exactly as shown.
    QMap<QString, QString> view(const QList<ShownSetting>& shown, const SettingsPair* saved) const
    {
        QMap<QString, QString> seen;
        SettingsModel stored;
        for (const ShownSetting& s : shown) {
            QString text = ShownText(s.control);
            if (saved) {
                stored.load(*saved);
                PutShown(stored, s);
                text = ModelText(stored, s);
            }
            seen.insert(ControlName(s) + QStringLiteral(" ") + s.entry->key,
                        text + (s.control->isEnabled() ? QString() : QStringLiteral(" (wyłączone)")));
        }
        return seen;
    }

private slots:
    void initTestCase()
    {
        ListOnePort();
        m_trace = qEnvironmentVariableIsSet("RANDOM_INPUT_TRACE");
    }
    void init() { QVERIFY(start()); }
    void cleanup()
    {
        if (QTest::currentTestFailed() && !m_actions.isEmpty())
            qInfo().noquote() << trail();
        stop();
    }

    void savedAndOpenedAsShown_data()
    {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed : Seeds()) {
            const Opened& opened = OpenedKinds[seed % std::size(OpenedKinds)];
            QTest::addRow("seed %u, %s", seed, opened.name) << seed;
        }
    }
    void savedAndOpenedAsShown()
    {
        QFETCH(quint32, seed);
        m_seed = seed;
        m_random.seed(seed);
        m_actions.clear();
        m_taken = 0;
        // The only boxes that input by keys and clicks may bring are the
        // warnings of fields left too short; each goes into the trail.
        AnsweredBoxes boxes;
        QStringList unexpectedBoxes;
        boxes.onShown = [this, &unexpectedBoxes](const ShownBox& box) {
            m_actions << QStringLiteral("   box \"%1\"").arg(box.text);
            if (m_trace)
                qInfo().noquote() << m_actions.last();
            if (!LeaveCheckTexts().contains(box.text))
                unexpectedBoxes << box.text;
        };
        QVERIFY(openThroughMenu(OpenedKinds[seed % std::size(OpenedKinds)].settings()));
        QStringList missing;
        const QList<ShownSetting> shown = ShownSettings(pages(), missing);
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u' ')));

        {
            DialogGuard guard;
            // A save may come after any action: the settings it would write
            // hold what the window shows all along.
            for (int i = ActionsPerRound(); i > 0; --i) {
                const int boxesBefore = boxes.count();
                act();
                // One field left too short warns once, not again and again.
                QVERIFY2(boxes.count() - boxesBefore <= 1, "one action brought more than one box");
                // Keys go where the user sees them: never into a control of a page not shown.
                QWidget* focus = QApplication::focusWidget();
                QVERIFY2(!focus || focus->isVisible(),
                         qPrintable(QStringLiteral("the focus is in %1, which is not shown")
                                        .arg(focus->objectName())));
                const QString differs = Disagreement(shown, window->ShownSettings(), QStringLiteral("the window"));
                QVERIFY2(differs.isEmpty(), qPrintable(differs));
            }
            QVERIFY2(unexpectedBoxes.isEmpty(),
                     qPrintable(QStringLiteral("a box came: %1").arg(unexpectedBoxes.join(u' '))));
            QVERIFY2(guard.seen().isEmpty(),
                     qPrintable(QStringLiteral("a dialog opened: %1").arg(guard.seen().join(u' '))));
        }
        QVERIFY(QTest::qWaitForWindowActive(window.get()));

        const SettingsPair saved = saveThroughMenu();
        QVERIFY(QFile::exists(path(QStringLiteral("zapisany.orv"))));
        const QString differs = Disagreement(shown, saved, QStringLiteral("the file"));
        QVERIFY2(differs.isEmpty(), qPrintable(differs));
        const QMap<QString, QString> before = view(shown, &saved);

        QVERIFY(openFileThroughMenu(path(QStringLiteral("zapisany.orv"))));
        const QMap<QString, QString> after = view(shown, nullptr);
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            QVERIFY2(after.value(it.key()) == it.value(),
                     qPrintable(QStringLiteral("%1 showed \"%2\", opened again \"%3\"")
                                    .arg(it.key(), it.value(), after.value(it.key()))));
    }
};

QTEST_MAIN(TestRandomInput)
#include "tst_random_input.moc"
