/*
 * Mirrors the window's pages in plain members, so a record can be loaded into them and stored back
 * as the window would do. Load clamps numbers to each setting's catalogued range and converts
 * codes and texts. It sets the CLIP boxes one by one so their exclusion runs, then empties the
 * codes of outputs whose flag is off. Store writes the page values back and touches only bit 0 of
 * the exit-time byte. StoredAfterOpening runs the start-up values and then a file's record through
 * the pages.
 */
#include "PageRoundTrip.h"

#include "EventSets.h"
#include "SettingsCatalog.h"
#include "TextCodec.h"

#include <algorithm>

namespace {

// The boxes 0..5 of a CLIP group act on an output; each excludes the two other
// boxes acting on the same output (the boxes of the same parity).
constexpr int ClipExclusiveBoxes = 6;

// A number as its box shows it after a load: clamped into the setting's range.
int Clamped(int value, const QString& key)
{
    // The key must name a catalogued setting. A value above the maximum shows as the maximum, and
    // one below the minimum shows as the minimum.
    const SettingEntry* setting = FindSetting(key);
    return std::clamp(value, setting->minimum, setting->maximum);
}

// A code is two characters, stored as two bytes; anything else is absent.
QString CodeToText(const char (&code)[2])
{
    // A zero in either byte counts as no code.
    if (code[0] == 0 || code[1] == 0)
        return {};
    return FromWin1250(QByteArray(code, 2));
}

void TextToCode(const QString& text, char (&code)[2])
{
    const QByteArray bytes = ToWin1250(text);
    // Any text that does not encode to exactly two bytes, empty text included, is stored as two
    // zeros.
    const bool complete = bytes.size() == 2;
    code[0] = complete ? bytes[0] : 0;
    code[1] = complete ? bytes[1] : 0;
}

}  // namespace

void PageRoundTrip::SetClipBox(ClipGroup& group, int index, bool checked)
{
    // A box set to the state it has runs nothing, as a check box does.
    if (group[index].checked == checked)
        return;
    group[index].checked = checked;
    // Only boxes 0..5 take part in exclusion; boxes 6 and 7 just change state.
    if (index < ClipExclusiveBoxes)
        ApplyClipExclusion(group, index);
}

void PageRoundTrip::ApplyClipExclusion(ClipGroup& group, int index)
{
    const bool checked = group[index].checked;
    // Partners share the index's parity: box 2 pairs with 0 and 4, box 3 with 1 and 5.
    // SetClipBox(false) on a partner that is already unticked returns at once, which stops the
    // recursion.
    for (int partner = index % 2; partner < ClipExclusiveBoxes; partner += 2) {
        if (partner == index)
            continue;
        group[partner].enabled = !checked;
        if (!group[partner].enabled)
            SetClipBox(group, partner, false);
    }
}

void PageRoundTrip::ApplyOutputRules()
{
    for (int o = 0; o < 2; ++o) {
        // An output whose flag is off keeps no on or off code.
        if (!m_flag[o]) {
            m_onCode[o].clear();
            m_offCode[o].clear();
        }
    }
}

void PageRoundTrip::Load(const TConfigRecord& config)
{
    for (int n = 0; n < 8; ++n)
        for (int m = 0; m < 2; ++m)
            m_inputText[n][m] = CountedToText(config.InputSmsText[n][m]);
    for (int k = 0; k < 6; ++k)
        for (int m = 0; m < 2; ++m)
            m_specialText[k][m] = CountedToText(config.SpecialSmsText[k][m]);
    for (int n = 0; n < 8; ++n) {
        // The keys use 1-based numbers, so n = 2 reads inputs.3.reaction_time.
        m_reactionTime[n] = Clamped(config.InputReactionTime[n], QStringLiteral("inputs.%1.reaction_time").arg(n + 1));
        m_lockTime[n] = Clamped(config.InputLockTime[n], QStringLiteral("inputs.%1.lock_time").arg(n + 1));
    }
    for (int u = 0; u < 4; ++u)
        m_phone[u] = CountedToText(config.UserPhone[u]);
    for (int o = 0; o < 2; ++o) {
        m_onCode[o] = CodeToText(config.OutputOnCode[o]);
        m_offCode[o] = CodeToText(config.OutputOffCode[o]);
        m_offTime[o] = Clamped(config.OutputOffTime[o], QStringLiteral("outputs.%1.off_time").arg(o + 1));
    }

    m_pin = CountedToText(config.SimPin);
    m_centre = CountedToText(config.SmsCentre);
    m_reportInterval = Clamped(config.ReportInterval, QStringLiteral("basic.report_interval"));
    m_clipRejectTime = Clamped(config.ClipRejectTime, QStringLiteral("basic.clip_reject_time"));
    m_clipRingTime = Clamped(config.ClipRingTime, QStringLiteral("basic.clip_ring_time"));
    m_accessCode = CountedToText(config.SmsAccessCode);
    // Boxes are set in order 0..7 through SetClipBox, so exclusion runs as if each were clicked. A
    // later box unticks an earlier partner: with bits 0 and 2 both set, only box 2 ends up ticked.
    for (int i = 0; i < 8; ++i)
        SetClipBox(m_userClip, i, config.ClipUserActions & (1u << i));
    for (int i = 0; i < 8; ++i)
        SetClipBox(m_unknownClip, i, config.ClipUnknownActions & (1u << i));
    // Only bits 0..5 of the option flags reach the pages.
    for (int bit = 0; bit < 6; ++bit)
        m_flag[bit] = config.OptionFlags & (1u << bit);
    m_confirmWait = Clamped(config.SmsConfirmWait, QStringLiteral("basic.sms_confirm_wait"));
    m_sendAttempts = Clamped(config.SmsSendAttempts, QStringLiteral("basic.sms_send_attempts"));
    // SMS programming off empties the access code.
    if (!(config.OptionFlags & SmsProgramming))
        m_accessCode.clear();
    m_exitDelay = config.ExitDelay;
    m_entryDelay = config.EntryDelay;
    m_acousticAlarmTime = config.AcousticAlarmTime;
    // Only bit 0 of the blocking source's off reaction is the page's switch.
    m_exitTimeFunction = RecordBytes(config)[ExitTimeFunctionOffset] & 0x01;

    // Runs last because it reads the loaded flags and clears the loaded codes.
    ApplyOutputRules();
}

void PageRoundTrip::Store(TConfigRecord& config) const
{
    for (int n = 0; n < 8; ++n)
        for (int m = 0; m < 2; ++m)
            TextToCounted(m_inputText[n][m], config.InputSmsText[n][m]);
    for (int k = 0; k < 6; ++k)
        for (int m = 0; m < 2; ++m)
            TextToCounted(m_specialText[k][m], config.SpecialSmsText[k][m]);
    for (int n = 0; n < 8; ++n) {
        config.InputReactionTime[n] = std::uint8_t(m_reactionTime[n]);
        config.InputLockTime[n] = std::uint8_t(m_lockTime[n]);
    }
    for (int u = 0; u < 4; ++u)
        TextToCounted(m_phone[u], config.UserPhone[u]);
    for (int o = 0; o < 2; ++o) {
        TextToCode(m_onCode[o], config.OutputOnCode[o]);
        TextToCode(m_offCode[o], config.OutputOffCode[o]);
        config.OutputOffTime[o] = std::uint8_t(m_offTime[o]);
    }

    TextToCounted(m_pin, config.SimPin);
    TextToCounted(m_centre, config.SmsCentre);
    config.ClipRejectTime = std::uint8_t(m_clipRejectTime);
    config.ClipRingTime = std::uint8_t(m_clipRingTime);
    TextToCounted(m_accessCode, config.SmsAccessCode);
    config.ReportInterval = std::uint8_t(m_reportInterval);
    std::uint8_t user = 0;
    std::uint8_t unknown = 0;
    for (int i = 0; i < 8; ++i) {
        user |= std::uint8_t(m_userClip[i].checked ? 1u << i : 0u);
        unknown |= std::uint8_t(m_unknownClip[i].checked ? 1u << i : 0u);
    }
    config.ClipUserActions = user;
    config.ClipUnknownActions = unknown;
    std::uint8_t flags = 0;
    for (int bit = 0; bit < 6; ++bit)
        flags |= std::uint8_t(m_flag[bit] ? 1u << bit : 0u);
    // Bits 6 and 7 of the stored flags are always zero.
    config.OptionFlags = flags;
    config.SmsConfirmWait = std::uint8_t(m_confirmWait);
    config.SmsSendAttempts = std::uint8_t(m_sendAttempts);
    config.ExitDelay = std::uint8_t(m_exitDelay);
    config.EntryDelay = std::uint8_t(m_entryDelay);
    config.AcousticAlarmTime = std::uint8_t(m_acousticAlarmTime);
    std::uint8_t& exitTime = RecordBytes(config)[ExitTimeFunctionOffset];
    // Bit 0 is replaced; bits 1..7, the reaction's other bits, keep what the record already held.
    exitTime = std::uint8_t((exitTime & ~0x01u) | (m_exitTimeFunction ? 0x01u : 0x00u));
}

TConfigRecord StoredAfterOpening(const TConfigRecord& fileConfig)
{
    // The window starts with the start-up values in its pages; the file's
    // values are loaded over them, so boxes that keep their state run nothing.
    PageRoundTrip pages;
    TConfigRecord startUp{};
    SetConfigDefaults(startUp);
    pages.Load(startUp);
    pages.Load(fileConfig);
    // Storing over a copy of the file's record lets bytes the pages do not cover keep the file's
    // values.
    TConfigRecord stored = fileConfig;
    pages.Store(stored);
    return stored;
}
