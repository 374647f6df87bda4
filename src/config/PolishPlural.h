#pragma once

#include <QString>

// A count with its noun in the form Polish wants after that number: the
// singular after 1 ("1 różnica"), the plural after numbers ending in 2, 3 or
// 4 but not in 12, 13 or 14 ("2 różnice", "22 różnice"), and the genitive
// plural after every other number ("5 różnic", "12 różnic", "0 różnic").
// Every message that counts something takes its form from here.
QString CountedNoun(qint64 count, const QString& one, const QString& few, const QString& many);
