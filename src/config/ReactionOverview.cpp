/*
 * Builds a table with one row per notification set that has an event dialog, paired with its
 * event's reaction set, and sixteen columns: the eight reaction bits, then an SMS and a CLIP
 * column for each of four users. Every cell is read through OpenedBoxes, so offered, ticked and
 * clickable match what the dialog shows. ClickCell turns a click into the byte ByteAfterClick
 * gives for the current settings. CellDescription and OverviewText only render an overview already
 * built and read no settings, so they show the state as it was when BuildReactionOverview ran.
 */
#include "ReactionOverview.h"

namespace {

// The columns of what the module does, in the order an installer reads them.
constexpr std::uint8_t ReactionColumns[] = {Inactive, Output1On, Output1Off, Output2On,
                                            Output2Off, AcousticAlarm, LightAlarm, SpecialFunction};

// A caption on two lines, broken at the blank nearest its middle.
QStringList TwoLines(const QString& caption)
{
    // The loop keeps the blank closest to half the length, and only a strictly closer blank
    // replaces it, so the earlier one wins a tie. For "Załącz wyjście 1" (16 characters, middle 8)
    // the blanks at 6 and 14 are 2 and 6 away, giving "Załącz" over "wyjście 1".
    const qsizetype middle = caption.size() / 2;
    qsizetype best = -1;
    for (qsizetype i = 0; i < caption.size(); ++i)
        if (caption.at(i) == u' ' && (best < 0 || qAbs(i - middle) < qAbs(best - middle)))
            best = i;
    // A caption with no blank stays on one line, and so does an empty caption.
    if (best < 0)
        return {caption};
    return {caption.left(best), caption.mid(best + 1)};
}

QString CaptionOf(const SettingEntry& entry, std::uint8_t mask)
{
    // Only an exact mask match names the bit; otherwise the caption is empty.
    for (const NamedBit& bit : entry.bits)
        if (bit.mask == mask)
            return bit.name;
    return {};
}

// The reaction set of the event of a notification set.
const SettingEntry* ReactionOf(const SettingEntry& notification)
{
    const SettingEvent& e = notification.eventOf;
    const SettingEntry* found = nullptr;
    // Scans the whole catalog. A match with an editor replaces any earlier match, so the last
    // match with an editor wins, and the first match stands only when none has one. The result is
    // null when the event has no reaction set.
    for (const SettingEntry& entry : SettingsCatalog()) {
        const SettingEvent& r = entry.eventOf;
        if (entry.kind == SettingKind::ReactionSet && r.part == EventPart::Reaction && r.source == e.source
            && r.number == e.number && r.reaction == e.reaction && (!found || entry.hasEditor))
            found = &entry;
    }
    return found;
}

QList<OverviewColumn> Columns(const EventUsers& users)
{
    QList<OverviewColumn> columns;
    // Every bit is offered to an input's event and named there.
    const SettingEntry& input = *FindSetting(QStringLiteral("inputs.1.on.reaction"));
    // All reaction captions come from that one entry, in ReactionColumns order. A mask it does not
    // name gets an empty caption and one empty heading line.
    for (std::uint8_t mask : ReactionColumns) {
        const QString caption = CaptionOf(input, mask);
        columns << OverviewColumn{OverviewPart::Reaction, mask, 0, caption, TwoLines(caption)};
    }
    // The notification columns run user 1 SMS, user 1 CLIP, user 2 SMS and so on. Labels are
    // indexed from 0, users from 1.
    for (int u = 1; u <= 4; ++u) {
        const QString& label = users.labels[u - 1];
        columns << OverviewColumn{OverviewPart::Notification, SmsBit(u), u, label + QStringLiteral(" SMS"), {label, QStringLiteral("SMS")}};
        columns << OverviewColumn{OverviewPart::Notification, ClipBit(u), u, label + QStringLiteral(" CLIP"), {label, QStringLiteral("CLIP")}};
    }
    return columns;
}

OverviewCell CellOf(const EventBoxes& boxes, std::uint8_t mask)
{
    OverviewCell cell;
    // A box the dialog does not show is never reported ticked, whatever the stored byte holds, so
    // a hidden bit cannot appear as a tick.
    cell.offered = boxes.shown & mask;
    cell.ticked = cell.offered && (boxes.ticked & mask);
    cell.enabled = boxes.clickable(mask);
    return cell;
}

}  // namespace

const QString QuietEventNote = QStringLiteral("Brak reakcji i nikt nie jest powiadamiany");

ReactionOverview BuildReactionOverview(const SettingsPair& settings)
{
    // The users are read once, then used for both the headings and every OpenedBoxes call, so the
    // columns and the offered boxes agree.
    const EventUsers users = UsersOf(settings);
    ReactionOverview overview;
    overview.columns = Columns(users);
    for (const SettingEntry& entry : SettingsCatalog()) {
        // Rows are driven by notification sets only. A reaction set reaches a row only through
        // ReactionOf.
        if (entry.eventOf.part != EventPart::Notification || !HasEventDialog(entry))
            continue;
        OverviewRow row;
        row.notification = &entry;
        row.reaction = ReactionOf(entry);
        // The title uses the entry's row name, or its group when the row name is empty.
        row.title = (entry.row.isEmpty() ? entry.group : entry.row) + QStringLiteral(", ") + entry.event;
        EventBoxes reaction;
        bool reacts = false;
        // Without a reaction set, the reaction cells are read from a default EventBoxes and the
        // row cannot count as reacting.
        if (row.reaction) {
            reaction = OpenedBoxes(*row.reaction, EventSetByte(*row.reaction, settings), users);
            // The event reacts only when its reaction set has a dialog and the byte that dialog
            // would store differs from Inactive.
            reacts = HasEventDialog(*row.reaction) && StoredByte(*row.reaction, reaction) != Inactive;
        }
        const EventBoxes told = OpenedBoxes(entry, EventSetByte(entry, settings), users);
        for (const OverviewColumn& column : overview.columns)
            row.cells << CellOf(column.part == OverviewPart::Reaction ? reaction : told, column.mask);
        // A row is quiet only when both hold: no reaction, and a notification byte of zero as the
        // dialog would store it.
        row.quiet = !reacts && StoredByte(entry, told) == 0;
        overview.rows << row;
    }
    return overview;
}

QString CellDescription(const ReactionOverview& overview, int row, int column)
{
    const OverviewRow& r = overview.rows.at(row);
    const OverviewCell& cell = r.cells.at(column);
    // "niedostępne" is added only to an offered box that a click cannot reach, so a box that is
    // not offered is never also called unavailable.
    QString state = !cell.offered ? QStringLiteral("nie dotyczy")
                    : cell.ticked ? QStringLiteral("zaznaczone")
                                  : QStringLiteral("niezaznaczone");
    if (cell.offered && !cell.enabled)
        state += QStringLiteral(", niedostępne");
    return r.title + QStringLiteral(": ") + overview.columns.at(column).caption + QStringLiteral(", ") + state;
}

OverviewEdit ClickCell(const ReactionOverview& overview, int row, int column, const SettingsPair& settings)
{
    // Out-of-range indices return an edit with no entry, the same answer as a click that reaches
    // no box.
    if (row < 0 || row >= overview.rows.size() || column < 0 || column >= overview.columns.size())
        return {};
    const OverviewRow& r = overview.rows.at(row);
    const OverviewColumn& c = overview.columns.at(column);
    const SettingEntry* entry = c.part == OverviewPart::Reaction ? r.reaction : r.notification;
    // The offered and enabled test reads the overview's cells, but the byte below is read from the
    // settings now. The overview must have been built from these same settings for the edit to
    // match the cell shown.
    if (!entry || !r.cells.at(column).enabled || !r.cells.at(column).offered)
        return {};
    // ByteAfterClick starts from the set's current byte, so the edit carries the set's whole new
    // byte.
    return {entry, ByteAfterClick(*entry, EventSetByte(*entry, settings), UsersOf(settings), c.mask)};
}

QString OverviewText(const ReactionOverview& overview)
{
    qsizetype titleWidth = 0;
    for (const OverviewRow& row : overview.rows)
        titleWidth = std::max(titleWidth, row.title.size());
    QList<qsizetype> widths;
    qsizetype headingLines = 0;
    for (const OverviewColumn& column : overview.columns) {
        // Each column is at least one character wide, so an empty heading still leaves room for a
        // mark.
        qsizetype width = 1;
        for (const QString& line : column.heading)
            width = std::max(width, line.size());
        widths << width;
        headingLines = std::max(headingLines, column.heading.size());
    }
    const auto centred = [](const QString& text, qsizetype width) {
        // The odd spare blank goes to the right: "x" in a width of 4 gets one blank before it and
        // two after.
        const qsizetype left = (width - text.size()) / 2;
        return QString(left, u' ') + text + QString(width - text.size() - left, u' ');
    };
    // The reaction's columns and who is told are parted by a bar.
    const auto separator = [&overview](int column) {
        // Column 0 also gets two blanks, so the first cell sits two characters after the title. "
        // | " appears once, between the last reaction column and the first notification column.
        return column > 0 && overview.columns.at(column).part != overview.columns.at(column - 1).part ? QStringLiteral(" | ")
                                                                                                      : QStringLiteral("  ");
    };
    QStringList lines;
    for (qsizetype l = 0; l < headingLines; ++l) {
        QString line = QString(titleWidth, u' ');
        for (int c = 0; c < overview.columns.size(); ++c) {
            const QStringList& heading = overview.columns.at(c).heading;
            // Headings of fewer lines stand on the lowest ones.
            const qsizetype at = l - (headingLines - heading.size());
            // With two heading lines, a one-line heading gives at = -1 on the first line, which
            // prints blanks, and its only line on the second.
            line += separator(c) + centred(at >= 0 ? heading.at(at) : QString(), widths.at(c));
        }
        lines << line;
    }
    for (const OverviewRow& row : overview.rows) {
        // Titles are padded to the longest title so that every row's cells line up under the
        // headings.
        QString line = row.title + QString(titleWidth - row.title.size(), u' ');
        for (int c = 0; c < overview.columns.size(); ++c) {
            const OverviewCell& cell = row.cells.at(c);
            const QString mark = !cell.offered ? QString() : cell.ticked ? QStringLiteral("x")
                                                                         : QStringLiteral("-");
            line += separator(c) + centred(mark, widths.at(c));
        }
        // The quiet mark follows the last cell, outside any column.
        if (row.quiet)
            line += QStringLiteral("  !");
        lines << line;
    }
    // Trailing blanks left by padding, empty cells or empty headings are trimmed from every line.
    for (QString& line : lines) {
        while (line.endsWith(u' '))
            line.chop(1);
    }
    lines << QString();
    // The legend follows a blank line. Its note is QuietEventNote lowercased, so the window and
    // the text say the same thing.
    lines << QStringLiteral("x zaznaczone, - niezaznaczone, puste: nie dotyczy zdarzenia; ! ") + QuietEventNote.toLower();
    return lines.join(u'\n') + u'\n';
}
