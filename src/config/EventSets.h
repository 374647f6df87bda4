#pragma once

#include "ConfigRecord.h"

#include <cstddef>
#include <cstdint>

// Every event the module watches has a reaction set (what the module does) and
// a notification set (who is told). An event is named by the input n = 1..8 or
// the special source k = 1..6 and the reaction index m (1 on, 2 off).

// Special sources.
enum SpecialSource : int {
    Output1Source = 1,
    Output2Source = 2,
    TamperSource = 3,
    UnusedSource4 = 4,
    BlockingSource = 5,
    UnusedSource6 = 6,
};

// TReactionSet: one byte.
using TReactionSet = std::uint8_t;
enum ReactionBit : std::uint8_t {
    SpecialFunction = 0x01,  // input sensor function; exit time on the blocking input off
    AcousticAlarm = 0x02,
    LightAlarm = 0x04,
    Output1On = 0x08,
    Output1Off = 0x10,
    Output2On = 0x20,
    Output2Off = 0x40,
    Inactive = 0x80,
};

// TNotificationSet: one byte, two bits per user u = 1..4.
using TNotificationSet = std::uint8_t;
constexpr std::uint8_t SmsBit(int user) { return static_cast<std::uint8_t>(1u << (2 * (user - 1))); }
constexpr std::uint8_t ClipBit(int user) { return static_cast<std::uint8_t>(1u << (2 * (user - 1) + 1)); }

// Record offsets of the four tables' entries.
constexpr int InputReactionOffset(int n, int m) { return int(offsetof(TConfigRecord, InputReactions)) + 2 * (n - 1) + m - 1; }
constexpr int InputNotificationOffset(int n, int m) { return int(offsetof(TConfigRecord, InputNotifications)) + 2 * (n - 1) + m - 1; }
constexpr int SpecialReactionOffset(int k, int m) { return int(offsetof(TConfigRecord, SpecialReactions)) + 2 * (k - 1) + m - 1; }
constexpr int SpecialNotificationOffset(int k, int m) { return int(offsetof(TConfigRecord, SpecialNotifications)) + 2 * (k - 1) + m - 1; }

// Bit 0 of this byte is the exit-time function switched on the basic page.
constexpr int ExitTimeFunctionOffset = SpecialReactionOffset(BlockingSource, 2);  // 82

inline std::uint8_t& InputReaction(TConfigRecord& c, int n, int m) { return RecordBytes(c)[InputReactionOffset(n, m)]; }
inline std::uint8_t& InputNotification(TConfigRecord& c, int n, int m) { return RecordBytes(c)[InputNotificationOffset(n, m)]; }
inline std::uint8_t& SpecialReaction(TConfigRecord& c, int k, int m) { return RecordBytes(c)[SpecialReactionOffset(k, m)]; }
inline std::uint8_t& SpecialNotification(TConfigRecord& c, int k, int m) { return RecordBytes(c)[SpecialNotificationOffset(k, m)]; }

// Which kinds of event the reaction dialog edits, and the bits it offers for each.
enum class ReactionEventKind {
    Input,
    Tamper,
    Blocking,
};

constexpr std::uint8_t OfferedReactionBits(ReactionEventKind kind)
{
    switch (kind) {
    case ReactionEventKind::Input: return 0xFF;     // bits 7..0
    case ReactionEventKind::Tamper: return 0xFE;    // bits 7..1
    case ReactionEventKind::Blocking: return 0xF8;  // bits 7..3
    }
    return 0;
}

// The reaction set a dialog writes for the ticked bits: Inactive stands alone,
// and an empty set is written as Inactive, never as 0.
constexpr TReactionSet ComposeReactionSet(std::uint8_t ticked)
{
    if ((ticked & Inactive) || ticked == 0)
        return Inactive;
    return ticked;
}
