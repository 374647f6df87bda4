#pragma once

#include "CountedString.h"

#include <array>
#include <cstddef>
#include <cstdint>

// The settings of one module: a fixed, packed 1228-byte record. Its layout is
// also the first part of a settings file, so every offset is a stored format.
// Indices in the arrays are zero-based: input n is [n - 1], reaction index m is
// [m - 1], output o is [o - 1], user u is [u - 1], special source k is [k - 1].
struct TConfigRecord {
    std::uint8_t InputReactionTime[8];        //    0  x 0.1 s, 1..255
    std::uint8_t OutputOffTime[2];            //    8  s, 1..255
    std::uint8_t ClipRingTime;                //   10  s, 1..240
    std::uint8_t ClipRejectTime;              //   11  s, 1..255
    std::uint8_t OptionFlags;                 //   12  see OptionFlag
    std::uint8_t Reserved13;                  //   13
    std::uint8_t SmsConfirmWait;              //   14  s, 10..255
    std::uint8_t SmsSendAttempts;             //   15  1..10
    std::uint8_t InputLockTime[8];            //   16  x 10 s, 1..255
    std::uint8_t ReportInterval;              //   24  h, 1..24
    char OutputOnCode[2][2];                  //   25  two characters or 0, 0
    char OutputOffCode[2][2];                 //   29
    TCountedString<4> SmsAccessCode;          //   33
    std::uint8_t ClipUserActions;             //   38  see ClipAction
    std::uint8_t ClipUnknownActions;          //   39
    std::uint8_t Reserved40;                  //   40
    std::uint8_t InputReactions[8][2];        //   41  TReactionSet
    std::uint8_t InputNotifications[8][2];    //   57  TNotificationSet
    std::uint8_t SpecialReactions[6][2];      //   73  TReactionSet
    std::uint8_t Reserved85[4];               //   85
    std::uint8_t SpecialNotifications[6][2];  //   89  TNotificationSet
    TCountedString<7> SimPin;                 //  101
    TCountedString<15> SmsCentre;             //  109
    TCountedString<15> UserPhone[4];          //  125
    TCountedString<36> InputSmsText[8][2];    //  189
    TCountedString<36> SpecialSmsText[6][2];  //  781
    std::uint8_t ExitDelay;                   // 1225
    std::uint8_t EntryDelay;                  // 1226
    std::uint8_t AcousticAlarmTime;           // 1227
};

// Bits of OptionFlags (byte 12). Bits 6 and 7 have no meaning and are written as 0.
enum OptionFlag : std::uint8_t {
    Output1SmsControl = 0x01,
    Output2SmsControl = 0x02,
    Output1TimedOff = 0x04,
    Output2TimedOff = 0x08,
    PeriodicReport = 0x10,
    SmsProgramming = 0x20,
};

// One user's entry of the directory kept beside the settings in a file.
struct TUserEntry {
    TCountedString<30> Name;   //  0
    TCountedString<250> Note;  // 31
};

struct TUserDirectory {
    TUserEntry Entry[4];  // entry u at 282 (u - 1)
};

// The image of the module's settings memory, the unit of transfer on the line.
using TModuleImage = std::array<std::uint8_t, 2048>;

constexpr std::size_t ConfigRecordSize = 1228;
constexpr std::size_t UserEntrySize = 282;
constexpr std::size_t UserDirectorySize = 1128;
constexpr std::size_t ModuleImageSize = 2048;

static_assert(sizeof(TConfigRecord) == ConfigRecordSize);
static_assert(sizeof(TUserEntry) == UserEntrySize);
static_assert(sizeof(TUserDirectory) == UserDirectorySize);
static_assert(alignof(TConfigRecord) == 1 && alignof(TUserDirectory) == 1);

static_assert(offsetof(TConfigRecord, InputReactionTime) == 0);
static_assert(offsetof(TConfigRecord, OutputOffTime) == 8);
static_assert(offsetof(TConfigRecord, ClipRingTime) == 10);
static_assert(offsetof(TConfigRecord, ClipRejectTime) == 11);
static_assert(offsetof(TConfigRecord, OptionFlags) == 12);
static_assert(offsetof(TConfigRecord, Reserved13) == 13);
static_assert(offsetof(TConfigRecord, SmsConfirmWait) == 14);
static_assert(offsetof(TConfigRecord, SmsSendAttempts) == 15);
static_assert(offsetof(TConfigRecord, InputLockTime) == 16);
static_assert(offsetof(TConfigRecord, ReportInterval) == 24);
static_assert(offsetof(TConfigRecord, OutputOnCode) == 25);
static_assert(offsetof(TConfigRecord, OutputOffCode) == 29);
static_assert(offsetof(TConfigRecord, SmsAccessCode) == 33);
static_assert(offsetof(TConfigRecord, ClipUserActions) == 38);
static_assert(offsetof(TConfigRecord, ClipUnknownActions) == 39);
static_assert(offsetof(TConfigRecord, Reserved40) == 40);
static_assert(offsetof(TConfigRecord, InputReactions) == 41);
static_assert(offsetof(TConfigRecord, InputNotifications) == 57);
static_assert(offsetof(TConfigRecord, SpecialReactions) == 73);
static_assert(offsetof(TConfigRecord, Reserved85) == 85);
static_assert(offsetof(TConfigRecord, SpecialNotifications) == 89);
static_assert(offsetof(TConfigRecord, SimPin) == 101);
static_assert(offsetof(TConfigRecord, SmsCentre) == 109);
static_assert(offsetof(TConfigRecord, UserPhone) == 125);
static_assert(offsetof(TConfigRecord, InputSmsText) == 189);
static_assert(offsetof(TConfigRecord, SpecialSmsText) == 781);
static_assert(offsetof(TConfigRecord, ExitDelay) == 1225);
static_assert(offsetof(TConfigRecord, EntryDelay) == 1226);
static_assert(offsetof(TConfigRecord, AcousticAlarmTime) == 1227);
static_assert(offsetof(TUserEntry, Note) == 31);

// Byte access by decimal offset, as stored formats and tests name them.
inline std::uint8_t* RecordBytes(TConfigRecord& r) { return reinterpret_cast<std::uint8_t*>(&r); }
inline const std::uint8_t* RecordBytes(const TConfigRecord& r) { return reinterpret_cast<const std::uint8_t*>(&r); }
inline std::uint8_t* DirectoryBytes(TUserDirectory& d) { return reinterpret_cast<std::uint8_t*>(&d); }
inline const std::uint8_t* DirectoryBytes(const TUserDirectory& d) { return reinterpret_cast<const std::uint8_t*>(&d); }

// The records the program works on: the settings, the user directory kept
// beside them in a file, and the module's memory image, all zero-filled. The
// program's entry makes the one set and hands it to the main window, which
// hands each record on to the parts that work on it.
struct TProgramRecords {
    TConfigRecord Config{};
    TUserDirectory Users{};
    TModuleImage ModuleImage{};
};

// Writes the start-up values into the record; every other byte stays as it is.
void SetConfigDefaults(TConfigRecord& config);
