/*
 * Builds, once, the catalog of every setting held in the configuration records: key, kind, byte
 * offset, size and mask, page section, group, caption, editor control and help text. BuildCatalog
 * runs a CatalogBuilder through the page functions in page order, gives help to entries that have
 * an editor, then appends the entries without an editor. SettingsCatalog keeps the list for the
 * program's life, and FindSetting indexes it by key with pointers into it. The read and write
 * functions find an entry's bytes through RecordBytesOf plus the entry's record and offset, and
 * apply its mask.
 */
#include "SettingsCatalog.h"

#include "EventSets.h"
#include "TextCodec.h"

#include <QHash>
#include <QStringBuilder>

#include <algorithm>
#include <cstddef>
#include <tuple>

// Section of every entry added by CatalogBuilder::unedited, and the last of SettingSections.
const QString UneditedSectionTitle = QStringLiteral("Ustawienia bez edytora");

namespace {

const QString BasicSection = QStringLiteral("Podstawowe");
const QString PhonesSection = QStringLiteral("numery telefonów");
const QString InputsSection = QStringLiteral("Wejścia");
const QString SpecialInputsSection = QStringLiteral("Wejścia specjalne");
const QString OutputsSection = QStringLiteral("Wyjścia");

// Indexed by event number minus one: event 1 is "on", event 2 "off"; the text becomes a key
// segment.
const char* const EventKey[2] = {"on", "off"};

// Where a member of the records lies: every location comes from the records'
// own layout.
#define AT(member) int(offsetof(TConfigRecord, member))
// Users count from 1: user 2's member lies one TUserEntry past user 1's. The offset is inside
// TUserDirectory, so its entries must set where.record to SettingRecord::Users.
#define USER_AT(u, member) int(offsetof(TUserDirectory, Entry) + sizeof(TUserEntry) * ((u)-1) + offsetof(TUserEntry, member))

// Input n and event m both count from 1. Input 2, event 1 lies one whole input row past input 1,
// event 1.
constexpr int InputSmsTextOffset(int n, int m)
{
    return AT(InputSmsText) + int(sizeof(TConfigRecord::InputSmsText[0]) * (n - 1) + sizeof(TConfigRecord::InputSmsText[0][0]) * (m - 1));
}
constexpr int SpecialSmsTextOffset(int k, int m)
{
    return AT(SpecialSmsText) + int(sizeof(TConfigRecord::SpecialSmsText[0]) * (k - 1) + sizeof(TConfigRecord::SpecialSmsText[0][0]) * (m - 1));
}
constexpr int UserPhoneOffset(int u) { return AT(UserPhone) + int(sizeof(TConfigRecord::UserPhone[0]) * (u - 1)); }
// The slot count of one SMS text; typing stops one character short of it.
constexpr int SmsTextCapacity = int(sizeof(TConfigRecord::InputSmsText[0][0].Slots));
constexpr int SmsTextTypingLimit = SmsTextCapacity - 1;

// The reaction dialog's boxes in the order the dialog shows them: the left
// column from the top, then the right column.
QList<NamedBit> ReactionBits(std::uint8_t offered, const QString& bit0Name)
{
    const NamedBit all[] = {
        {Inactive, QStringLiteral("Opcje nieaktywne")},
        {Output1On, QStringLiteral("Załącz wyjście 1")},
        {Output1Off, QStringLiteral("Wyłącz wyjście 1")},
        {Output2On, QStringLiteral("Załącz wyjście 2")},
        {Output2Off, QStringLiteral("Wyłącz wyjście 2")},
        {SpecialFunction, bit0Name},
        {AcousticAlarm, QStringLiteral("załącz alarm akustyczny")},
        {LightAlarm, QStringLiteral("załącz alarm świetlny")},
    };
    // Keeps only the boxes whose mask the offered byte covers, in the dialog's order; bit0Name
    // names the SpecialFunction box.
    QList<NamedBit> bits;
    for (const NamedBit& bit : all)
        if (offered & bit.mask)
            bits << bit;
    return bits;
}

const QString SensorFunctionName = QStringLiteral("Włącz funkcję \"czujnik wejscia\"");
const QString Bit0Name = QStringLiteral("bit 0");

// Users 1..4 with an SMS and a CLIP bit each, as the notification dialog's
// rows; a set whose dialog offers no CLIP column keeps only the SMS bits.
QList<NamedBit> NotificationBits(std::uint8_t offered)
{
    // Spelled out: the catalog asks for them often, and a literal costs nothing to copy.
    static const QList<NamedBit> every{
        {SmsBit(1), QStringLiteral("Użytkownik 1 SMS")},
        {ClipBit(1), QStringLiteral("Użytkownik 1 CLIP")},
        {SmsBit(2), QStringLiteral("Użytkownik 2 SMS")},
        {ClipBit(2), QStringLiteral("Użytkownik 2 CLIP")},
        {SmsBit(3), QStringLiteral("Użytkownik 3 SMS")},
        {ClipBit(3), QStringLiteral("Użytkownik 3 CLIP")},
        {SmsBit(4), QStringLiteral("Użytkownik 4 SMS")},
        {ClipBit(4), QStringLiteral("Użytkownik 4 CLIP")},
    };
    if (offered == 0xFF)
        return every;  // shared, not copied
    // Any other mask keeps the rows whose mask it covers, in the same user order.
    QList<NamedBit> bits;
    for (const NamedBit& bit : every)
        if (offered & bit.mask)
            bits << bit;
    return bits;
}

// The union of the listed masks. bitSet stores it as where.mask, so a bit nobody lists is left
// alone by SetSettingNumber and masked out by SettingBytes.
std::uint8_t MaskOf(const QList<NamedBit>& bits)
{
    std::uint8_t mask = 0;
    for (const NamedBit& bit : bits)
        mask |= bit.mask;
    return mask;
}

// Collects entries in the order the pages show them. Each helper returns a reference into entries
// so the caller can set more fields; callers finish with it before the next add, since appending
// may move the list's items.
class CatalogBuilder {
public:
    QList<SettingEntry> entries;

    // Room for every entry at once: a growing list would copy them all again.
    CatalogBuilder() { entries.reserve(192); }

    // Sets only location, kind and page fields; everything else keeps SettingEntry's defaults,
    // with a record of its own default.
    SettingEntry& add(const QString& key, SettingKind kind, int offset, int size,
                      const QString& section, const QString& group, const QString& caption)
    {
        SettingEntry e;
        e.key = key;
        e.kind = kind;
        e.where.offset = offset;
        e.where.size = size;
        e.section = section;
        e.group = group;
        e.caption = caption;
        entries.append(std::move(e));
        return entries.last();
    }

    // A number always occupies one byte; its range and digit count serve InRange and the editor.
    SettingEntry& number(const QString& key, int offset, const QString& section, const QString& group,
                         const QString& caption, int minimum, int maximum, int maxChars,
                         const QString& unit = {}, const QString& unitLabel = {})
    {
        SettingEntry& e = add(key, SettingKind::Number, offset, 1, section, group, caption);
        e.minimum = minimum;
        e.maximum = maximum;
        e.maxChars = maxChars;
        e.unit = unit;
        e.unitLabel = unitLabel;
        return e;
    }

    // Size is capacity plus one: a length byte, then the slots.
    SettingEntry& text(const QString& key, int offset, int capacity, int typingLimit, const QString& section,
                       const QString& group, const QString& caption)
    {
        SettingEntry& e = add(key, SettingKind::Text, offset, capacity + 1, section, group, caption);
        e.capacity = capacity;
        e.typingLimit = typingLimit;
        return e;
    }

    // One bit of a byte; bits holds that single bit named by the caption.
    SettingEntry& flag(const QString& key, int offset, std::uint8_t mask, const QString& section,
                       const QString& group, const QString& caption, SettingKind kind = SettingKind::Flag)
    {
        SettingEntry& e = add(key, kind, offset, 1, section, group, caption);
        e.where.mask = mask;
        e.bits = {NamedBit{mask, caption}};
        return e;
    }

    // Two bytes with no length byte; both limits are 2, and the leave check asks for two
    // characters.
    SettingEntry& code(const QString& key, int offset, const QString& section, const QString& group,
                       const QString& caption)
    {
        SettingEntry& e = add(key, SettingKind::Code, offset, 2, section, group, caption);
        e.capacity = 2;
        e.typingLimit = 2;
        e.leaveCheck = LeaveCheck::TwoCharacters;
        return e;
    }

    SettingEntry& bitSet(const QString& key, SettingKind kind, int offset, QList<NamedBit> bits,
                         const QString& section, const QString& group, const QString& caption)
    {
        SettingEntry& e = add(key, kind, offset, 1, section, group, caption);
        e.where.mask = MaskOf(bits);
        e.bits = std::move(bits);
        return e;
    }

    // Entries without an editor go under UneditedSectionTitle and are not owned by the pages;
    // toModule says whether the bytes go to the module.
    SettingEntry& unedited(const QString& key, SettingKind kind, int offset, int size, std::uint8_t mask,
                           const QString& group, const QString& caption, bool toModule)
    {
        SettingEntry& e = add(key, kind, offset, size, UneditedSectionTitle, group, caption);
        e.where.mask = mask;
        e.hasEditor = false;
        e.ownedByPages = false;
        e.toModule = toModule;
        return e;
    }
};

void AddBasicPage(CatalogBuilder& b)
{
    const QString& s = BasicSection;
    QString g = QStringLiteral("podstawowe");
    // Slots 5..7 of the PIN are listed apart: the module never sees them.
    SettingEntry& pin = b.text(QStringLiteral("basic.sim_pin"), AT(SimPin), int(sizeof(TConfigRecord::SimPin.Slots)), 4, s, g, QStringLiteral("Pin karty"));
    // Five bytes are the length byte and four slots, so SettingBytes sees only those. Capacity
    // stays the full slot count, so SettingText and SetSettingText still reach every slot.
    pin.where.size = 5;
    pin.control = QStringLiteral("EPin");
    pin.typedKeys = TypedKeys::Digits;
    pin.leaveCheck = LeaveCheck::FourCharacters;
    b.text(QStringLiteral("basic.sms_centre"), AT(SmsCentre), int(sizeof(TConfigRecord::SmsCentre.Slots)), 0, s, g, QStringLiteral("nr centrum sms")).control = QStringLiteral("Ecsms");

    g = QStringLiteral("Ustawienia SMS");
    b.number(QStringLiteral("basic.sms_confirm_wait"), AT(SmsConfirmWait), s, g, QStringLiteral("Oczekianie na potwiedzenie"), 10, 255, 3,
             QStringLiteral("s"), QStringLiteral("[s]"))
        .control = QStringLiteral("SEInNONCSTAT18");
    b.number(QStringLiteral("basic.sms_send_attempts"), AT(SmsSendAttempts), s, g, QStringLiteral("ilość prób wysłania sms-a"), 1, 10, 2)
        .control = QStringLiteral("SEInONstat916");

    g = QStringLiteral("Raport okresowy do użytkownika 1");
    // Shares its caption with report_interval; rowCaption gives the flag a caption of its own.
    SettingEntry& periodic =
        b.flag(QStringLiteral("basic.periodic_report"), AT(OptionFlags), PeriodicReport, s, g, QStringLiteral("Przyślij raport co"));
    periodic.control = QStringLiteral("ChBFlags_4");
    periodic.rowCaption = QStringLiteral("Przysyłaj raport okresowy");
    b.number(QStringLiteral("basic.report_interval"), AT(ReportInterval), s, g, QStringLiteral("Przyślij raport co"), 1, 24, 2,
             QStringLiteral("h"), QStringLiteral("[h]"))
        .control = QStringLiteral("SEtestokr");

    g = QStringLiteral("Niezidentyfikowany SMS");
    // Bit 7 of ClipUserActions; the loop below gives bits 0 to 6 of the same byte to
    // basic.clip_user_actions.
    b.flag(QStringLiteral("basic.forward_unknown_sms"), AT(ClipUserActions), 0x80, s, g,
           QStringLiteral("Odsyłaj nierozpoznane SMSy do Użytkownika 1"))
        .control = QStringLiteral("ChbClipVerif7");

    g = QStringLiteral("Funkcje programowania przez SMS");
    b.flag(QStringLiteral("basic.sms_programming"), AT(OptionFlags), SmsProgramming, s, g,
           QStringLiteral("Zezwolenie na programowanie sms-em."))
        .control = QStringLiteral("ChBFlags_5");
    SettingEntry& accessCode = b.text(QStringLiteral("basic.sms_access_code"), AT(SmsAccessCode), int(sizeof(TConfigRecord::SmsAccessCode.Slots)), 4, s, g,
                                      QStringLiteral("Kod dostępu przez SMS"));
    accessCode.control = QStringLiteral("EPINMOD");
    accessCode.leaveCheck = LeaveCheck::FourCharacters;

    g = QStringLiteral("Ustawienia clipa");
    b.number(QStringLiteral("basic.clip_ring_time"), AT(ClipRingTime), s, g, QStringLiteral("Dzwoń przez"), 1, 240, 3,
             QStringLiteral("s"), QStringLiteral("[s]"))
        .control = QStringLiteral("SEcallingTimer");
    b.number(QStringLiteral("basic.clip_reject_time"), AT(ClipRejectTime), s, g, QStringLiteral("Odrzuć po"), 1, 255, 3,
             QStringLiteral("s"), QStringLiteral("[s]"))
        .control = QStringLiteral("SECALL_TIMER");
    // Both action sets name bits 0 to 6 with ClipActionCaption. Bit 7 of ClipUserActions is the
    // forward flag above, and bit 7 of ClipUnknownActions is an unedited entry.
    for (const auto& [key, offset, caption, prefix] :
         {std::tuple{"basic.clip_user_actions", AT(ClipUserActions), "Clip  od użytkownika", "ChbClipVerif"},
          std::tuple{"basic.clip_unknown_actions", AT(ClipUnknownActions), "Clip od nieznanego numeru", "ChBClipNotVerif"}}) {
        QList<NamedBit> bits;
        for (int i = 0; i < 7; ++i)
            bits << NamedBit{static_cast<std::uint8_t>(1u << i), ClipActionCaption(i)};
        b.bitSet(QString::fromLatin1(key), SettingKind::ActionSet, offset, bits, s, g, QString::fromUtf8(caption))
            .control = QString::fromLatin1(prefix);
    }

    g = QStringLiteral("Dodatkowe");
    b.number(QStringLiteral("basic.entry_delay"), AT(EntryDelay), s, g, QStringLiteral("czas na wejście"), 0, 255, 3).control =
        QStringLiteral("SE1191");
    b.number(QStringLiteral("basic.exit_delay"), AT(ExitDelay), s, g, QStringLiteral("czas na wyjście"), 0, 255, 3).control =
        QStringLiteral("SE1190");
    b.number(QStringLiteral("basic.acoustic_alarm_time"), AT(AcousticAlarmTime), s, g, QStringLiteral("czas trwania alarmu akustycznego"),
             0, 255, 3)
        .control = QStringLiteral("SE1192");
    // Located by ExitTimeFunctionOffset and the SpecialFunction mask rather than a record member;
    // ExitTimeFlag is read and written like Flag.
    b.flag(QStringLiteral("basic.exit_time_function"), ExitTimeFunctionOffset, SpecialFunction, s, g,
           QStringLiteral("włacz funkcje \"Czas na wyjście\""), SettingKind::ExitTimeFlag)
        .control =
        QStringLiteral("CHB_funkcjaczaswy");
}

// Adds three entries for each of users 1 to 4. The phone lies in TConfigRecord; the name and note
// lie in the Users record and are marked not to go to the module.
void AddPhonesPage(CatalogBuilder& b)
{
    for (int u = 1; u <= 4; ++u) {
        const QString g = UserCaption(u);
        const QString prefix = QStringLiteral("users.%1.").arg(u);
        SettingEntry& phone =
            b.text(prefix + QStringLiteral("phone"), UserPhoneOffset(u), int(sizeof(TConfigRecord::UserPhone[0].Slots)), 12, PhonesSection, g, QStringLiteral("tel."));
        phone.control = QStringLiteral("Enruser%1").arg(u);
        // Only the phone sets typingLimitBinds and the phone-number key filter.
        phone.typingLimitBinds = true;
        phone.typedKeys = TypedKeys::PhoneNumber;
        SettingEntry& name = b.text(prefix + QStringLiteral("name"), USER_AT(u, Name), int(sizeof(TUserEntry::Name.Slots)), 0, PhonesSection, g,
                                    QStringLiteral("Nazwa"));
        name.where.record = SettingRecord::Users;
        name.toModule = false;
        name.control = QStringLiteral("Eosoba%1").arg(u);
        SettingEntry& note = b.text(prefix + QStringLiteral("note"), USER_AT(u, Note), int(sizeof(TUserEntry::Note.Slots)), 0, PhonesSection, g,
                                    QStringLiteral("Uwagi"));
        note.where.record = SettingRecord::Users;
        note.toModule = false;
        note.control = QStringLiteral("Muser%1").arg(u);
    }
}

// The control of an event's part: the button that opens its dialog, or its SMS-text edit.
QString EventControl(EventSource source, int number, int m, EventPart part)
{
    // Input 3, event 2, Reaction gives "BB_ConfigNumerWe3Re2"; special source 1, event 1, SmsText
    // gives "ETSpecSMS_We1_Re1".
    const bool input = source == EventSource::Input;
    // Numbers of one digit: inputs 1..8, sources 1..6, reactions 1..2.
    const QChar n(u'0' + number);
    const QChar r(u'0' + m);
    switch (part) {
    case EventPart::Reaction:
        return (input ? u"BB_ConfigNumerWe" : u"BB_ConfigNumerSpecWe") % n % u"Re" % r;
    case EventPart::Notification:
        return (input ? u"BBConfigWorkWe" : u"BBConfigWorkSpecWe") % n % u"Re" % r;
    case EventPart::SmsText:
        return (input ? u"ETSMS_We" : u"ETSpecSMS_We") % n % u"_Re" % r;
    case EventPart::None:
        break;
    }
    return {};
}

// Records the event's caption, its source, number and event, and which of its parts this entry is,
// then derives the control name from them.
void SetEvent(SettingEntry& e, EventSource source, int number, int m, EventPart part, const QString& event)
{
    e.event = event;
    e.eventOf = SettingEvent{source, number, m, part};
    e.control = EventControl(source, number, m, part);
}

// Where the three settings of one event live, and what its reaction offers.
struct EventPlaces {
    int reaction;
    int notification;
    int smsText;
    QList<NamedBit> reactionBits;
};

// The settings of one event of an input or a special input, as its row shows
// them: the reaction, who is told, and the SMS text. key ends with a dot.
void AddEventRow(CatalogBuilder& b, const QString& key, EventSource source, int number, int m, const EventPlaces& at,
                 const QString& s, const QString& g, const QString& reactionCaption, const QString& ev)
{
    // Adds always three entries in row order: reaction, notification, sms_text. The notification
    // always offers all eight user bits (0xFF), unlike an output's.
    SetEvent(b.bitSet(key + QStringLiteral("reaction"), SettingKind::ReactionSet, at.reaction, at.reactionBits, s, g,
                      reactionCaption),
             source, number, m, EventPart::Reaction, ev);
    SetEvent(b.bitSet(key + QStringLiteral("notification"), SettingKind::NotificationSet, at.notification,
                      NotificationBits(0xFF), s, g, QStringLiteral("Komunikaty")),
             source, number, m, EventPart::Notification, ev);
    SetEvent(b.text(key + QStringLiteral("sms_text"), at.smsText, SmsTextCapacity, SmsTextTypingLimit, s, g,
                    QStringLiteral("Treść wiadomości SMS")),
             source, number, m, EventPart::SmsText, ev);
}

// Adds eight entries per input for inputs 1 to 8: two timers, then three entries for each of its
// two events. The timers take one byte per input, input n at the member plus n-1.
void AddInputsPage(CatalogBuilder& b)
{
    const QString& s = InputsSection;
    const QString eventCaption[2] = {QStringLiteral("na załączenie"), QStringLiteral("na wyłączenie")};
    const QList<NamedBit> reactionBits = ReactionBits(OfferedReactionBits(ReactionEventKind::Input), SensorFunctionName);
    for (int n = 1; n <= 8; ++n) {
        const QString g = QStringLiteral("Wejscie %1").arg(n);
        const QString prefix = QStringLiteral("inputs.%1.").arg(n);
        SettingEntry& reaction = b.number(prefix + QStringLiteral("reaction_time"), AT(InputReactionTime) + n - 1, s, g,
                                          QStringLiteral("Czas reakcji  [ x 0,1s]"), 1, 255, 3, QStringLiteral("s"));
        // The captions give the stored units: reaction time in tenths of a second (denominator
        // 10), lock time in tens of seconds (numerator 10).
        reaction.scaleDenominator = 10;
        reaction.control = QStringLiteral("SEtimerPod%1").arg(n);
        SettingEntry& lock = b.number(prefix + QStringLiteral("lock_time"), AT(InputLockTime) + n - 1, s, g,
                                      QStringLiteral("Blokada wejścia po reakcji. [x 10s]"), 1, 255, 3, QStringLiteral("s"));
        lock.scaleNumerator = 10;
        lock.control = QStringLiteral("SEtimerTorBuf%1").arg(n);
        for (int m = 1; m <= 2; ++m) {
            const QString event = prefix + QString::fromLatin1(EventKey[m - 1]) + u'.';
            const QString& ev = eventCaption[m - 1];
            // reactionBits is computed once above the loop and shared by all eight inputs; only
            // the offsets vary with n and m.
            const EventPlaces at{InputReactionOffset(n, m), InputNotificationOffset(n, m), InputSmsTextOffset(n, m),
                                 reactionBits};
            AddEventRow(b, event, EventSource::Input, n, m, at, s, g, QStringLiteral("Reakcja wyjść"), ev);
        }
    }
}

void AddSpecialInputsPage(CatalogBuilder& b)
{
    const QString& s = SpecialInputsSection;
    const QString eventCaption[2] = {QStringLiteral("załaczenie"), QStringLiteral("wyłączenie")};
    struct Source {
        int k;
        const char* key;
        const char* caption;
        ReactionEventKind kind;
    };
    // Tamper and blocking each get two events. The reaction boxes depend on the source's
    // ReactionEventKind and name SpecialFunction "bit 0", unlike an input's sensor-function
    // caption.
    for (const Source& source : {Source{TamperSource, "tamper", "Wejście sabotażowe", ReactionEventKind::Tamper},
                                 Source{BlockingSource, "blocking", "Wejscie blokujące", ReactionEventKind::Blocking}}) {
        const QString g = QString::fromUtf8(source.caption);
        const int k = source.k;
        for (int m = 1; m <= 2; ++m) {
            const QString event = QStringLiteral("special_inputs.%1.%2.").arg(QLatin1String(source.key), QLatin1String(EventKey[m - 1]));
            const QString& ev = eventCaption[m - 1];
            const EventPlaces at{SpecialReactionOffset(k, m), SpecialNotificationOffset(k, m),
                                 SpecialSmsTextOffset(k, m), ReactionBits(OfferedReactionBits(source.kind), Bit0Name)};
            AddEventRow(b, event, EventSource::Special, k, m, at, s, g, QStringLiteral("Reakcja wyjść na"), ev);
        }
    }
}

// The notification bits the dialog offers for an output's event: SMS only.
constexpr std::uint8_t OutputNotificationBits = 0x55;

void AddOutputsPage(CatalogBuilder& b)
{
    const QString& s = OutputsSection;
    for (int o = 1; o <= 2; ++o) {
        const QString g = QStringLiteral("Wyjście %1").arg(o);
        const QString prefix = QStringLiteral("outputs.%1.").arg(o);
        // Output 2's flag is output 1's mask shifted left once. The controls follow the bit:
        // ChBFlags_0 and _1 for SMS control, ChBFlags_2 and _3 for timed off.
        b.flag(prefix + QStringLiteral("sms_control"), AT(OptionFlags), static_cast<std::uint8_t>(Output1SmsControl << (o - 1)), s, g,
               QStringLiteral("załącz/wyłącz wyjście %1 SMSsem").arg(o))
            .control = QStringLiteral("ChBFlags_%1").arg(o - 1);
        // Codes take two bytes each, so output 2's code lies two bytes after output 1's.
        b.code(prefix + QStringLiteral("on_code"), AT(OutputOnCode) + 2 * (o - 1), s, g, QStringLiteral("Kod załączenia")).control =
            QStringLiteral("EZalWy%1").arg(o);
        b.code(prefix + QStringLiteral("off_code"), AT(OutputOffCode) + 2 * (o - 1), s, g, QStringLiteral("Kod wyłączenia")).control =
            QStringLiteral("EwylWy%1").arg(o);
        b.flag(prefix + QStringLiteral("timed_off"), AT(OptionFlags), static_cast<std::uint8_t>(Output1TimedOff << (o - 1)), s, g,
               QStringLiteral("Czas wyłączenia wyjścia %1").arg(o))
            .control = QStringLiteral("ChBFlags_%1").arg(o + 1);
        b.number(prefix + QStringLiteral("off_time"), AT(OutputOffTime) + o - 1, s, g, QStringLiteral("Wyłacz wyjście %1 po czasie").arg(o), 1,
                 255, 3, QStringLiteral("s"), QStringLiteral("[s]"))
            .control = QStringLiteral("SEWy_offTimer%1").arg(o);
    }
    const QString g = QStringLiteral("Potwierdzenie reakcji wyjścia");
    const QString eventCaption[2] = {QStringLiteral("załączone"), QStringLiteral("wyłączone")};
    for (int o = 1; o <= 2; ++o) {
        for (int m = 1; m <= 2; ++m) {
            const QString event = QStringLiteral("outputs.%1.%2.").arg(o).arg(QLatin1String(EventKey[m - 1]));
            const QString& ev = eventCaption[m - 1];
            const QString row = QStringLiteral("Wyjście %1").arg(o);
            // Output o's confirmation reuses special source o's notification and text slots, with
            // source Special and number o. Its reaction slot at SpecialReactionOffset(o, m)
            // appears only among the unedited entries.
            SettingEntry& notification = b.bitSet(event + QStringLiteral("notification"), SettingKind::NotificationSet,
                                                  SpecialNotificationOffset(o, m), NotificationBits(OutputNotificationBits),
                                                  s, g, QStringLiteral("Komunikat SMS gdy"));
            SetEvent(notification, EventSource::Special, o, m, EventPart::Notification, ev);
            // The row lets EventTitle produce "Wyjście 1 załączone" rather than the bare event.
            notification.row = row;
            SettingEntry& text = b.text(event + QStringLiteral("sms_text"), SpecialSmsTextOffset(o, m), SmsTextCapacity,
                                        SmsTextTypingLimit, s, g, QStringLiteral("Treść waidomości SMS"));
            SetEvent(text, EventSource::Special, o, m, EventPart::SmsText, ev);
            text.row = row;
        }
    }
}

// Lists the bytes and bits the pages leave alone, so every byte still has a key. The reserved
// bytes and the PIN's extra slots are marked not to go to the module; the rest are.
void AddUnedited(CatalogBuilder& b)
{
    using K = SettingKind;
    const QString record = QStringLiteral("Rekord ustawień");
    b.unedited(QStringLiteral("unedited.byte_13"), K::Bytes, AT(Reserved13), 1, 0xFF, record, QStringLiteral("bajt 13"), false);
    b.unedited(QStringLiteral("unedited.byte_40"), K::Bytes, AT(Reserved40), 1, 0xFF, record, QStringLiteral("bajt 40"), false);
    b.unedited(QStringLiteral("unedited.bytes_85_88"), K::Bytes, AT(Reserved85), int(sizeof(TConfigRecord::Reserved85)), 0xFF, record, QStringLiteral("bajty 85–88"), false);
    // Only bits 6 and 7 of OptionFlags, masked by 0xC0; the lower bits of this byte are flags on
    // the pages.
    b.unedited(QStringLiteral("unedited.byte_12_bits_6_7"), K::Bytes, AT(OptionFlags), 1, 0xC0, record,
               QStringLiteral("bajt 12, bity 6–7"), true);

    b.unedited(QStringLiteral("unedited.sim_pin_slots_5_7"), K::Bytes, AT(SimPin.Slots) + 4, 3, 0xFF, QStringLiteral("podstawowe"),
               QStringLiteral("Pin karty, znaki 5–7"), false);
    // Only bit 7, the one the clip_unknown_actions set leaves out. Unlike the other unedited
    // entries it is marked ownedByPages.
    b.unedited(QStringLiteral("unedited.clip_unknown_bit_7"), K::Bytes, AT(ClipUnknownActions), 1, 0x80, QStringLiteral("Ustawienia clipa"),
               QStringLiteral("Clip od nieznanego numeru, bit 7"), true)
        .ownedByPages = true;

    const QString onOff[2] = {QStringLiteral("załączenie"), QStringLiteral("wyłączenie")};
    for (int m = 1; m <= 2; ++m) {
        const QString ev = QString::fromLatin1(EventKey[m - 1]);
        SettingEntry& tamper = b.unedited(QStringLiteral("unedited.tamper.%1.reaction_bit_0").arg(ev), K::Bytes,
                                          SpecialReactionOffset(TamperSource, m), 1, 0x01,
                                          QStringLiteral("Wejście sabotażowe"),
                                          QStringLiteral("Reakcja wyjść na ") + onOff[m - 1] + QStringLiteral(", bit 0"), true);
        tamper.eventOf = SettingEvent{EventSource::Special, TamperSource, m, EventPart::Reaction};
        const std::uint8_t blockingMask = m == 1 ? 0x07 : 0x06;  // bit 0 of "off" is the exit-time function
        // The key reads reaction_bits_0_2 for "on" and reaction_bits_1_2 for "off", matching the
        // mask chosen above.
        SettingEntry& blocking = b.unedited(
            QStringLiteral("unedited.blocking.%1.reaction_bits_%2_2").arg(ev).arg(m == 1 ? 0 : 1), K::Bytes,
            SpecialReactionOffset(BlockingSource, m), 1, blockingMask, QStringLiteral("Wejscie blokujące"),
            QStringLiteral("Reakcja wyjść na ") + onOff[m - 1] + (m == 1 ? QStringLiteral(", bity 0–2") : QStringLiteral(", bity 1–2")),
            true);
        blocking.eventOf = SettingEvent{EventSource::Special, BlockingSource, m, EventPart::Reaction};
    }

    // For each output's events, the reaction keeps the whole byte with all eight bits named. The
    // clip entry takes ~0x55 = 0xAA, the bits the SMS-only page entry leaves, so the two entries
    // cover the byte together.
    for (int o = 1; o <= 2; ++o) {
        for (int m = 1; m <= 2; ++m) {
            const QString prefix = QStringLiteral("unedited.outputs.%1.%2.").arg(o).arg(QLatin1String(EventKey[m - 1]));
            const QString g = QStringLiteral("Wyjście %1").arg(o);
            SettingEntry& reaction = b.unedited(prefix + QStringLiteral("reaction"), K::ReactionSet,
                                                SpecialReactionOffset(o, m), 1, 0xFF, g,
                                                QStringLiteral("Reakcja na ") + onOff[m - 1], true);
            reaction.bits = ReactionBits(0xFF, Bit0Name);
            reaction.eventOf = SettingEvent{EventSource::Special, o, m, EventPart::Reaction};
            SettingEntry& clip = b.unedited(prefix + QStringLiteral("notification_clip"), K::NotificationSet,
                                            SpecialNotificationOffset(o, m), 1,
                                            static_cast<std::uint8_t>(~OutputNotificationBits), g,
                                            QStringLiteral("Komunikaty CLIP na ") + onOff[m - 1], true);
            clip.bits = NotificationBits(static_cast<std::uint8_t>(~OutputNotificationBits));
            clip.eventOf = SettingEvent{EventSource::Special, o, m, EventPart::Notification};
        }
    }

    // Special sources with no page get all three parts. The text entry's size is capacity plus the
    // length byte, and its capacity is set by hand because unedited leaves it at the default.
    for (int k : {UnusedSource4, UnusedSource6}) {
        const QString g = QStringLiteral("Źródło %1").arg(k);
        for (int m = 1; m <= 2; ++m) {
            const QString prefix = QStringLiteral("unedited.source_%1.%2.").arg(k).arg(QLatin1String(EventKey[m - 1]));
            SettingEntry& reaction = b.unedited(prefix + QStringLiteral("reaction"), K::ReactionSet,
                                                SpecialReactionOffset(k, m), 1, 0xFF, g,
                                                QStringLiteral("Reakcja na ") + onOff[m - 1], true);
            reaction.bits = ReactionBits(0xFF, Bit0Name);
            reaction.eventOf = SettingEvent{EventSource::Special, k, m, EventPart::Reaction};
            SettingEntry& notification = b.unedited(prefix + QStringLiteral("notification"), K::NotificationSet,
                                                    SpecialNotificationOffset(k, m), 1, 0xFF, g,
                                                    QStringLiteral("Komunikaty na ") + onOff[m - 1], true);
            notification.bits = NotificationBits(0xFF);
            notification.eventOf = SettingEvent{EventSource::Special, k, m, EventPart::Notification};
            SettingEntry& text = b.unedited(prefix + QStringLiteral("sms_text"), K::Text, SpecialSmsTextOffset(k, m),
                                            SmsTextCapacity + 1, 0xFF, g,
                                            QStringLiteral("Treść wiadomości SMS na ") + onOff[m - 1], true);
            text.capacity = SmsTextCapacity;
            text.eventOf = SettingEvent{EventSource::Special, k, m, EventPart::SmsText};
            text.ownedByPages = true;
        }
    }
}

// What each setting with an editor does, by its key with the numbers of its
// input, user, output and event taken out ("inputs.3.on.reaction" is
// "inputs.reaction").
QString HelpOf(const QString& key)
{
    struct Help {
        QStringView key;
        QStringView text;
    };
    static constexpr Help help[] = {
        {u"basic.sim_pin", u"PIN karty SIM, który moduł podaje po włączeniu."},
        {u"basic.sms_centre", u"Numer centrum SMS operatora karty SIM w module."},
        {u"basic.sms_confirm_wait", u"Ile sekund moduł czeka na potwierdzenie wysłania SMS-a."},
        {u"basic.sms_send_attempts", u"Ile razy moduł próbuje wysłać SMS-a."},
        {u"basic.periodic_report", u"Moduł co pewien czas przysyła użytkownikowi 1 raport."},
        {u"basic.report_interval", u"Co ile godzin moduł przysyła raport okresowy."},
        {u"basic.forward_unknown_sms", u"SMS, którego moduł nie rozpoznaje, trafia do użytkownika 1."},
        {u"basic.sms_programming", u"Pozwala zmieniać ustawienia modułu SMS-em."},
        {u"basic.sms_access_code", u"Kod, który musi zawierać SMS zmieniający ustawienia modułu."},
        {u"basic.clip_ring_time", u"Jak długo moduł dzwoni do użytkownika, którego powiadamia."},
        {u"basic.clip_reject_time", u"Po ilu sekundach moduł odrzuca połączenie przychodzące."},
        {u"basic.clip_user_actions", u"Co moduł robi, gdy dzwoni do niego użytkownik."},
        {u"basic.clip_unknown_actions", u"Co moduł robi, gdy dzwoni do niego nieznany numer."},
        {u"basic.entry_delay", u"Czas na wejście do obiektu, zanim moduł zareaguje."},
        {u"basic.exit_delay", u"Czas na wyjście z obiektu."},
        {u"basic.acoustic_alarm_time", u"Jak długo trwa alarm akustyczny."},
        {u"basic.exit_time_function", u"Włącza odliczanie czasu na wyjście."},
        {u"users.phone", u"Numer telefonu, na który moduł wysyła SMS-y i dzwoni."},
        {u"users.name", u"Nazwa użytkownika; zostaje w pliku, do modułu nie trafia."},
        {u"users.note", u"Uwagi o użytkowniku; zostają w pliku, do modułu nie trafiają."},
        {u"inputs.reaction_time", u"Jak długo wejście musi się zmieniać, zanim moduł zareaguje."},
        {u"inputs.lock_time", u"Na jak długo wejście jest blokowane po reakcji."},
        {u"reaction", u"Co robią wyjścia i alarmy po tym zdarzeniu."},
        {u"notification", u"Kto dostaje SMS-a albo połączenie po tym zdarzeniu."},
        {u"sms_text", u"Treść SMS-a, który moduł wysyła po tym zdarzeniu."},
        {u"outputs.sms_control", u"Pozwala załączać i wyłączać wyjście SMS-em."},
        {u"outputs.on_code", u"Kod w SMS-ie, który załącza wyjście."},
        {u"outputs.off_code", u"Kod w SMS-ie, który wyłącza wyjście."},
        {u"outputs.timed_off", u"Wyjście wyłącza się samo po ustawionym czasie."},
        {u"outputs.off_time", u"Po ilu sekundach wyjście wyłącza się samo."},
    };
    // An event's part is named alike wherever the event is.
    const QStringView last = QStringView(key).mid(key.lastIndexOf(u'.') + 1);
    QString general;
    // Every event key has at least three dots, so more than two dots separates an event's part
    // from a key of another kind that ends alike.
    if ((last == u"reaction" || last == u"notification" || last == u"sms_text") && key.count(u'.') > 2) {
        general = last.toString();
    } else {
        general.reserve(key.size());
        for (const QStringView part : QStringView(key).tokenize(u'.')) {
            if (std::all_of(part.begin(), part.end(), [](QChar c) { return c.isDigit(); }))
                continue;
            if (!general.isEmpty())
                general += u'.';
            general += part;
        }
    }
    for (const Help& h : help)
        if (h.key == general)
            return QString::fromRawData(h.text.data(), h.text.size());  // a literal: nothing copied
    return {};
}

// Help is filled before AddUnedited, so unedited entries keep an empty help; the hasEditor test
// also skips any such entry already added.
QList<SettingEntry> BuildCatalog()
{
    CatalogBuilder b;
    AddBasicPage(b);
    AddPhonesPage(b);
    AddInputsPage(b);
    AddSpecialInputsPage(b);
    AddOutputsPage(b);
    for (SettingEntry& e : b.entries)
        if (e.hasEditor)
            e.help = HelpOf(e.key);
    AddUnedited(b);
    return b.entries;
}

// Reading a counted string at any offset of either record.
struct CountedView {
    int capacity;
    const std::uint8_t* bytes;  // the length byte, then the slots

    int length() const { return std::min<int>(bytes[0], capacity); }
    // The characters an edit shows: up to the length, and up to a zero byte,
    // which ends a text in an edit as in the module.
    QByteArray value() const
    {
        const QByteArray all(reinterpret_cast<const char*>(bytes + 1), length());
        const qsizetype nul = all.indexOf('\0');
        return nul < 0 ? all : all.left(nul);
    }
};

CountedView CountedAt(const SettingEntry& e, const SettingsPair& pair)
{
    // The record named by the entry, at the entry's offset: the length byte of a counted text.
    return CountedView{e.capacity, RecordBytesOf(pair, e.where.record) + e.where.offset};
}

// A Bytes entry counts only when it is a single byte; bytes_85_88 and the PIN's slots 5 to 7 go
// through SettingBytes instead.
bool HoldsOneByteNumber(const SettingEntry& e)
{
    switch (e.kind) {
    case SettingKind::Number:
    case SettingKind::Flag:
    case SettingKind::ExitTimeFlag:
    case SettingKind::ReactionSet:
    case SettingKind::NotificationSet:
    case SettingKind::ActionSet:
        return true;
    case SettingKind::Bytes:
        return e.where.size == 1;
    case SettingKind::Text:
    case SettingKind::Code:
        return false;
    }
    return false;
}

bool IsFlag(const SettingEntry& e)
{
    return e.kind == SettingKind::Flag || e.kind == SettingKind::ExitTimeFlag;
}

}  // namespace

QString UserCaption(int u)
{
    return u"Użytkownik " % QString::number(u);
}

// Index is the bit number, 0 to 6; anything else gives an empty caption.
QString ClipActionCaption(int bit)
{
    static const char* const captions[7] = {
        "Załącz Wy 1",
        "Załącz Wy 2",
        "Wyłacz Wy 1",
        "Wyłacz Wy 2",
        "Zmień stan na Wy 1",
        "Zmień stan na Wy 2",
        "Odeślij raport do użytkownika 1",
    };
    return bit >= 0 && bit < 7 ? QString::fromUtf8(captions[bit]) : QString();
}

const QList<SettingEntry>& SettingsCatalog()
{
    // Built once and kept to the end: a program that ends spends no time
    // taking its strings apart.
    static const QList<SettingEntry>& catalog = *new QList<SettingEntry>(BuildCatalog());
    return catalog;
}

QString EventTitle(const SettingEntry& e)
{
    // Without a row, only the event; without an event, an empty title. Row "Wyjście 1" and event
    // "załączone" give "Wyjście 1 załączone".
    if (e.row.isEmpty() || e.event.isEmpty())
        return e.event;
    return e.row + u' ' + e.event;
}

const SettingEntry* FindSetting(const QString& key)
{
    // Built on the first call. If two entries shared a key, insert would keep the later one; an
    // unknown key gives nullptr.
    static const QHash<QString, const SettingEntry*> byKey = [] {
        QHash<QString, const SettingEntry*> map;
        for (const SettingEntry& e : SettingsCatalog())
            map.insert(e.key, &e);
        return map;
    }();
    return byKey.value(key, nullptr);
}

const QStringList& SettingSections()
{
    // The order the pages come in, with the unedited settings last.
    static const QStringList sections{BasicSection, PhonesSection, InputsSection, SpecialInputsSection, OutputsSection,
                                      UneditedSectionTitle};
    return sections;
}

// A flag reads 0 or 1. A Number reads the whole byte. A bit set or a one-byte Bytes entry reads
// its masked bits: byte 0xFF under mask 0xAA reads 0xAA. Text, code and multi-byte entries give
// -1.
int SettingNumber(const SettingEntry& e, const SettingsPair& pair)
{
    if (!HoldsOneByteNumber(e))
        return -1;
    const std::uint8_t byte = RecordBytesOf(pair, e.where.record)[e.where.offset];
    if (IsFlag(e))
        return (byte & e.where.mask) ? 1 : 0;
    if (e.kind == SettingKind::Number)
        return byte;
    return byte & e.where.mask;
}

// A flag takes only 0 or 1 and changes only its bit. A Number takes 0 to 255 without its minimum
// and maximum; InRange checks those. Other kinds reject any bit outside the mask and replace only
// the masked bits: under mask 0x06, value 0x01 fails, while 0x04 clears 0x02, sets 0x04 and leaves
// the other bits.
bool SetSettingNumber(const SettingEntry& e, SettingsPair& pair, int value)
{
    if (!HoldsOneByteNumber(e))
        return false;
    std::uint8_t& byte = RecordBytesOf(pair, e.where.record)[e.where.offset];
    if (IsFlag(e)) {
        if (value != 0 && value != 1)
            return false;
        byte = static_cast<std::uint8_t>(value ? (byte | e.where.mask) : (byte & ~e.where.mask));
        return true;
    }
    if (value < 0 || value > 255)
        return false;
    if (e.kind == SettingKind::Number) {
        byte = static_cast<std::uint8_t>(value);
        return true;
    }
    if (value & ~e.where.mask)
        return false;
    byte = static_cast<std::uint8_t>((byte & ~e.where.mask) | value);
    return true;
}

// Only a Number has a range; every other kind passes.
bool InRange(const SettingEntry& e, int value)
{
    return e.kind != SettingKind::Number || (value >= e.minimum && value <= e.maximum);
}

QString SettingText(const SettingEntry& e, const SettingsPair& pair)
{
    if (e.kind == SettingKind::Text)
        return FromWin1250(CountedAt(e, pair).value());
    if (e.kind == SettingKind::Code) {
        const std::uint8_t* bytes = RecordBytesOf(pair, e.where.record) + e.where.offset;
        // A code with either byte zero reads as empty; this is also how StoreSettingText writes an
        // empty or incomplete code.
        if (bytes[0] == 0 || bytes[1] == 0)
            return {};
        return FromWin1250(QByteArray(reinterpret_cast<const char*>(bytes), 2));
    }
    return {};
}

// Stores without checking. A code that is not exactly two bytes becomes two zeros. A text is cut
// to capacity, and the slots past its new length keep their old bytes, since reads stop at the
// length.
void StoreSettingText(const SettingEntry& e, SettingsPair& pair, const QString& text)
{
    if (e.kind != SettingKind::Text && e.kind != SettingKind::Code)
        return;
    const QByteArray bytes = ToWin1250(text);
    std::uint8_t* at = RecordBytesOf(pair, e.where.record) + e.where.offset;
    if (e.kind == SettingKind::Code) {
        // A code is two characters; anything else is stored as none.
        const bool complete = bytes.size() == 2;
        at[0] = complete ? static_cast<std::uint8_t>(bytes[0]) : 0;
        at[1] = complete ? static_cast<std::uint8_t>(bytes[1]) : 0;
        return;
    }
    const int length = std::min<int>(int(bytes.size()), e.capacity);
    at[0] = static_cast<std::uint8_t>(length);
    std::copy(bytes.begin(), bytes.begin() + length, at + 1);
}

// Checks run in order, and the record changes only when all pass. A character Windows-1250 cannot
// hold comes back different and fails first. An empty code is accepted and stored as two zeros.
// Windows-1250 is single-byte, so the length test counts characters.
TextProblem SetSettingText(const SettingEntry& e, SettingsPair& pair, const QString& text)
{
    if (e.kind != SettingKind::Text && e.kind != SettingKind::Code)
        return TextProblem::NotText;
    // Every character must come back from Windows-1250 as it went in.
    const QByteArray bytes = ToWin1250(text);
    if (FromWin1250(bytes) != text)
        return TextProblem::NotWindows1250;
    if (e.kind == SettingKind::Code && !bytes.isEmpty() && bytes.size() != 2)
        return TextProblem::NotTwoCharacters;
    if (e.kind == SettingKind::Text && bytes.size() > e.capacity)
        return TextProblem::TooLong;
    StoreSettingText(e, pair, text);
    return TextProblem::None;
}

// where.size bytes from the entry's place, each masked: under the blocking "off" mask 0x06, byte
// 0xFF reads as 0x06.
QByteArray SettingBytes(const SettingEntry& e, const SettingsPair& pair)
{
    QByteArray bytes(reinterpret_cast<const char*>(RecordBytesOf(pair, e.where.record) + e.where.offset), e.where.size);
    if (e.where.mask != 0xFF)
        for (char& c : bytes)
            c = static_cast<char>(static_cast<std::uint8_t>(c) & e.where.mask);
    return bytes;
}

// Texts compare as shown, so bytes past the length or a zero byte do not count. Codes compare
// through SettingText, so any code with a zero byte equals empty. One-byte kinds compare through
// SettingNumber, and the rest as masked bytes.
bool SameSettingValue(const SettingEntry& e, const SettingsPair& a, const SettingsPair& b)
{
    switch (e.kind) {
    case SettingKind::Text:
        return CountedAt(e, a).value() == CountedAt(e, b).value();
    case SettingKind::Code:
        return SettingText(e, a) == SettingText(e, b);
    default:
        if (HoldsOneByteNumber(e))
            return SettingNumber(e, a) == SettingNumber(e, b);
        return SettingBytes(e, a) == SettingBytes(e, b);
    }
}
