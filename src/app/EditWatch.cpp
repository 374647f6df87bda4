#include "EditWatch.h"

#include "SettingsCatalog.h"
#include "SettingsHistory.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextEdit>

#include <cstring>

namespace {

QString CaptionOf(const SettingEntry& e)
{
    return e.rowCaption.isEmpty() ? e.caption : e.rowCaption;
}

// Whether another setting with an editor carries the same caption.
bool CaptionShared(const SettingEntry& entry)
{
    static const QHash<QString, int> uses = [] {
        QHash<QString, int> count;
        for (const SettingEntry& e : SettingsCatalog())
            if (e.hasEditor)
                ++count[CaptionOf(e)];
        return count;
    }();
    return uses.value(CaptionOf(entry)) > 1;
}

// The caption, followed by the group and the event where the caption alone
// does not tell which setting it is.
QString StepName(const SettingEntry& e)
{
    const QString caption = CaptionOf(e);
    if (!CaptionShared(e))
        return caption;
    QStringList where;
    // An event of a row inside a group is named by its row ("Wyjście 1 załączone").
    if (e.row.isEmpty() && !e.group.isEmpty())
        where << e.group;
    if (!EventTitle(e).isEmpty())
        where << EventTitle(e);
    if (where.isEmpty())
        return caption;
    return caption + QStringLiteral(" (") + where.join(QStringLiteral(", ")) + u')';
}

bool SameBytes(const SettingsPair& a, const SettingsPair& b)
{
    return std::memcmp(&a.config, &b.config, sizeof a.config) == 0
           && std::memcmp(&a.users, &b.users, sizeof a.users) == 0;
}

// Whether the text field has typing of its own to take back (undo) or to
// give again (redo); false for anything that is not a text field.
bool FieldHasOwnStep(QObject* receiver, bool undo)
{
    if (auto* combo = qobject_cast<QComboBox*>(receiver))
        receiver = combo->lineEdit();
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(receiver))
        receiver = spin->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    if (auto* line = qobject_cast<QLineEdit*>(receiver))
        return undo ? line->isUndoAvailable() : line->isRedoAvailable();
    QTextDocument* document = nullptr;
    if (auto* plain = qobject_cast<QPlainTextEdit*>(receiver))
        document = plain->document();
    else if (auto* rich = qobject_cast<QTextEdit*>(receiver))
        document = rich->document();
    if (document)
        return undo ? document->isUndoAvailable() : document->isRedoAvailable();
    return false;
}

// A field the user types into (an editable combo box's field included).
bool IsTextField(const QObject* object)
{
    if (auto* combo = qobject_cast<const QComboBox*>(object))
        return combo->isEditable();
    return qobject_cast<const QLineEdit*>(object) || qobject_cast<const QAbstractSpinBox*>(object)
           || qobject_cast<const QPlainTextEdit*>(object) || qobject_cast<const QTextEdit*>(object);
}

// A click or a key on a button or a combo box (or inside its list): such a
// control changes its value at once, unlike a text field, whose edit is
// taken in when the focus leaves it.
bool TakesEditAtOnce(const QObject* receiver, const QWidget* pages)
{
    for (auto* w = qobject_cast<const QWidget*>(receiver); w && w != pages; w = w->parentWidget())
        if (qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QComboBox*>(w))
            return true;
    return false;
}

}  // namespace

QString ChangedSettingName(const SettingsPair& before, const SettingsPair& after)
{
    for (const SettingEntry& e : SettingsCatalog())
        if (!SameSettingValue(e, before, after))
            return StepName(e);
    return {};
}

EditWatch::EditWatch(QWidget* pages, QWidget* window, ShownFunction shown, SettingsHistory& history, QObject* parent)
    : QObject(parent), m_pages(pages), m_window(window), m_shown(std::move(shown)), m_history(history)
{
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget*) {
        if (insidePages(old))
            checkLater();
    });
}

EditWatch::~EditWatch() = default;

void EditWatch::rebase()
{
    m_last = m_shown();
}

const SettingsPair& EditWatch::flush()
{
    SettingsPair now = m_shown();
    if (!SameBytes(now, m_last)) {
        // Slots beyond a text's length may differ with no value changed: those
        // are taken in without a step.
        const QString name = ChangedSettingName(m_last, now);
        if (!name.isEmpty())
            m_history.record(name, m_last, now);
        m_last = now;
    }
    return m_last;
}

void EditWatch::replaced(const QString& name, const SettingsPair& before)
{
    m_last = m_shown();
    if (!SameBytes(before, m_last))
        m_history.record(name, before, m_last);
}

void EditWatch::watchDialog(QDialog* dialog)
{
    // The dialog writes its result when its exec() has returned: look after that.
    connect(dialog, &QDialog::finished, this, &EditWatch::checkLater);
}

bool EditWatch::insidePages(const QObject* object) const
{
    // Up through parents, popups (a combo box's list) included.
    for (auto* w = qobject_cast<const QWidget*>(object); w; w = w->parentWidget())
        if (w == m_pages)
            return true;
    return false;
}

bool EditWatch::leavesShortcutToHistory(QObject* receiver, QEvent* event) const
{
    const QKeySequence keys(static_cast<QKeyEvent*>(event)->keyCombination());
    const bool undo = m_history.undoAction()->shortcuts().contains(keys);
    const bool redo = m_history.redoAction()->shortcuts().contains(keys);
    if (!undo && !redo)
        return false;
    return IsTextField(receiver) && insidePages(receiver) && !FieldHasOwnStep(receiver, undo);
}

bool EditWatch::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Not taken by the field: the window's shortcut runs.
        if (leavesShortcutToHistory(watched, event)) {
            event->ignore();
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
    case QEvent::KeyRelease:
        if (watched->isWidgetType() && TakesEditAtOnce(watched, m_pages) && insidePages(watched))
            checkLater();
        break;
    case QEvent::Close:
        if (watched == m_window)
            flush();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void EditWatch::checkLater()
{
    if (m_checkQueued)
        return;
    m_checkQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_checkQueued = false;
            flush();
        },
        Qt::QueuedConnection);
}
