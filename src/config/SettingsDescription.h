#pragma once

#include "SettingsCatalog.h"

#include <QList>
#include <QString>

// A pair of settings described as an installer reads it: sections and lines in
// Polish with the window's captions. The data comes first; the printed sheet,
// the comparison and the command line lay it out each their own way.

// One setting and its value as text ("1,5 s", "tak", "Załącz wyjście 1",
// "SMS: Jan, Użytkownik 3; CLIP: —", "—" for an empty text). A note keeps its
// line breaks as "\n".
struct DescribedLine {
    QString key;
    QString caption;
    QString value;

    bool isEmpty() const { return key.isEmpty(); }
};

// One event of an input, a special input or an output: what the module does,
// who is told and how, the SMS text. A part the window does not offer for the
// event (the reaction of an output's event) is an empty line.
struct DescribedEvent {
    QString caption;  // "na załączenie", "wyłączenie", "Wyjście 1 załączone"
    DescribedLine reaction;
    DescribedLine notification;
    DescribedLine smsText;
};

// A group box of a page, or a row of a page of rows ("Wejscie 3").
struct DescribedGroup {
    QString caption;
    QList<DescribedLine> lines;    // the settings that belong to no event
    QList<DescribedEvent> events;  // in the window's order, "on" before "off"
};

struct DescribedSection {
    QString caption;  // the tab's caption, or UneditedSectionTitle
    QList<DescribedGroup> groups;
};

struct SettingsDescription {
    QList<DescribedSection> sections;
};

// The description of a pair. Settings without an editor are listed, in a last
// section, only where they differ from the start-up values; that section is
// left out when none does.
SettingsDescription DescribeSettings(const SettingsPair& pair);

// The description of what a module holds once the window has opened the file
// and programmed it: the settings after the pages' load and store (a number
// clamped into its box's range, a code the pages clear). A line whose value
// the pages changed notes the file's own value beside it:
// "10 s (w pliku: 0 s, poza zakresem 10–255 s)".
SettingsDescription DescribeHeldSettings(const SettingsPair& file);

// One setting's value as the description shows it. Notification sets name the
// users of `pair`'s directory.
QString DescribeValue(const SettingEntry& entry, const SettingsPair& pair);

// The description as plain text: a section's caption on a line of its own,
// its groups indented by two blanks, their lines by four ("caption: value"),
// events as a line of their own with their parts indented by six. Lines end
// with "\n".
QString DescriptionText(const SettingsDescription& description);
