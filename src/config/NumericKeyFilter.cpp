/*
 * Decides key by key what a numeric edit accepts: digits and editing keys, plus one sign typed
 * near the start of the text.
 */
#include "NumericKeyFilter.h"

QChar FilterNumericKey(const QString& text, int caretPos, QChar key, QChar plusMark, QChar minusMark)
{
    if (key == u'\b' || key == u'\t' || (key >= u'0' && key <= u'9'))
        return key;
    if (key == u'+' || key == u'-') {
        const bool signAllowed = !text.contains(plusMark) && !text.contains(minusMark)
                                 && (caretPos == 0 || caretPos == 1)
                                 && !(key == u'+' && plusMark == u'$')
                                 && !(key == u'-' && minusMark == u'$');
        return signAllowed ? key : QChar(0);
    }
    return QChar(0);
}
