/*
 * Reads an event button's source and reaction digits from its name.
 */
#include "EventButtonName.h"

namespace {
int DigitValue(QChar c)
{
    // A character that is not a digit gives -1.
    return c.isDigit() ? c.digitValue() : -1;
}
}

EventNumbers EventNumbersFromName(const QString& name, int sourcePosition)
{
    EventNumbers numbers;
    if (sourcePosition < 1 || name.size() < sourcePosition)
        return numbers;
    numbers.source = DigitValue(name.at(sourcePosition - 1));
    numbers.reaction = DigitValue(name.back());
    return numbers;
}
