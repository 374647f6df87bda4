/*
 * Drives the settings pages with random input that can be repeated from a seed: tab clicks,
 * control clicks, typing, editing and selection keys, Tab, undo and redo. start(seed) must come
 * before act(); each act looks at what has the focus, picks one action from a roll and notes it,
 * so that a failure reports the whole trail. The free functions compare what the pages' controls
 * show with a SettingsPair through a SettingsModel, and DialogGuard closes any modal window the
 * input opens.
 */
#include "RandomPageInput.h"

#include "EnabledSettings.h"
#include "PageInput.h"
#include "SeedList.h"
#include "SettingBinders.h"
#include "SettingRules.h"
#include "SettingsCatalog.h"
#include "SettingsModel.h"
#include "SettingsPages.h"
#include "SpinEdit.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTest>

#include <algorithm>
#include <iterator>

namespace {

// What a user types: digits (most fields take only those), ASCII letters,
// punctuation and Polish letters.
const QString& TypedCharacters()
{
    // The digits appear twice so they are drawn more often: 20 of the pool's 56 characters are
    // digits.
    static const QString characters = QStringLiteral("01234567890123456789abczABCZ+-#*.,:!? ąćęłńóśźżĄĆĘŁŃÓŚŹŻ");
    return characters;
}

// Puts what the control shows into the model, as the control's own tie to
// the model does when the user changes it.
void PutShown(SettingsModel& model, const ShownSetting& s)
{
    // Controls of other types leave the model unchanged; a check box writes only the bit under its
    // own mask.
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
    // Every kind other than Text, Code and Number is read as the bit under s.mask, written "tak"
    // or "nie" as ShownText writes a check box, so the two texts can be compared.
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
    // Falls back to the catalogue key when the control has no object name.
    return s.control->objectName().isEmpty() ? s.entry->key : s.control->objectName();
}

}  // namespace

QList<quint32> RandomInputSeeds(const QList<quint32>& own)
{
    return SeedList("RANDOM_INPUT_SEEDS", own);
}

void AddRandomInputRows(const QList<quint32>& own)
{
    QTest::addColumn<quint32>("seed");
    for (quint32 seed : RandomInputSeeds(own))
        QTest::addRow("seed %u, %s", seed, OpenedForSeed(seed).name) << seed;
}

int RandomInputActions(int own)
{
    // qEnvironmentVariableIntValue gives 0 when the variable is unset or not a number, so zero or
    // a negative value keeps the test's own count.
    const int given = qEnvironmentVariableIntValue("RANDOM_INPUT_ACTIONS");
    return given > 0 ? given : own;
}

OpenedSettings OpenedForSeed(quint32 seed)
{
    switch (seed % 3) {
    case 0: return {"start-up settings", SettingsPair::StartUp()};
    case 1: return {"every switch on", EverythingEnabled()};
    default: return {"every switch on, every field filled", EverythingFilled()};
    }
}

const QStringList& LeaveCheckTexts()
{
    // Built once, on the first call.
    static const QStringList texts = [] {
        QStringList all;
        for (const SettingEntry& e : SettingsCatalog())
            if (e.leaveCheck != LeaveCheck::None)
                all << LeaveCheckText(e);
        return all;
    }();
    return texts;
}

QList<ShownSetting> ShownSettings(const SettingsPages* pages, QStringList& missing)
{
    QList<ShownSetting> shown;
    for (const SettingEntry& entry : SettingsCatalog()) {
        // Reaction and notification sets are left out; an action set gives one entry per named
        // bit, and every other kind uses the mask of its place.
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
            // Anything other than these four control types, a null included, adds the key to
            // missing, once for each mask.
            if (qobject_cast<QLineEdit*>(control) || qobject_cast<QPlainTextEdit*>(control)
                || qobject_cast<SpinEdit*>(control) || qobject_cast<QCheckBox*>(control))
                shown << ShownSetting{&entry, mask, control};
            else
                missing << entry.key;
        }
    }
    return shown;
}

QString Disagreement(const QList<ShownSetting>& shown, const SettingsPair& settings, const QString& holder,
                     const SettingsModel* enabling)
{
    // Each control's value is written into check in turn and stays there, so the enabled state of
    // a later control is judged with the earlier values already in place, unless an enabling model
    // is given. The first disagreement found is returned; empty means all agree.
    SettingsModel check;
    check.load(settings);
    for (const ShownSetting& s : shown) {
        PutShown(check, s);
        if (s.control->isEnabled() != (enabling ? enabling : &check)->enabled(*s.entry, s.mask))
            return QStringLiteral("%1 (%2) is %3, by %4 it should not be")
                .arg(s.entry->key, ControlName(s),
                     s.control->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled"), holder);
        // Values are compared as the setting's bytes, not as the text the control shows.
        if (SettingBytes(*s.entry, check.settings()) == SettingBytes(*s.entry, settings))
            continue;
        const bool text = s.entry->kind == SettingKind::Text || s.entry->kind == SettingKind::Code;
        return QStringLiteral("%1 (%2) shows \"%3\", %4 holds \"%5\"")
            .arg(s.entry->key, ControlName(s), ShownText(s.control), holder,
                 text ? SettingText(*s.entry, settings) : QString::number(SettingNumber(*s.entry, settings)));
    }
    return {};
}

QMap<QString, QString> ShownView(const QList<ShownSetting>& shown, const SettingsPair* saved)
{
    QMap<QString, QString> seen;
    SettingsModel stored;
    for (const ShownSetting& s : shown) {
        QString text = ShownText(s.control);
        if (saved) {
            // Reloaded for every control so that one control's value never carries over into the
            // next; with saved given, the view shows each value as the model reads it back instead
            // of the control's text.
            stored.load(*saved);
            PutShown(stored, s);
            text = ModelText(stored, s);
        }
        // The key joins the control name and the setting key, so every bit of an action set gets
        // its own line.
        seen.insert(ControlName(s) + QStringLiteral(" ") + s.entry->key,
                    text + (s.control->isEnabled() ? QString() : QStringLiteral(" (wyłączone)")));
    }
    return seen;
}

QString FirstDifferentSetting(const SettingsPair& a, const SettingsPair& b)
{
    // The first key in catalogue order whose value differs; empty when all agree.
    for (const SettingEntry& e : SettingsCatalog())
        if (!SameSettingValue(e, a, b))
            return e.key;
    return {};
}

DialogGuard::DialogGuard()
{
    // Every 20 ms a modal window is rejected when it is a dialog and closed otherwise; its class
    // name is recorded on each poll that finds it, so a window that stays open is listed more than
    // once.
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

// With RANDOM_INPUT_TRACE set, every noted line is also printed as it is added.
RandomPageInput::RandomPageInput(SettingsPages* pages)
    : m_pages(pages), m_trace(qEnvironmentVariableIsSet("RANDOM_INPUT_TRACE"))
{
}

void RandomPageInput::start(quint32 seed)
{
    // Resets the trail and reseeds, so the same seed gives the same rolls as long as the pages
    // react the same way.
    m_seed = seed;
    m_random.seed(seed);
    m_actions.clear();
    m_taken = 0;
}

QString RandomPageInput::trail() const
{
    return QStringLiteral("seed %1, actions:\n  %2").arg(m_seed).arg(m_actions.join(QStringLiteral("\n  ")));
}

void RandomPageInput::note(const QString& action)
{
    QWidget* focus = QApplication::focusWidget();
    // Where the focus was: its name, else its parent's name, or "-" when nothing has the focus.
    QString where = focus ? focus->objectName() : QStringLiteral("-");
    if (focus && where.isEmpty() && focus->parentWidget())
        where = focus->parentWidget()->objectName();
    m_actions << QStringLiteral("%1. [%2] %3").arg(++m_taken).arg(where, action);
    if (m_trace)
        qInfo().noquote() << m_actions.last();
}

void RandomPageInput::noteResult(const QString& what)
{
    // Results are indented under the action before them and are not numbered.
    m_actions << QStringLiteral("   ") + what;
    if (m_trace)
        qInfo().noquote() << m_actions.last();
}

QWidget* RandomPageInput::focusedControl() const
{
    QWidget* focus = QApplication::focusWidget();
    // Focus outside the pages counts as none; the inner line edit of a spin box or combo box
    // stands for its owner.
    if (!focus || !m_pages->isAncestorOf(focus))
        return nullptr;
    QWidget* parent = focus->parentWidget();
    if (qobject_cast<QAbstractSpinBox*>(parent) || qobject_cast<QComboBox*>(parent))
        return parent;
    return focus;
}

RandomPageInput::FocusKind RandomPageInput::focusKind() const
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

// The controls of the page in front that a click can give the focus to: no
// buttons (they open the event dialogs).
QList<QWidget*> RandomPageInput::clickableControls() const
{
    QList<QWidget*> controls;
    const auto children = m_pages->currentWidget()->findChildren<QWidget*>();
    for (QWidget* w : children) {
        if (!w->isVisible() || !w->isEnabled())
            continue;
        QWidget* parent = w->parentWidget();
        // The inner line edits of spin boxes and combo boxes are skipped, so each such control is
        // listed once, through its owner.
        const bool ownField = qobject_cast<QAbstractSpinBox*>(parent) || qobject_cast<QComboBox*>(parent);
        if (qobject_cast<QCheckBox*>(w) || qobject_cast<SpinEdit*>(w) || qobject_cast<QPlainTextEdit*>(w)
            || qobject_cast<QComboBox*>(w) || (qobject_cast<QLineEdit*>(w) && !ownField))
            controls << w;
    }
    return controls;
}

void RandomPageInput::settle()
{
    // Three passes, so that events posted while earlier ones were handled also run before the next
    // action.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

void RandomPageInput::key(Qt::Key k, Qt::KeyboardModifiers modifiers)
{
    // With no focus the key goes to the pages' window.
    QWidget* target = QApplication::focusWidget();
    QTest::keyClick(target ? target : m_pages->window(), k, modifiers);
}

void RandomPageInput::clickTab()
{
    const int index = below(m_pages->count());
    note(QStringLiteral("click the tab \"%1\"").arg(m_pages->tabText(index)));
    QTabBar* bar = m_pages->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

void RandomPageInput::clickControl()
{
    const QList<QWidget*> controls = clickableControls();
    if (controls.isEmpty())
        return;
    QWidget* control = controls.at(below(int(controls.size())));
    QWidget* target = control;
    // Mouse events go to the part that takes them: a spin box's inner line edit, a combo box's
    // line edit, a note's viewport.
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(control))
        target = spin->findChild<QLineEdit*>();
    else if (auto* combo = qobject_cast<QComboBox*>(control))
        target = combo->lineEdit();
    else if (auto* noteEdit = qobject_cast<QPlainTextEdit*>(control))
        target = noteEdit->viewport();
    // A check box is clicked 6 pixels in, on its indicator; other controls at a random x that
    // starts 2 pixels in.
    QPoint at(6, target->height() / 2);
    if (!qobject_cast<QCheckBox*>(control))
        at.setX(2 + below(std::max(1, target->width() - 4)));
    note(QStringLiteral("click %1 at x %2").arg(control->objectName()).arg(at.x()));
    QTest::mouseClick(target, Qt::LeftButton, {}, at);
}

QString RandomPageInput::randomText(int maxLength)
{
    const QString& pool = TypedCharacters();
    QString text;
    // The length is 1 + below(maxLength).
    for (int n = 1 + below(maxLength); n > 0; --n)
        text += pool.at(below(int(pool.size())));
    return text;
}

void RandomPageInput::typeText()
{
    const QString text = randomText(5);
    note(QStringLiteral("type \"%1\"").arg(text));
    TypeText(QApplication::focusWidget(), text);
}

void RandomPageInput::editKey()
{
    static const QList<QPair<Qt::Key, const char*>> keys{
        {Qt::Key_Backspace, "Backspace"}, {Qt::Key_Delete, "Delete"}, {Qt::Key_Home, "Home"}, {Qt::Key_End, "End"}, {Qt::Key_Left, "Left"}, {Qt::Key_Right, "Right"}};
    const auto& k = keys.at(below(int(keys.size())));
    note(QString::fromLatin1(k.second));
    key(k.first);
}

// Shift with arrows (or Home, End) selects; what is typed replaces the selection.
void RandomPageInput::selectAndType()
{
    static const QList<QPair<Qt::Key, const char*>> keys{
        {Qt::Key_Left, "Left"}, {Qt::Key_Right, "Right"}, {Qt::Key_Home, "Home"}, {Qt::Key_End, "End"}};
    const auto& k = keys.at(below(int(keys.size())));
    // Shift and the key are pressed one to three times before the text replaces the selection.
    const int times = 1 + below(3);
    const QString text = randomText(3);
    note(QStringLiteral("Shift+%1 ×%2, type \"%3\"").arg(QString::fromLatin1(k.second)).arg(times).arg(text));
    for (int i = 0; i < times; ++i)
        key(k.first, Qt::ShiftModifier);
    TypeText(QApplication::focusWidget(), text);
}

void RandomPageInput::stepKey()
{
    static const QList<QPair<Qt::Key, const char*>> keys{
        {Qt::Key_Up, "Up"}, {Qt::Key_Down, "Down"}, {Qt::Key_PageUp, "PageUp"}, {Qt::Key_PageDown, "PageDown"}};
    const auto& k = keys.at(below(int(keys.size())));
    note(QString::fromLatin1(k.second));
    key(k.first);
}

// The focused field, when it has a check as it is left; else nullptr.
QWidget* RandomPageInput::fieldWithLeaveCheck() const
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
void RandomPageInput::leaveShort()
{
    note(QStringLiteral("Home, Shift+End, type \"7\", Tab"));
    // Home and then Shift+End select the whole line, so the "7" replaces it and leaves a single
    // character.
    key(Qt::Key_Home);
    key(Qt::Key_End, Qt::ShiftModifier);
    TypeText(QApplication::focusWidget(), QStringLiteral("7"));
    key(Qt::Key_Tab);
}

void RandomPageInput::tab(bool withCtrl)
{
    const bool back = chance(35);
    const QString name = back ? QStringLiteral("Shift+Tab") : QStringLiteral("Tab");
    note(withCtrl ? QStringLiteral("Ctrl+") + name : name);
    Qt::KeyboardModifiers modifiers = back ? Qt::ShiftModifier : Qt::NoModifier;
    if (withCtrl)
        modifiers |= Qt::ControlModifier;
    // Going backwards sends Backtab with Shift held.
    key(back ? Qt::Key_Backtab : Qt::Key_Tab, modifiers);
}

void RandomPageInput::act()
{
    const FocusKind kind = focusKind();
    const bool steps = kind == FocusKind::Spin || kind == FocusKind::Combo;
    // Rolls 0–6 click a tab, 7–10 press Ctrl+Tab, 11–23 click a control (any roll does when
    // nothing on the pages has the focus), 24–35 press Tab, 36–41 undo, 42–44 redo. On a check
    // box, 45–69 press Space and higher rolls click. Otherwise 45–54 leave the field short when it
    // has a leave check, 55–57 press Return, 58–67 step a spin or combo box, 68–77 press an
    // editing key, 78–84 select and type, and every roll left types. A roll of 50 on a spin box
    // therefore types.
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
