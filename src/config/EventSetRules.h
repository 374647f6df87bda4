#pragma once

#include "EventSets.h"
#include "SettingsCatalog.h"
#include "SettingsPair.h"

#include <QString>

#include <array>
#include <cstdint>

// The rules of the two event dialogs, without the dialogs: which boxes an
// event's set shows, how the boxes stand when the dialog opens on a byte,
// what a click on one box does to the others, and the byte OK stores. The
// reaction dialog, the notification dialog and the overview of every
// reaction all follow them, so they always agree.
//
// A box stands for one bit of the set's byte; the boxes of a dialog are
// given as masks over that byte.

// The users as the notification dialog names them and offers them.
struct EventUsers {
    std::array<QString, 4> labels;    // the name, or "Użytkownik u" when it is empty
    std::array<bool, 4> hasNumber{};  // a user without a number cannot be told
};

// User u (1..4) as the notification dialog names the user: the name as typed
// (blanks too), or "Użytkownik u" when there is none.
QString UserLabel(int u, const QString& name);

// The users' names and numbers as the settings hold them now.
EventUsers UsersOf(const SettingsPair& settings);

struct EventBoxes {
    std::uint8_t shown = 0;    // the boxes the dialog shows for the event
    std::uint8_t ticked = 0;   // the ticked boxes, hidden ones included
    std::uint8_t enabled = 0;  // the enabled boxes, hidden ones included

    // A click reaches the box: it is shown and enabled.
    bool clickable(std::uint8_t mask) const { return (shown & mask) && (enabled & mask); }
};

// The entry is the reaction or notification set of an event that one of the
// dialogs edits.
bool HasEventDialog(const SettingEntry& entry);

// The whole byte of the event's set, the bits no box shows included.
std::uint8_t EventSetByte(const SettingEntry& entry, const SettingsPair& settings);

// The bits whose boxes the event's dialog shows; 0 for a set no dialog edits.
std::uint8_t ShownBits(const SettingEntry& entry);

// The boxes as the dialog shows them once opened on the byte. A reaction set
// is loaded bit 7 down to bit 0, each tick running the boxes' rules ("Opcje
// nieaktywne" disables the other seven and unticks all of them but the
// special function; a ticked output box disables and unticks its partner). A
// notification set's users without a number have both boxes disabled and
// unticked.
EventBoxes OpenedBoxes(const SettingEntry& entry, std::uint8_t byte, const EventUsers& users);

// The boxes after a click on the box of `mask`, with the rules the click
// runs; unchanged when the click cannot reach the box.
EventBoxes ClickedBoxes(const SettingEntry& entry, const EventBoxes& boxes, std::uint8_t mask);

// The byte OK stores: a reaction set with "Opcje nieaktywne" or nothing
// ticked is 0x80, else the ticked bits, hidden and disabled ones included; a
// notification set is the ticked bits.
std::uint8_t StoredByte(const SettingEntry& entry, const EventBoxes& boxes);

// The byte the dialog stores when it is opened on the byte, the box of
// `mask` is clicked and OK is pressed.
std::uint8_t ByteAfterClick(const SettingEntry& entry, std::uint8_t byte, const EventUsers& users, std::uint8_t mask);
