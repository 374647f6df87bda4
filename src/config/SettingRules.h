#pragma once

#include <QChar>
#include <QString>

struct SettingEntry;

// The rules of a text field that a user types into, one place for every face:
// the keys its key filter lets through and the check when the focus leaves it
// (a PIN or SMS access code of four characters, an output's code of two; the
// entry's typedKeys and leaveCheck say which). The pages hold a user's typing
// to them; a value from outside the window (the JSON import, varnel-cli set, a
// cell of a series) is held to the same rules, as if typed into the empty field
// from its first character to its last and the field then left.

// The field's key filter (FilterNumericKey with the field's marks): the key, or
// QChar(0) to swallow it. A field without a filter lets every key through.
QChar FilterTypedKey(const SettingEntry& entry, const QString& text, int caretPos, QChar key);

// The text of the page's box for a field left with too few characters ("Kod
// pin musi mieć 4 znaki."); empty for a field without that check.
QString LeaveCheckText(const SettingEntry& entry);

// The check when the focus leaves the field: empty when the text passes, else
// the text of the page's box ("Kod pin musi mieć 4 znaki."). A text that is
// not empty but shorter than the field needs fails; a longer one cannot be
// typed, and one loaded from a file is left as it is.
QString LeaveCheckMessage(const SettingEntry& entry, const QString& text);

// A whole value from outside the window: empty when a user could type it into
// the field and leave it without a box, else what is wrong, in Polish: the
// first character the key filter would swallow, else the page's message when
// the value is neither empty nor of the length the field needs.
QString TypedValueProblem(const SettingEntry& entry, const QString& text);
