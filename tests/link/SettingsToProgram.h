#pragma once

#include "ConfigRecord.h"
#include "TextCodec.h"

// Settings a programming run sends in the link's tests: the start-up values
// with one user's number in international form and an exit delay of 4, so
// that a module holding them differs from a fresh one.
inline TConfigRecord SettingsToProgram()
{
    TConfigRecord rec{};
    SetConfigDefaults(rec);
    TextToCounted(QStringLiteral("+48601000310"), rec.UserPhone[0]);
    rec.ExitDelay = 4;
    return rec;
}
