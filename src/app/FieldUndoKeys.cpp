#include "FieldUndoKeys.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextEdit>

namespace {

// Whether the text field has typing of its own to take back (undo) or to
// give again (redo); false for anything that is not a text field.
bool FieldHasOwnStep(QObject* receiver, bool undo)
{
    if (auto* combo = qobject_cast<QComboBox*>(receiver))
        receiver = combo->lineEdit();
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

// A field the user types into (an editable combo box's field included). The
// number boxes leave the keys to the window by themselves.
bool IsTextField(const QObject* object)
{
    if (auto* combo = qobject_cast<const QComboBox*>(object))
        return combo->isEditable();
    return qobject_cast<const QLineEdit*>(object) || qobject_cast<const QPlainTextEdit*>(object)
           || qobject_cast<const QTextEdit*>(object);
}

}  // namespace

FieldUndoKeys::FieldUndoKeys(QWidget* pages, QAction* undo, QAction* redo, QObject* parent)
    : QObject(parent), m_pages(pages), m_undo(undo), m_redo(redo)
{
    qApp->installEventFilter(this);
}

bool FieldUndoKeys::insidePages(const QObject* object) const
{
    for (auto* w = qobject_cast<const QWidget*>(object); w; w = w->parentWidget())
        if (w == m_pages)
            return true;
    return false;
}

bool FieldUndoKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ShortcutOverride)
        return QObject::eventFilter(watched, event);
    const QKeySequence keys(static_cast<QKeyEvent*>(event)->keyCombination());
    const bool undo = m_undo->shortcuts().contains(keys);
    const bool redo = m_redo->shortcuts().contains(keys);
    if ((undo || redo) && IsTextField(watched) && insidePages(watched) && !FieldHasOwnStep(watched, undo)) {
        // Not taken by the field: the window's shortcut runs.
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
