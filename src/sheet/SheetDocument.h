#pragma once

#include "ReactionOverview.h"
#include "SettingsDescription.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// The settings sheet as rows to lay out: a heading block, then the users, the
// basic settings, the inputs (one table row per event), the special inputs and
// the outputs, and on a page of its own the reaction overview. Built from the description of the settings, never from the
// window, so that the window, the command line and the tests print the same.

// What the sheet says about itself at its top.
struct SheetHeading {
    QString program;   // the program's name and version
    QDate date;        // the day the sheet is made
    QString fileName;  // the settings file's name, empty when there is none
};

enum class SheetRowKind {
    Title,        // the sheet's title
    Field,        // a caption and a value of the heading block
    NotesLine,    // a caption and ruled lines for the installer's hand-written notes
    Heading,      // a section's heading
    TableHeader,  // the column headings of a table
    GroupRow,     // a group's caption across a table, with its settings that belong to no event
    TableRow,     // one row of a table
    Note,         // a paragraph in small type under a table
};

struct SheetRow {
    SheetRowKind kind = SheetRowKind::TableRow;
    QStringList cells;
    // Table rows and headers: each cell's share of the table's width, in
    // hundredths; they add up to 100. A group row spans the whole width.
    QList<int> columns;
    // The next row goes on the same page as this one.
    bool keepWithNext = false;
    // A table row: the index of its table's header, repeated on top of a page
    // that the table continues on; -1 for none.
    int header = -1;
    // The row starts a new page.
    bool newPage = false;
    // A table row or header in small type whose cells are never broken into
    // lines: the columns are as wide as their longest line.
    bool compact = false;
    // The cells filled grey, by index; a cell without an entry is not.
    QList<bool> shaded;
};

struct SheetDocument {
    QString title;   // also the title of a PDF
    QString footer;  // the left half of every page's foot line
    QList<SheetRow> rows;
};

// The sheet's title.
extern const QString SheetTitle;

// "Varnel" and the version of this build.
QString ProgramNameAndVersion();

// A heading for today, with the name of the file (its path may be given; only
// the name is shown) or none.
SheetHeading TodaysSheetHeading(const QString& settingsFile = {});

// The reaction overview's heading on the sheet.
extern const QString OverviewSheetHeading;

// The sheet; an overview with rows gets the last page.
SheetDocument BuildSheet(const SettingsDescription& description, const SheetHeading& heading,
                         const ReactionOverview& overview = {});

// A caption as a sheet shows it beside a value that already carries its unit:
// without the window's scale in brackets (and the full stop before it) and
// without a closing colon ("Czas reakcji  [ x 0,1s]" -> "Czas reakcji").
QString SheetCaption(const QString& caption);
