/*
 * Holds one settings pair, the config record and the user directory, and applies the window's
 * rules as settings are loaded, read and written through catalog entries. A load normalizes the
 * record: it clamps numbers, stores texts back as a field would, rebuilds the CLIP groups box by
 * box into m_clip and writes them back as bytes, and empties codes whose switch is off. Each
 * setter copies the pair first, changes it and runs the dependent rules. It then emits changed for
 * each setting touched and one edited carrying the copy. enabled() answers from the same state,
 * and Rules() caches the catalog entries these rules refer to.
 */
#include "SettingsModel.h"

#include "SmsOperators.h"
#include "TextCodec.h"

#include <algorithm>
#include <cstring>

namespace {

// The boxes 0..5 of a CLIP group act on an output; each excludes the two other
// boxes acting on the same output (the boxes of the same parity).
constexpr int ClipExclusiveBoxes = 6;
// Every bit of a CLIP byte is one box, but only boxes below ClipExclusiveBoxes take part in the
// exclusion.
constexpr int ClipBoxCount = 8;
// Bits 0 to 5 of the option byte; loads and storeConfigInto clear bits 6 and 7 with this mask.
constexpr std::uint8_t OptionFlagsInUse = 0x3F;

// The entries whose rules the model runs, found once.
struct RuleEntries {
    const SettingEntry* periodicReport;
    const SettingEntry* reportInterval;
    const SettingEntry* smsProgramming;
    const SettingEntry* accessCode;
    // Each two-slot array is indexed by output number minus one, so output 1 sits at index 0.
    const SettingEntry* smsControl[2];
    const SettingEntry* onCode[2];
    const SettingEntry* offCode[2];
    const SettingEntry* timedOff[2];
    const SettingEntry* offTime[2];
};

// The function-local static is built once, on the first call. setBit and enabled compare the
// address of the entry they are given with these pointers, so an entry matches only when it is the
// same object FindSetting returned.
const RuleEntries& Rules()
{
    static const RuleEntries rules = [] {
        const auto at = [](const QString& key) { return FindSetting(key); };
        RuleEntries r{};
        r.periodicReport = at(QStringLiteral("basic.periodic_report"));
        r.reportInterval = at(QStringLiteral("basic.report_interval"));
        r.smsProgramming = at(QStringLiteral("basic.sms_programming"));
        r.accessCode = at(QStringLiteral("basic.sms_access_code"));
        // Keys are built per output, e.g. "outputs.2.on_code" for o = 2, which lands in onCode[1].
        for (int o = 1; o <= 2; ++o) {
            const QString prefix = QStringLiteral("outputs.%1.").arg(o);
            r.smsControl[o - 1] = at(prefix + QStringLiteral("sms_control"));
            r.onCode[o - 1] = at(prefix + QStringLiteral("on_code"));
            r.offCode[o - 1] = at(prefix + QStringLiteral("off_code"));
            r.timedOff[o - 1] = at(prefix + QStringLiteral("timed_off"));
            r.offTime[o - 1] = at(prefix + QStringLiteral("off_time"));
        }
        return r;
    }();
    return rules;
}

// The CLIP group whose byte the entry lies in: 0 for the user's, 1 for an
// unknown number's; -1 for any other entry.
int ClipGroupOf(const SettingEntry& entry)
{
    // Only the config record holds CLIP bytes, so an entry of the users record never belongs to a
    // group.
    if (entry.where.record != SettingRecord::Config)
        return -1;
    if (entry.where.offset == int(offsetof(TConfigRecord, ClipUserActions)))
        return 0;
    if (entry.where.offset == int(offsetof(TConfigRecord, ClipUnknownActions)))
        return 1;
    return -1;
}

// Returns the position of a mask with exactly one bit set, e.g. 0x10 gives 4. A mask of zero or of
// several bits, such as 0x03 or the default 0xFF, gives -1, which setBit ignores and enabled
// treats as enabled.
int BitIndex(std::uint8_t mask)
{
    for (int i = 0; i < 8; ++i)
        if (mask == (1u << i))
            return i;
    return -1;
}

bool IsNote(const SettingEntry& entry)
{
    // A note is recognized by its record and capacity alone: a users-record entry whose capacity
    // is the note field's size less one.
    return entry.where.record == SettingRecord::Users && entry.capacity == sizeof(TUserEntry::Note) - 1;
}

// A stored note ends its lines with CR LF, each break counting two characters
// against the capacity. A cut never keeps the CR of a pair without its LF.
QString NoteToStored(const QString& shown, int capacity)
{
    // Every break becomes LF first and only then CR LF, so an existing CR LF is not doubled. For
    // example, "a\r\nb\rc" becomes "a\nb\nc" and then "a\r\nb\r\nc", eight characters.
    QString stored = shown;
    stored.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    stored.replace(u'\r', u'\n');
    stored.replace(u'\n', QStringLiteral("\r\n"));
    // With capacity 3, "ab\r\nc" is cut to "ab\r" and the lone CR is chopped, leaving "ab"; with
    // capacity 4 the cut "ab\r\n" keeps its pair.
    if (stored.size() > capacity) {
        stored.truncate(capacity);
        if (stored.endsWith(u'\r'))
            stored.chop(1);
    }
    return stored;
}

// CR LF, LF and a lone CR all show as one line break.
QString NoteToShown(const QString& stored)
{
    QString shown = stored;
    // CR LF is replaced first so that it becomes one break rather than two.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(u'\r', u'\n');
    return shown;
}

bool IsText(const SettingEntry& entry)
{
    return entry.kind == SettingKind::Text || entry.kind == SettingKind::Code;
}

// What a page's store writes of one setting: a text's length and its slots up
// to the length, a code's two bytes, the bits of a byte under the entry's mask.
void CopyOwned(const SettingEntry& entry, const SettingsPair& from, TConfigRecord& to)
{
    // Both records have the config layout, so the same offset addresses the setting in source and
    // target.
    const std::uint8_t* source = RecordBytes(from.config) + entry.where.offset;
    std::uint8_t* target = RecordBytes(to) + entry.where.offset;
    if (entry.kind == SettingKind::Text) {
        // The first byte is the length, limited to the capacity. Target slots past the length keep
        // their old bytes.
        const int length = std::min<int>(source[0], entry.capacity);
        target[0] = static_cast<std::uint8_t>(length);
        std::copy(source + 1, source + 1 + length, target + 1);
        return;
    }
    // Every other kind, codes included, is merged byte by byte under the mask. For example, with
    // mask 0x0C, target 0xF0 and source 0x05 the result is 0xF0 | 0x04 = 0xF4.
    for (int i = 0; i < entry.where.size; ++i)
        target[i] = static_cast<std::uint8_t>((target[i] & ~entry.where.mask) | (source[i] & entry.where.mask));
}

// The settings of the record a page's store writes.
bool OwnedByPages(const SettingEntry& entry)
{
    return entry.where.record == SettingRecord::Config && entry.ownedByPages;
}

}  // namespace

SettingsModel::SettingsModel(QObject* parent) : QObject(parent)
{
    // Runs before any slot can be connected, so its signals reach no one.
    load(SettingsPair::StartUp());
}

void SettingsModel::load(const SettingsPair& pair)
{
    // The blocker swallows the reset and changed signals sent inside loadConfig and loadUsers, so
    // listeners see a single reset after both.
    QSignalBlocker quiet(this);
    loadConfig(pair.config);
    loadUsers(pair.users);
    quiet.unblock();
    emit reset();
}

void SettingsModel::loadConfig(const TConfigRecord& config)
{
    // The whole record is copied first, so bytes that no entry covers keep the given values.
    m_pair.config = config;
    for (const SettingEntry& entry : SettingsCatalog()) {
        if (entry.where.record != SettingRecord::Config)
            continue;
        // Each text is read and stored back as its field would do it. Only numbers that have an
        // editor are clamped; the others keep their bytes.
        if (IsText(entry))
            StoreSettingText(entry, m_pair, SettingText(entry, m_pair));
        else if (entry.kind == SettingKind::Number && entry.hasEditor)
            SetSettingNumber(entry, m_pair, std::clamp(SettingNumber(entry, m_pair), entry.minimum, entry.maximum));
    }
    m_pair.config.OptionFlags &= OptionFlagsInUse;
    // The boxes are set one after another, each running its rule against the
    // state the boxes had before.
    const std::uint8_t clipBytes[2] = {config.ClipUserActions, config.ClipUnknownActions};
    for (int group = 0; group < 2; ++group)
        for (int i = 0; i < ClipBoxCount; ++i)
            setClipBox(group, i, clipBytes[group] & (1u << i));
    // The rebuilt boxes replace both CLIP bytes copied in above.
    writeClipBytes();
    if (!(m_pair.config.OptionFlags & SmsProgramming))
        m_pair.config.SmsAccessCode.clear();
    // On and off codes of an output whose SMS control bit is clear are emptied.
    applyOutputRules();
    emit reset();
}

void SettingsModel::loadUsers(const TUserDirectory& users)
{
    // Each users text is stored back through setText, so notes take the CR LF form and are cut as
    // a field would cut them. The blocker keeps those calls from sending changed and edited.
    m_pair.users = users;
    {
        // The texts as a field shows them, without an edit or a change each.
        QSignalBlocker quiet(this);
        for (const SettingEntry& entry : SettingsCatalog())
            if (entry.where.record == SettingRecord::Users && IsText(entry))
                setText(entry, text(entry));
    }
    emit reset();
}

void SettingsModel::storeConfigInto(TConfigRecord& config) const
{
    // Only config entries owned by pages are copied; everything else in the caller's record is
    // left as it was.
    for (const SettingEntry& entry : SettingsCatalog())
        if (OwnedByPages(entry))
            CopyOwned(entry, m_pair, config);
    config.OptionFlags &= OptionFlagsInUse;
}

int SettingsModel::number(const SettingEntry& entry) const
{
    return SettingNumber(entry, m_pair);
}

bool SettingsModel::bit(const SettingEntry& entry, std::uint8_t mask) const
{
    // Reads only the byte at the entry's offset.
    return RecordBytesOf(m_pair, entry.where.record)[entry.where.offset] & mask;
}

QString SettingsModel::text(const SettingEntry& entry) const
{
    const QString value = SettingText(entry, m_pair);
    // Notes are shown with single line breaks, the reverse of what setText does.
    return IsNote(entry) ? NoteToShown(value) : value;
}

void SettingsModel::setNumber(const SettingEntry& entry, int value)
{
    // The copy is what edited carries, so a listener can restore or compare the state before the
    // change.
    const SettingsPair before = m_pair;
    if (entry.kind == SettingKind::Number) {
        // For example, with minimum 1 and maximum 60, a value of 90 is stored as 60.
        value = std::clamp(value, entry.minimum, entry.maximum);
    } else if (entry.kind == SettingKind::ReactionSet || entry.kind == SettingKind::NotificationSet) {
        // A dialog writes the whole byte of its set, the bits it does not
        // show included; every setting in that byte may have changed.
        std::uint8_t& byte = RecordBytesOf(m_pair, entry.where.record)[entry.where.offset];
        if (byte == static_cast<std::uint8_t>(value))
            return;
        byte = static_cast<std::uint8_t>(value);
        for (const SettingEntry& other : SettingsCatalog())
            if (other.where.record == entry.where.record && other.where.offset <= entry.where.offset && entry.where.offset < other.where.offset + other.where.size)
                emit changed(&other);
        emit edited(&entry, entry.where.mask, before);
        return;
    }
    // A value that equals the stored one after clamping sends no signal.
    if (SettingNumber(entry, m_pair) == value)
        return;
    if (SetSettingNumber(entry, m_pair, value)) {
        emit changed(&entry);
        emit edited(&entry, entry.where.mask, before);
    }
}

void SettingsModel::setBit(const SettingEntry& entry, std::uint8_t mask, bool on)
{
    const SettingsPair before = m_pair;
    // CLIP bits go through m_clip so that the exclusion between boxes runs.
    const int group = ClipGroupOf(entry);
    if (group >= 0) {
        const int index = BitIndex(mask);
        if (index < 0)
            return;
        setClipBox(group, index, on);
        writeClipBytes();
        emit changed(&entry);
        // changed is always sent for a CLIP box. edited is sent only when the whole pair differs
        // from the copy, byte for byte.
        if (std::memcmp(&before, &m_pair, sizeof m_pair) != 0)
            emit edited(&entry, mask, before);
        return;
    }
    std::uint8_t& byte = RecordBytesOf(m_pair, entry.where.record)[entry.where.offset];
    const std::uint8_t updated = static_cast<std::uint8_t>(on ? (byte | mask) : (byte & ~mask));
    // A bit already in the wanted state sends nothing and runs no rule.
    if (updated == byte)
        return;
    byte = updated;
    emit changed(&entry);

    const RuleEntries& r = Rules();
    // Only clearing SMS programming empties the access code, and only when the code holds text.
    if (&entry == r.smsProgramming && !on && !SettingText(*r.accessCode, m_pair).isEmpty()) {
        m_pair.config.SmsAccessCode.clear();
        emit changed(r.accessCode);
    }
    // Clearing an output's SMS control empties that output's on and off codes, each that held text
    // getting its own changed.
    for (int o = 0; o < 2; ++o) {
        if (&entry != r.smsControl[o] || on)
            continue;
        for (const SettingEntry* code : {r.onCode[o], r.offCode[o]}) {
            if (SettingText(*code, m_pair).isEmpty())
                continue;
            StoreSettingText(*code, m_pair, QString());
            emit changed(code);
        }
    }
    // edited comes once, after the rules, so its copy predates everything they changed.
    emit edited(&entry, mask, before);
}

void SettingsModel::setText(const SettingEntry& entry, const QString& text)
{
    // A note is converted before storing, so its cut counts each CR LF as two characters.
    const QString stored = IsNote(entry) ? NoteToStored(text, entry.capacity) : text;
    const SettingsPair before = m_pair;
    StoreSettingText(entry, m_pair, stored);
    // Stored bytes are compared, so text that stores the same bytes as before, such as text
    // differing only past the capacity, sends nothing.
    if (SettingBytes(entry, m_pair) != SettingBytes(entry, before)) {
        emit changed(&entry);
        emit edited(&entry, entry.where.mask, before);
    }
}

bool SettingsModel::enabled(const SettingEntry& entry, std::uint8_t mask) const
{
    const RuleEntries& r = Rules();
    const int group = ClipGroupOf(entry);
    if (group >= 0) {
        const int index = BitIndex(mask);
        // The default mask 0xFF gives index -1, so a control for the whole group is enabled.
        return index < 0 || m_clip[group][index].enabled;
    }
    // Each dependent control is enabled only while the flag bit that governs it is set.
    if (&entry == r.reportInterval)
        return bit(*r.periodicReport, r.periodicReport->where.mask);
    if (&entry == r.accessCode)
        return bit(*r.smsProgramming, r.smsProgramming->where.mask);
    for (int o = 0; o < 2; ++o) {
        if (&entry == r.onCode[o] || &entry == r.offCode[o])
            return bit(*r.smsControl[o], r.smsControl[o]->where.mask);
        if (&entry == r.offTime[o])
            return bit(*r.timedOff[o], r.timedOff[o]->where.mask);
    }
    return true;
}

int SettingsModel::smsOperatorOfCentre() const
{
    return SmsOperatorForCentre(m_pair.config.SmsCentre);
}

void SettingsModel::setClipBox(int group, int index, bool checked)
{
    // A box set to the state it has runs nothing, as a check box does.
    if (m_clip[group][index].checked == checked)
        return;
    m_clip[group][index].checked = checked;
    // Boxes 6 and 7 only change their own state.
    if (index < ClipExclusiveBoxes)
        applyClipExclusion(group, index);
}

void SettingsModel::applyClipExclusion(int group, int index)
{
    const bool checked = m_clip[group][index].checked;
    // The partners have the same parity: index 3 gives 1 and 5. Ticking disables and unticks them,
    // and unticking re-enables them. An untick recurses into the partner's own exclusion and
    // re-enables boxes of this parity. The loop's later writes are what leave them disabled.
    for (int partner = index % 2; partner < ClipExclusiveBoxes; partner += 2) {
        if (partner == index)
            continue;
        m_clip[group][partner].enabled = !checked;
        if (!checked)
            continue;
        setClipBox(group, partner, false);
    }
}

void SettingsModel::writeClipBytes()
{
    // Both bytes are rebuilt from all eight boxes, not merged into the old bytes.
    std::uint8_t bytes[2] = {0, 0};
    for (int group = 0; group < 2; ++group)
        for (int i = 0; i < ClipBoxCount; ++i)
            if (m_clip[group][i].checked)
                bytes[group] = static_cast<std::uint8_t>(bytes[group] | (1u << i));
    m_pair.config.ClipUserActions = bytes[0];
    m_pair.config.ClipUnknownActions = bytes[1];
}

void SettingsModel::applyOutputRules()
{
    const RuleEntries& r = Rules();
    for (int o = 0; o < 2; ++o) {
        // With SMS control set, the codes are kept.
        if (bit(*r.smsControl[o], r.smsControl[o]->where.mask))
            continue;
        StoreSettingText(*r.onCode[o], m_pair, QString());
        StoreSettingText(*r.offCode[o], m_pair, QString());
    }
}

TConfigRecord StoredAfterOpening(const TConfigRecord& fileConfig)
{
    // A fresh model starts from the start-up record, so the CLIP boxes are set against the
    // start-up state before the file's record is normalized and returned.
    SettingsModel model;
    model.loadConfig(fileConfig);
    return model.config();
}

bool UsersNumbersInternational(const TConfigRecord& config)
{
    // A number longer than two characters must start with "+"; "12" passes and "123" fails. An
    // empty number passes.
    for (const auto& phone : config.UserPhone) {
        const QString text = CountedToText(phone);
        if (text.size() > 2 && !text.startsWith(u'+'))
            return false;
    }
    return true;
}
