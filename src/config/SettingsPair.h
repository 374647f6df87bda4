#pragma once

#include "ConfigRecord.h"

#include <cstdint>

// The settings of one module together with the names and notes of its users:
// what a settings file holds, 1228 + 1128 bytes.
struct SettingsPair {
    TConfigRecord config{};
    TUserDirectory users{};

    // A pair whose record holds the start-up values and whose directory is empty.
    static SettingsPair StartUp()
    {
        SettingsPair pair;
        SetConfigDefaults(pair.config);
        return pair;
    }
};

// Which of the two records a setting lives in.
enum class SettingRecord {
    Config,
    Users,
};

inline std::uint8_t* RecordBytesOf(SettingsPair& pair, SettingRecord record)
{
    return record == SettingRecord::Config ? RecordBytes(pair.config) : DirectoryBytes(pair.users);
}
inline const std::uint8_t* RecordBytesOf(const SettingsPair& pair, SettingRecord record)
{
    return record == SettingRecord::Config ? RecordBytes(pair.config) : DirectoryBytes(pair.users);
}
