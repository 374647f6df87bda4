/*
 * Holds the fixed operator list and finds the index whose number, encoded to Windows-1250, equals
 * the SMS centre's bytes.
 */
#include "SmsOperators.h"

#include "TextCodec.h"

const QList<SmsOperator>& SmsOperators()
{
    static const QList<SmsOperator> operators{
        {QStringLiteral("PLUS"), QStringLiteral("+48601000310")},
        {QStringLiteral("ERA"), QStringLiteral("+48602951111")},
        {QStringLiteral("IDEA"), QStringLiteral("+48501200777")},
        {QStringLiteral("inne"), QString()},
    };
    return operators;
}

int SmsOperatorForCentre(const TCountedString<15>& centre)
{
    // The whole counted string is compared, so the length must match too. The loop skips the last
    // entry, and a later match overwrites an earlier one.
    const QByteArray value(centre.data(), static_cast<qsizetype>(centre.size()));
    int found = OtherSmsOperator;
    for (int i = 0; i < OtherSmsOperator; ++i)
        if (ToWin1250(SmsOperators().at(i).number) == value)
            found = i;
    return found;
}
