#pragma once

#include "SettingsPair.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>

// Every setting of a module as data: where it lives, what kind of value it
// is, where the window shows it and under which caption. The window, the
// description, the comparison and the command line all read it from here.
//
// Keys are stable and made of lower-case words joined by dots:
//   basic.<name>                          the page "Podstawowe"
//   users.<u>.phone | name | note         the page "numery telefonów", u = 1..4
//   inputs.<n>.reaction_time | lock_time  the page "Wejścia", n = 1..8
//   inputs.<n>.<on|off>.reaction | notification | sms_text
//   special_inputs.<tamper|blocking>.<on|off>.reaction | notification | sms_text
//   outputs.<o>.sms_control | on_code | off_code | timed_off | off_time, o = 1..2
//   outputs.<o>.<on|off>.notification | sms_text
//   unedited.<name>                       bytes and bits that no control edits
// "on" is the reaction index 1 (switching on), "off" the reaction index 2.

enum class SettingKind {
    Number,           // one unsigned byte: range, unit, scale
    Text,             // counted string: capacity and typing limit
    Code,             // two characters, or none (stored as 0, 0)
    Flag,             // one bit ("tak" / "nie")
    ExitTimeFlag,     // bit 0 of byte 82, switched on the basic page
    ReactionSet,      // TReactionSet: the bits the reaction dialog offers
    NotificationSet,  // TNotificationSet: the bits the notification dialog offers
    ActionSet,        // CLIP action set: one named check box per bit
    Bytes,            // raw bytes or bits without a control
};

// The keys a text field lets a user type (its key filter, SettingRules.h).
enum class TypedKeys {
    Any,
    Digits,       // "0".."9" only
    PhoneNumber,  // digits and one "+" or "-" typed as the first or second character
};

// How many characters a text field must have when the focus leaves it, if it
// is not empty (SettingRules.h).
enum class LeaveCheck {
    None,
    FourCharacters,  // the SIM PIN and the SMS access code
    TwoCharacters,   // an output's control code
};

// Where a setting lives. An entry owns `size` bytes from `offset`; an entry of
// one byte may own only some of its bits (`mask`). A counted string owns its
// length byte and its character slots, the slots beyond the length included.
struct SettingLocation {
    SettingRecord record = SettingRecord::Config;
    int offset = 0;
    int size = 1;
    std::uint8_t mask = 0xFF;
};

// One bit of a flag byte or of a bit set, with the caption of its check box.
struct NamedBit {
    std::uint8_t mask;
    QString name;
};

// The event an event setting belongs to: input n = 1..8 or special source
// k = 1..6 (EventSets.h), reaction index m = 1 (on) or 2 (off).
enum class EventSource {
    None,
    Input,
    Special,
};
enum class EventPart {
    None,
    Reaction,
    Notification,
    SmsText,
};

struct SettingEvent {
    EventSource source = EventSource::None;
    int number = 0;
    int reaction = 0;
    EventPart part = EventPart::None;
};

struct SettingEntry {
    QString key;
    SettingKind kind = SettingKind::Bytes;
    SettingLocation where;

    // As the window shows it: the tab's caption; the group box's caption (or,
    // on pages of rows, the row's label such as "Wejscie 3" or "Użytkownik 2");
    // the label of a row inside a group box ("Wyjście 1" in "Potwierdzenie
    // reakcji wyjścia"), else empty; for event settings the caption of the
    // event's button ("na załączenie", "załaczenie", "załączone"), else empty;
    // and the setting's own caption or column heading.
    QString section;
    QString group;
    QString row;
    QString event;
    QString caption;
    // Where the caption only begins a sentence that a box beside it ends (the
    // check box "Przyślij raport co" before the box of hours), the caption
    // that names the setting on a row of its own, as a printed list shows
    // it; else empty.
    QString rowCaption;

    // The name of the window's control that edits it ("SEtimerPod3", "EPin",
    // the button "BB_ConfigNumerWe3Re1" that opens a set's dialog); for a
    // CLIP action set the prefix of its boxes' names, box i being the prefix
    // followed by i. A hidden control that only carries the value through
    // load and store is named too; empty where there is none.
    QString control;

    // An entry without an editor still has the kind that reads it best (a
    // hidden SMS text is Text, an output's reaction byte a ReactionSet).
    bool hasEditor = true;  // false: no control edits it (listed last)
    // The pages own it: a save writes what the window holds of it, and a
    // store into a record of the caller's (SettingsModel::storeConfigInto)
    // writes it. Every setting with an editor, and two kinds without one
    // that the pages have always carried: the SMS texts of the special
    // sources 4 and 6, and bit 7 of the unknown number's CLIP actions.
    bool ownedByPages = true;
    bool toModule = true;  // false: the module image does not carry it

    // Number: the editor's range and typed characters, the unit as a person
    // says it ("s", "h", empty for a count or no unit), the value's scale
    // (shown value = byte * scaleNumerator / scaleDenominator) and the unit
    // label the window shows beside the box ("[s]", "[h]", empty for none).
    int minimum = 0;
    int maximum = 255;
    int maxChars = 3;
    QString unit;
    int scaleNumerator = 1;
    int scaleDenominator = 1;
    QString unitLabel;

    // Text: the capacity of the counted string and how many characters the
    // editor lets a user type (0: no limit). Code: capacity and limit are 2.
    int capacity = 0;
    int typingLimit = 0;
    // Text: the typing limit holds for every value written, not only for one
    // typed (a user's number longer than the page allows does not fit its
    // place in the module and would be cut there).
    bool typingLimitBinds = false;
    // Text, Code: the keys its field lets through and the check when the
    // field is left; a value from outside the window is held to them too.
    TypedKeys typedKeys = TypedKeys::Any;
    LeaveCheck leaveCheck = LeaveCheck::None;

    // Flag, ExitTimeFlag: the one bit in where.mask. Sets: the named bits the
    // editor offers, in the order the window shows them; where.mask is their union.
    QList<NamedBit> bits;

    SettingEvent eventOf;

    // What the setting does, in one plain sentence: the tooltip of its
    // control. Empty for settings without an editor.
    QString help;
};

// All entries: first those with an editor, in the window's order (pages in tab
// order, controls in focus order), then those without one.
const QList<SettingEntry>& SettingsCatalog();

// The event's name as a person reads it: the row's label and the event's
// caption ("Wyjście 1 załączone", "na załączenie"); empty for other settings.
QString EventTitle(const SettingEntry& entry);

// The entry of a key, or nullptr.
const SettingEntry* FindSetting(const QString& key);

// The tab captions in the window's order, then the title of the section of
// settings without an editor.
const QStringList& SettingSections();
extern const QString UneditedSectionTitle;

// The title of user u = 1..4 on the phone numbers page, "Użytkownik 2"; a
// user without a name is called so wherever the settings are described.
QString UserCaption(int u);

// The caption of the CLIP action box with index 0..6 of either group of the
// basic page ("Załącz Wy 1" .. "Odeślij raport do użytkownika 1"); empty otherwise.
QString ClipActionCaption(int bit);

// ---- Reading and writing one setting of a pair ----

// Number: the byte. Flag, ExitTimeFlag: 0 or 1. Sets and Bytes of one byte:
// the byte's bits under where.mask. -1 for Text, Code and Bytes of more than one byte.
int SettingNumber(const SettingEntry& entry, const SettingsPair& pair);

// Writes a number as SettingNumber reads it; the bits outside where.mask stay.
// False (and nothing written) when the kind holds no number or the value does
// not fit: outside 0..255 for a Number, not 0 or 1 for a flag, a bit outside
// where.mask for a set. The editor's range is not enforced here: see InRange.
bool SetSettingNumber(const SettingEntry& entry, SettingsPair& pair, int value);

// Whether a number lies in the editor's range (Number entries; true otherwise).
bool InRange(const SettingEntry& entry, int value);

// Text: the characters as an edit shows them (up to the length, and up to a
// zero byte). Code: the two characters, or empty when either byte is 0.
// Empty for other kinds.
QString SettingText(const SettingEntry& entry, const SettingsPair& pair);

enum class TextProblem {
    None,
    NotText,           // the entry holds no text
    TooLong,           // more characters than the capacity
    NotWindows1250,    // a character Windows-1250 cannot hold
    NotTwoCharacters,  // a code of other than none or two characters
};

// Writes a field's text as the window's store does, whatever it holds: cut to
// the capacity, a character Windows-1250 lacks as "?", a code of other than
// two characters as none (0, 0). The length byte and slots 1..length are
// written; the slots beyond keep what they held.
void StoreSettingText(const SettingEntry& entry, SettingsPair& pair, const QString& text);

// Writes a text as the window's store does, checked first: the length byte and slots
// 1..length; the slots beyond keep what they held. A code of two characters
// goes into its two bytes, an empty one is stored as 0, 0. Nothing is written
// when there is a problem. The typing limit is not enforced here.
TextProblem SetSettingText(const SettingEntry& entry, SettingsPair& pair, const QString& text);

// The bytes the entry owns, each under where.mask.
QByteArray SettingBytes(const SettingEntry& entry, const SettingsPair& pair);

// Whether the setting holds the same value in both pairs: numbers and bits by
// value, texts by the bytes SettingText shows (slots beyond the length, and
// anything after a zero byte, do not count), Bytes byte for byte.
bool SameSettingValue(const SettingEntry& entry, const SettingsPair& a, const SettingsPair& b);
