#pragma once

#include <QChar>
#include <QString>

// The key filter of numeric edits. Returns the key to let it through or QChar(0)
// to swallow it: Backspace, Tab and digits pass; "+" or "-" passes only while the
// text holds neither mark, the caret stands at position 0 or 1, and the mark for
// that sign is not "$". Every other character is swallowed.
QChar FilterNumericKey(const QString& text, int caretPos, QChar key, QChar plusMark, QChar minusMark);
