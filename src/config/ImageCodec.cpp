/*
 * Converts between the settings record and the module's memory image, whose layout differs. In the
 * image, numbers are framed by quote bytes and texts end at a zero. Event bytes come in
 * notification-then-reaction pairs, the CLIP ring time is stored 15 higher, and the SMS send
 * attempts are stored twice. Bytes 2..40 are covered by an inverted-sum checksum at byte 41.
 * EncodeImage zeroes the image and writes every area; DecodeImage reads the same places back and
 * leaves the rest of the record untouched. One shared walker visits the text slots, so both
 * directions agree on their order and places.
 */
#include "ImageCodec.h"

#include "EventSets.h"

#include <algorithm>

namespace {

constexpr std::uint8_t Quote = 0x22;
constexpr int ImageEnd = static_cast<int>(ModuleImageSize);  // scans stop before it

// The PIN frame takes bytes 98..104: quote, four characters, quote, zero. The number frames start
// right after it.
constexpr int PinFrameStart = 98;
// Frames sit 15 bytes apart: the centre at 105, then the users at 120, 135, 150 and 165.
constexpr int NumberFrameStart = 105;  // SmsCentre, then UserPhone[1..4]
constexpr int NumberFrameSize = 15;
constexpr int TextSlotSize = 36;
// Input texts for switching on fill 180..467 (8 slots of 36) and those for switching off fill
// 468..755. The special sources use 756..971 and 972..1187, just before the delays at 1190.
constexpr int InputTexts[2] = {180, 468};  // by reaction index
constexpr int SpecialTexts[2] = {756, 972};

// Notification then reaction byte of each event, grouped by reaction index.
constexpr int InputPairs(int m) { return m == 1 ? 42 : 58; }
// The pair areas are contiguous: input on 42..57, input off 58..73, special on 74..85, special off
// 86..97, ending just before the PIN frame.
constexpr int SpecialPairs(int m) { return m == 1 ? 74 : 86; }

// Visits the 28 SMS text slots in image order: every input's text for
// switching on, then for switching off, then the special sources' likewise.
template <typename Record, typename Visit>
void ForEachTextSlot(Record& c, Visit visit)
{
    for (int m = 0; m < 2; ++m)
        for (int n = 0; n < 8; ++n)
            visit(InputTexts[m] + TextSlotSize * n, c.InputSmsText[n][m]);
    for (int m = 0; m < 2; ++m)
        for (int k = 0; k < 6; ++k)
            visit(SpecialTexts[m] + TextSlotSize * k, c.SpecialSmsText[k][m]);
}

template <std::size_t C>
void WriteNumberFrame(TModuleImage& image, int start, const TCountedString<C>& number)
{
    const int length = static_cast<int>(number.size());
    if (length == 0)
        return;  // the slot stays zero
    // A long number runs into the following area; later content overwrites it.
    image[start] = Quote;
    for (int i = 0; i < length; ++i)
        image[start + 1 + i] = static_cast<std::uint8_t>(number.Slots[i]);
    // With length L the frame is quote, L characters, quote, zero. For example, a 12-digit number
    // at 120 puts its zero at 134, one byte before the next frame.
    image[start + length + 1] = Quote;
    image[start + length + 2] = 0;
}

template <std::size_t C>
void WriteTextSlot(TModuleImage& image, int start, const TCountedString<C>& text)
{
    // Text is cut to the 36-byte slot and no terminator is written. A shorter text is ended by the
    // zeros ResetImage left.
    const std::size_t length = std::min<std::size_t>(text.size(), TextSlotSize);
    for (std::size_t i = 0; i < length; ++i)
        image[start + i] = static_cast<std::uint8_t>(text.Slots[i]);
}

template <std::size_t C>
void ReadNumberFrame(const TModuleImage& image, int start, TCountedString<C>& number)
{
    number.clear();
    // A frame that does not open with a quote decodes as empty. Otherwise characters are taken up
    // to the closing quote.
    if (image[start] != Quote)
        return;
    for (int i = start + 1; i < ImageEnd && image[i] != Quote; ++i)
        number.append(static_cast<char>(image[i]));
}

template <std::size_t C>
void ReadTextSlot(const TModuleImage& image, int start, TCountedString<C>& text)
{
    text.clear();
    for (int i = start; i < ImageEnd && image[i] != 0; ++i)
        text.append(static_cast<char>(image[i]));
}

}  // namespace

void ResetImage(TModuleImage& image)
{
    image.fill(0);
}

std::uint8_t ImageChecksum(const TModuleImage& image)
{
    std::uint8_t sum = 0;
    // The sum wraps modulo 256. For example, bytes totalling 0x1A3 keep 0xA3, which is stored
    // inverted as 0x5C.
    for (int i = 2; i <= 40; ++i)
        sum = static_cast<std::uint8_t>(sum + image[i]);
    return static_cast<std::uint8_t>(~sum);
}

void EncodeImage(const TConfigRecord& c, TModuleImage& image)
{
    const std::uint8_t* rec = RecordBytes(c);
    // Zeroing first leaves every byte not written below at zero, including empty frames and the
    // unused tails of text slots.
    ResetImage(image);
    // Bytes 0 and 1 are always 0xFF and lie outside the checksummed range.
    image[0] = 0xFF;
    image[1] = 0xFF;

    std::copy_n(rec + 0, 10, image.begin() + 2);  // reaction times, output off times
    // Byte arithmetic wraps here, and DecodeImage subtracts the 15 again.
    image[12] = static_cast<std::uint8_t>(c.ClipRingTime + 15);
    image[13] = c.ClipRejectTime;
    image[14] = c.OptionFlags;
    image[15] = c.SmsConfirmWait;
    image[16] = c.SmsSendAttempts;
    image[17] = c.SmsSendAttempts;
    // Record bytes 16..24 and 25..32 land at 18..26 and 27..34. Record byte 33 has no place in the
    // image.
    std::copy_n(rec + 16, 9, image.begin() + 18);  // lock times, report interval
    std::copy_n(rec + 25, 8, image.begin() + 27);  // output codes
    std::copy_n(rec + 34, 4, image.begin() + 35);  // access code slots, whatever its length
    image[39] = c.ClipUserActions;
    image[40] = c.ClipUnknownActions;
    image[ImageChecksumIndex] = 0;

    for (int m = 1; m <= 2; ++m) {
        for (int n = 1; n <= 8; ++n) {
            // For example, input 3 switching off (n=3, m=2) puts its notification at 58+4=62 and
            // its reaction at 63.
            image[InputPairs(m) + 2 * (n - 1)] = rec[InputNotificationOffset(n, m)];
            image[InputPairs(m) + 2 * (n - 1) + 1] = rec[InputReactionOffset(n, m)];
        }
        for (int k = 1; k <= 6; ++k) {
            image[SpecialPairs(m) + 2 * (k - 1)] = rec[SpecialNotificationOffset(k, m)];
            image[SpecialPairs(m) + 2 * (k - 1) + 1] = rec[SpecialReactionOffset(k, m)];
        }
    }

    if (c.SimPin.Length != 0) {
        image[PinFrameStart] = Quote;
        // All four PIN slots are copied whatever the length, so a shorter PIN carries the bytes
        // left in its slots beyond its length.
        std::copy_n(c.SimPin.Slots, 4, image.begin() + PinFrameStart + 1);
        image[PinFrameStart + 5] = Quote;
        image[PinFrameStart + 6] = 0;
    }

    WriteNumberFrame(image, NumberFrameStart, c.SmsCentre);
    for (int u = 0; u < 4; ++u)
        WriteNumberFrame(image, NumberFrameStart + NumberFrameSize * (u + 1), c.UserPhone[u]);

    ForEachTextSlot(c, [&image](int start, const auto& text) { WriteTextSlot(image, start, text); });

    image[1190] = c.ExitDelay;
    image[1191] = c.EntryDelay;
    image[1192] = c.AcousticAlarmTime;

    // Computed last, once bytes 2..40 hold their final values.
    image[ImageChecksumIndex] = ImageChecksum(image);
}

void DecodeImage(const TModuleImage& image, TConfigRecord& c)
{
    std::uint8_t* rec = RecordBytes(c);

    std::copy_n(image.begin() + 2, 10, rec + 0);
    // Undoes the +15 of encoding; a stored value below 15 wraps to 241..255.
    c.ClipRingTime = static_cast<std::uint8_t>(image[12] - 15);
    c.ClipRejectTime = image[13];
    c.OptionFlags = image[14];
    c.SmsConfirmWait = image[15];
    c.SmsSendAttempts = image[17];                  // byte 16 is the first copy and is not read
    std::copy_n(image.begin() + 18, 17, rec + 16);  // lock times, report, output codes

    c.SmsAccessCode.clear();
    // The access code always decodes with four characters, zeros included, because the image keeps
    // no length for it.
    for (int i = 35; i <= 38; ++i)
        c.SmsAccessCode.append(static_cast<char>(image[i]));
    c.ClipUserActions = image[39];
    c.ClipUnknownActions = image[40];

    for (int m = 1; m <= 2; ++m) {
        for (int n = 1; n <= 8; ++n) {
            rec[InputNotificationOffset(n, m)] = image[InputPairs(m) + 2 * (n - 1)];
            rec[InputReactionOffset(n, m)] = image[InputPairs(m) + 2 * (n - 1) + 1];
        }
        for (int k = 1; k <= 6; ++k) {
            rec[SpecialNotificationOffset(k, m)] = image[SpecialPairs(m) + 2 * (k - 1)];
            rec[SpecialReactionOffset(k, m)] = image[SpecialPairs(m) + 2 * (k - 1) + 1];
        }
    }

    c.SimPin.clear();
    // The PIN decodes as four characters when its frame opens with a quote, and as empty
    // otherwise; the closing quote is not checked.
    if (image[PinFrameStart] == Quote)
        for (int i = PinFrameStart + 1; i <= PinFrameStart + 4; ++i)
            c.SimPin.append(static_cast<char>(image[i]));

    ReadNumberFrame(image, NumberFrameStart, c.SmsCentre);
    for (int u = 0; u < 4; ++u)
        ReadNumberFrame(image, NumberFrameStart + NumberFrameSize * (u + 1), c.UserPhone[u]);

    ForEachTextSlot(c, [&image](int start, auto& text) { ReadTextSlot(image, start, text); });

    c.ExitDelay = image[1190];
    c.EntryDelay = image[1191];
    c.AcousticAlarmTime = image[1192];
}
