/*
 * Turns a typed "KEY=VALUE" into a JSON value for a catalogued setting and hands it to the JSON
 * import. SplitAssignment cuts the assignment at its first "=". SettingValueFromText looks the key
 * up with FindSetting and picks the JSON form from the setting's kind. AssignSetting passes the
 * result to SetSettingFromJson with the base pair, so a typed value meets the same checks as an
 * imported one.
 */
#include "SettingAssignment.h"

#include "AppError.h"
#include "SettingsCatalog.h"
#include "SettingsJson.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

bool TakesText(const SettingEntry& entry)
{
    return entry.kind == SettingKind::Text || entry.kind == SettingKind::Code;
}

bool IsFlag(const SettingEntry& entry)
{
    return entry.kind == SettingKind::Flag || entry.kind == SettingKind::ExitTimeFlag;
}

}  // namespace

QJsonValue SettingValueFromText(const QString& key, const QString& text)
{
    const SettingEntry* entry = FindSetting(key);
    // An unknown key, or a text or code setting, keeps the text exactly as typed, blanks included;
    // only the other kinds are trimmed.
    if (!entry || TakesText(*entry))
        return text;
    const QString trimmed = text.trimmed();
    if (IsFlag(*entry)) {
        // As spreadsheets write a truth value, in English or in Polish.
        for (const char* yes : {"true", "prawda"})
            if (trimmed.compare(QString::fromUtf8(yes), Qt::CaseInsensitive) == 0)
                return true;
        for (const char* no : {"false", "fałsz"})
            if (trimmed.compare(QString::fromUtf8(no), Qt::CaseInsensitive) == 0)
                return false;
    }
    // One value inside a list, so that a bare number or true reads as JSON too.
    QJsonParseError error;
    // Wrapping makes a bare scalar legal JSON: "15" parses as [15] and yields 15. "1, 2" parses as
    // two elements, fails the size check and stays text.
    const QJsonDocument document = QJsonDocument::fromJson("[" + trimmed.toUtf8() + "]", &error);
    if (error.error == QJsonParseError::NoError && document.array().size() == 1)
        return document.array().first();
    return text;
}

void AssignSetting(SettingsPair& pair, const SettingsPair& base, const QString& key, const QString& text)
{
    SetSettingFromJson(pair, base, key, SettingValueFromText(key, text));
}

std::pair<QString, QString> SplitAssignment(const QString& assignment)
{
    const qsizetype equals = assignment.indexOf(u'=');
    const QString key = assignment.left(equals).trimmed();
    // Without "=", indexOf gives -1 and left(-1) yields the whole text, so the equals test is
    // needed as well as the empty-key test. "a=b=c" gives key "a" and value "b=c".
    if (equals < 0 || key.isEmpty())
        throw AppError(QStringLiteral("\"%1\": oczekiwane KLUCZ=WARTOŚĆ, np. basic.sim_pin=1234.").arg(assignment));
    return {key, assignment.mid(equals + 1)};
}
