#include "SpinEdit.h"

#include <QChildEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>

#include <algorithm>

namespace {

bool IsUndoOrRedo(const QKeyEvent* key)
{
    return key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo);
}

}  // namespace

SpinEdit::SpinEdit(int minimum, int maximum, int maxChars, QWidget* parent)
    : QAbstractSpinBox(parent), minimum_(minimum), maximum_(std::max(minimum, maximum)), maxChars_(maxChars)
{
    lineEdit()->setMaxLength(maxChars);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    connect(lineEdit(), &QLineEdit::textChanged, this, &SpinEdit::textChanged);
    lineEdit()->installEventFilter(this);
    setValue(minimum);
}

int SpinEdit::value() const
{
    bool ok = false;
    const int v = text().trimmed().toInt(&ok);
    return ok ? v : minimum_;
}

void SpinEdit::setValue(int value)
{
    setText(QString::number(std::clamp(value, minimum_, maximum_)));
}

void SpinEdit::setText(const QString& text)
{
    if (lineEdit()->text() != text)
        lineEdit()->setText(text);
}

void SpinEdit::stepBy(int steps)
{
    setValue(std::clamp(value(), minimum_, maximum_) + steps);
    selectAll();
}

QValidator::State SpinEdit::validate(QString& input, int&) const
{
    if (input.size() > maxChars_)
        return QValidator::Invalid;
    for (QChar c : input)
        if (c < u'0' || c > u'9')
            return QValidator::Invalid;
    return QValidator::Acceptable;
}

void SpinEdit::fixup(QString&) const
{
    // An empty or out-of-range text is dealt with when the focus leaves.
}

// Qt's own undo and redo of a spin box's field leave the field out of step
// with its text (Qt 6.4): after a redo the next key lands in the wrong place,
// or a blank or stray characters come into the text. So the box does not take
// the keys: the window's history takes back what was typed into the box.
bool SpinEdit::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride && IsUndoOrRedo(static_cast<QKeyEvent*>(event))) {
        event->ignore();  // the window's shortcut, if any, runs
        return true;
    }
    return QAbstractSpinBox::event(event);
}

void SpinEdit::keyPressEvent(QKeyEvent* event)
{
    if (IsUndoOrRedo(event)) {
        event->ignore();
        return;
    }
    QAbstractSpinBox::keyPressEvent(event);
}

// The box's right-click menu is the field's own, made afresh each time, with
// "Undo" and "Redo" at its head while the field may be typed into: they go the
// same way as the keys, so they are disabled before the menu shows.
bool SpinEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lineEdit() && event->type() == QEvent::ChildPolished && !isReadOnly()) {
        if (auto* menu = qobject_cast<QMenu*>(static_cast<QChildEvent*>(event)->child())) {
            const QList<QAction*> entries = menu->actions();
            for (int i = 0; i < std::min<qsizetype>(2, entries.size()); ++i)
                entries.at(i)->setEnabled(false);
        }
    }
    return QAbstractSpinBox::eventFilter(watched, event);
}

QAbstractSpinBox::StepEnabled SpinEdit::stepEnabled() const
{
    if (isReadOnly() || !isEnabled())
        return StepNone;
    const int v = value();
    StepEnabled steps = StepNone;
    if (v < maximum_)
        steps |= StepUpEnabled;
    if (v > minimum_)
        steps |= StepDownEnabled;
    return steps;
}

void SpinEdit::focusOutEvent(QFocusEvent* event)
{
    clampText();
    QAbstractSpinBox::focusOutEvent(event);
}

void SpinEdit::clampText()
{
    bool ok = false;
    const int v = text().trimmed().toInt(&ok);
    if (ok && (v < minimum_ || v > maximum_))
        setValue(v);
}
