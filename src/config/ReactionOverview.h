#pragma once

#include "EventSetRules.h"
#include "SettingsCatalog.h"
#include "SettingsPair.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

// Every reaction at a glance: one row per event that has a dialog, one
// column per box of the two dialogs (what the module does, then who is told
// by SMS and CLIP). Each cell shows the box as the event's dialog shows it
// and a click on it does what the same click in the dialog followed by OK
// does. The overview window, the settings sheet and varnel-cli all read the
// table from here.

enum class OverviewPart {
    Reaction,
    Notification,
};

struct OverviewColumn {
    OverviewPart part = OverviewPart::Reaction;
    std::uint8_t mask = 0;  // the box's bit in the event's set
    int user = 0;           // notification columns: the user 1..4
    QString caption;        // the box's caption ("Załącz wyjście 1", "Jan SMS")
    QStringList heading;    // the column's heading, in lines
};

struct OverviewCell {
    bool offered = false;  // the event's dialog shows the box
    bool ticked = false;
    bool enabled = false;  // a click reaches it
};

struct OverviewRow {
    const SettingEntry* reaction = nullptr;      // the event's reaction set
    const SettingEntry* notification = nullptr;  // the event's notification set
    QString title;                               // "Wejscie 3, na załączenie"
    QList<OverviewCell> cells;                   // one per column
    // The event makes the module do nothing and tells no one.
    bool quiet = false;
};

struct ReactionOverview {
    QList<OverviewColumn> columns;
    QList<OverviewRow> rows;
};

// The overview of the settings, the users named and offered as the
// notification dialog names and offers them.
ReactionOverview BuildReactionOverview(const SettingsPair& settings);

// What a quiet row says of itself.
extern const QString QuietEventNote;

// The cell as a person reads it aloud: "Wejscie 3, na załączenie: Załącz
// wyjście 1, zaznaczone".
QString CellDescription(const ReactionOverview& overview, int row, int column);

// A click on a cell: the set it writes and the byte the set gets. No entry
// when the click reaches no box.
struct OverviewEdit {
    const SettingEntry* entry = nullptr;
    std::uint8_t byte = 0;
};
OverviewEdit ClickCell(const ReactionOverview& overview, int row, int column, const SettingsPair& settings);

// The overview as a text table: ticks as "x", boxes not ticked as "-",
// boxes not offered left empty, quiet events marked with "!".
QString OverviewText(const ReactionOverview& overview);
