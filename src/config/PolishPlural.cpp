#include "PolishPlural.h"

namespace {

// Which of the three forms follows the number: 0 one, 1 few, 2 many.
int FormAfter(qint64 count)
{
    const qint64 n = count < 0 ? -count : count;
    if (n == 1)
        return 0;
    const qint64 lastDigit = n % 10;
    const qint64 lastTwo = n % 100;
    if (lastDigit >= 2 && lastDigit <= 4 && (lastTwo < 12 || lastTwo > 14))
        return 1;
    return 2;
}

}  // namespace

QString CountedNoun(qint64 count, const QString& one, const QString& few, const QString& many)
{
    const QString* forms[3] = {&one, &few, &many};
    return QString::number(count) + u' ' + *forms[FormAfter(count)];
}
