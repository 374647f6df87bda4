/*
 * Derives each text field's typing rules from its entry's typedKeys and leaveCheck. FilterTypedKey
 * screens one key through FilterNumericKey. LeaveCheckMessage is the check made when focus leaves.
 * TypedValueProblem replays a whole value one character at a time through the same filter: each
 * time the text before that character is the field's content and the caret sits at its end. It
 * then applies a stricter length check, exact rather than "at least".
 */
#include "SettingRules.h"

#include "NumericKeyFilter.h"
#include "SettingsCatalog.h"

namespace {

// The characters a field needs when it is not empty; 0 for any number.
int RequiredLength(const SettingEntry& entry)
{
    switch (entry.leaveCheck) {
    case LeaveCheck::FourCharacters: return 4;
    case LeaveCheck::TwoCharacters: return 2;
    case LeaveCheck::None: break;
    }
    return 0;
}

QString KeysAllowed(TypedKeys keys)
{
    switch (keys) {
    case TypedKeys::Digits: return QStringLiteral("tylko cyfry");
    case TypedKeys::PhoneNumber:
        return QStringLiteral("tylko cyfry i jeden znak \"+\" albo \"-\" na pierwszym lub drugim miejscu");
    case TypedKeys::Any: break;
    }
    return {};
}

// A character as a message shows it: a control character as JSON writes it.
QString Shown(const QString& text, qsizetype at)
{
    const QChar c = text.at(at);
    if (c.category() == QChar::Other_Control)
        return QStringLiteral("\\u") + QStringLiteral("%1").arg(uint(c.unicode()), 4, 16, QChar(u'0')).toUpper();
    // A surrogate pair is shown whole, so a character outside the basic plane is not cut in half.
    if (c.isHighSurrogate() && at + 1 < text.size())
        return text.mid(at, 2);
    return QString(c);
}

}  // namespace

QString LeaveCheckText(const SettingEntry& entry)
{
    switch (entry.leaveCheck) {
    case LeaveCheck::FourCharacters: return QStringLiteral("Kod pin musi mieć 4 znaki.");
    case LeaveCheck::TwoCharacters: return QStringLiteral("Sms sterujący musi mieć formę dwóch znaków");
    case LeaveCheck::None: break;
    }
    return {};
}

QChar FilterTypedKey(const SettingEntry& entry, const QString& text, int caretPos, QChar key)
{
    switch (entry.typedKeys) {
    case TypedKeys::Digits: return FilterNumericKey(text, caretPos, key, u'$', u'$');
    case TypedKeys::PhoneNumber: return FilterNumericKey(text, caretPos, key, u'+', u'-');
    case TypedKeys::Any: break;
    }
    return key;
}

QString LeaveCheckMessage(const SettingEntry& entry, const QString& text)
{
    const int required = RequiredLength(entry);
    // For a PIN field "12" gets the box; "" and "12345" pass here.
    if (!text.isEmpty() && text.size() < required)
        return LeaveCheckText(entry);
    return {};
}

QString TypedValueProblem(const SettingEntry& entry, const QString& text)
{
    if (entry.typedKeys != TypedKeys::Any) {
        for (qsizetype at = 0; at < text.size(); ++at) {
            const QChar c = text.at(at);
            // Backspace and Tab pass the filter, but as keys they edit or
            // leave the field: neither ends up in its text.
            const bool typed = c.category() != QChar::Other_Control
                               && FilterTypedKey(entry, text.left(at), int(at), c) != QChar(0);
            if (!typed)
                return QStringLiteral("znak \"%1\" jest niedozwolony: w polu \"%2\" na stronie \"%3\" można wpisać %4")
                    .arg(Shown(text, at), entry.caption, entry.section, KeysAllowed(entry.typedKeys));
        }
    }
    const int required = RequiredLength(entry);
    // Unlike LeaveCheckMessage this demands the exact length: "12345" in a PIN field fails here.
    if (!text.isEmpty() && text.size() != required)
        return LeaveCheckText(entry);
    return {};
}
