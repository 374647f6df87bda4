#include "SpinEdit.h"

#include <QLineEdit>

#include <algorithm>

SpinEdit::SpinEdit(int minimum, int maximum, int maxChars, QWidget* parent)
    : QAbstractSpinBox(parent), minimum_(minimum), maximum_(std::max(minimum, maximum)), maxChars_(maxChars)
{
    lineEdit()->setMaxLength(maxChars);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    connect(lineEdit(), &QLineEdit::textChanged, this, &SpinEdit::textChanged);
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
