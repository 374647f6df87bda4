#pragma once

#include "SettingsPair.h"

#include <QByteArray>
#include <QJsonValue>
#include <QString>

// A pair of settings as JSON that a person can read and edit (docs/settings-json.md).
//
// One object: every key of the catalog with its value, one a line in the
// window's order, and last "bytes", the whole
// record and directory (2356 bytes) in hexadecimal, so that reserved bytes and
// the slots beyond a text's length come back too. Numbers are the values the
// window's boxes show (the stored byte: a reaction time of 15 is 1,5 s), texts
// are strings, flags true/false, reaction and CLIP action sets lists of the
// check boxes' captions, notification sets {"sms": [users], "clip": [users]},
// bytes without an editor lists of numbers.
QByteArray SettingsToJson(const SettingsPair& pair);

// Name of the member that carries the whole record and directory.
extern const char* const SettingsJsonBytesKey;

// Reads JSON written by SettingsToJson or by a person. The pair starts from
// "bytes", or from the start-up values without it; then every key whose value
// differs from what those bytes hold is written. Throws AppError naming the
// first fault (not JSON, with its line and column; an unknown key; a wrong
// type; a number out of range; a text that is too long or has a character
// Windows-1250 cannot hold; a text the window would not let a user type into
// its field and leave, by SettingRules.h: a PIN of other than four digits, a
// code of other than two characters, a letter in a user's number).
SettingsPair SettingsFromJson(const QByteArray& json);

// One key with its JSON value written into the pair, as the import writes each
// member: nothing when the value is what `base` holds for the key, so that the
// bytes a value does not show stay as they are, and a value no page lets a user
// type (a PIN of three characters a module wrote) is taken when it is the one
// `base` already holds. Throws AppError as the import
// does (an unknown key, a wrong type, a value that does not fit); the pair is
// then unchanged.
void SetSettingFromJson(SettingsPair& pair, const SettingsPair& base, const QString& key, const QJsonValue& value);
