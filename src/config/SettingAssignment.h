#pragma once

#include "SettingsPair.h"

#include <QJsonValue>
#include <QString>

// A setting's value as a person types it after its key on the command line
// ("basic.sim_pin=1234") or into a cell of a spreadsheet. A text or a code is
// the text as it stands, with no quotes; any other setting is written as its
// JSON value: a number (15), true or false (also TRUE, FALSE, PRAWDA and
// FAŁSZ, as spreadsheets write them), a list of captions (["Załącz wyjście
// 1"]), the users told ({"sms": [1, 2]}), a list of bytes. What is no JSON at all is passed on as
// a text, so that the import names what it expected.
QJsonValue SettingValueFromText(const QString& key, const QString& text);

// Writes one key with its typed value into the pair as the JSON import writes
// a member (SetSettingFromJson): the same checks and messages; a value equal
// to what `base` holds changes nothing. Throws AppError; the pair is then unchanged.
void AssignSetting(SettingsPair& pair, const SettingsPair& base, const QString& key, const QString& text);

// "KEY=VALUE" split at its first "=": the key (without blanks around it) and
// the value as typed. Throws AppError when there is no "=" or no key.
std::pair<QString, QString> SplitAssignment(const QString& assignment);
