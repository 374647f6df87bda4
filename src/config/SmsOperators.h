#pragma once

#include "CountedString.h"

#include <QList>
#include <QString>

// The mobile operators offered for the SMS centre, in the order of the list
// on the basic page. The last one ("inne") carries no number: the user types it.
struct SmsOperator {
    QString name;
    QString number;  // empty for "inne"
};

const QList<SmsOperator>& SmsOperators();

// The index of "inne" in the list.
constexpr int OtherSmsOperator = 3;

// The operator whose number equals the SMS centre exactly, in length and in
// every character; OtherSmsOperator when none does. When several would, the
// last of them wins, as the basic page selects them in turn.
int SmsOperatorForCentre(const TCountedString<15>& centre);
