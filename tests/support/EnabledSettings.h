#pragma once

#include "ConfigRecord.h"
#include "SettingsPair.h"

// The start-up settings with every switch that enables a field on, so that
// every field of the pages can be typed into.
inline SettingsPair EverythingEnabled()
{
    SettingsPair pair = SettingsPair::StartUp();
    pair.config.OptionFlags |= SmsProgramming | Output1SmsControl | Output2SmsControl;
    return pair;
}
