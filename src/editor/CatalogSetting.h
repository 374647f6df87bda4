#pragma once

#include "SettingsCatalog.h"

#include <QString>

#include <cstdint>

class QWidget;
class SpinEdit;

// The pages and dialogs take their captions, ranges and typing limits from
// the settings catalog; these look them up.

// The catalog's entry of a setting the window edits or carries. A key the catalog does
// not know is a fault of the program, which stops at once.
const SettingEntry& EditedSetting(const QString& key);

// A number box with the setting's range, count of typed digits and control name.
SpinEdit* MakeSettingSpin(QWidget* parent, const SettingEntry& setting);

// The caption of one bit of a set or flag; empty when the entry has no such bit.
QString BitCaption(const SettingEntry& setting, std::uint8_t mask);

// The caption broken before its last two words, for a check box too narrow
// to show it on one line ("... SMSy do\nUżytkownika 1").
QString BreakBeforeLastWordPair(const QString& caption);
