/*
 * Writes the start-up values of a settings record: empty texts and codes, inactive reactions, no
 * notifications, and the shortest times and delays.
 */
#include "ConfigRecord.h"

#include <cstring>

void SetConfigDefaults(TConfigRecord& c)
{
    // Only length bytes are cleared; the character slots keep their old bytes, which count for
    // nothing at length 0.
    c.SmsAccessCode.Length = 0;
    c.SimPin.Length = 0;
    for (auto& phone : c.UserPhone)
        phone.Length = 0;
    std::memset(c.OutputOnCode, 0, sizeof c.OutputOnCode);
    std::memset(c.OutputOffCode, 0, sizeof c.OutputOffCode);
    for (auto& input : c.InputSmsText)
        for (auto& text : input)
            text.Length = 0;
    for (auto& source : c.SpecialSmsText)
        for (auto& text : source)
            text.Length = 0;
    std::memset(c.InputReactions, 0x80, sizeof c.InputReactions);
    std::memset(c.InputNotifications, 0x00, sizeof c.InputNotifications);
    std::memset(c.SpecialReactions, 0x80, sizeof c.SpecialReactions);
    std::memset(c.SpecialNotifications, 0x00, sizeof c.SpecialNotifications);
    // 1 is each field's lowest allowed value: 0.1 s reaction time, 10 s lock time.
    std::memset(c.InputReactionTime, 1, sizeof c.InputReactionTime);
    std::memset(c.InputLockTime, 1, sizeof c.InputLockTime);
    c.ExitDelay = 1;
    c.EntryDelay = 1;
    c.AcousticAlarmTime = 1;
}
