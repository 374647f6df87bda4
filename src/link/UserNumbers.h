#pragma once

#include "ConfigRecord.h"

// The users' numbers are in international form, as "programuj" requires: each
// is empty, at most two characters, or starts with "+".
bool UsersNumbersInternational(const TConfigRecord& config);
