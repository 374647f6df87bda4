/*
 * Turns a settings description into the flat list of rows that the layout paginates and paints.
 * BuildSheet sets the document's title and footer, then drives a SheetBuilder over one
 * SheetDocument: the heading block first, then every section with the users sections moved to the
 * front, then the reaction overview on a page of its own when it has rows. SheetBuilder appends
 * rows in order and returns their indices, so that table rows can point back to the header row
 * that repeats on later pages. keepWithNext flags chain headings, headers, group rows and a
 * group's events so the paginator keeps them together.
 */
#include "SheetDocument.h"

#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <numeric>

const QString SheetTitle = QStringLiteral("Karta ustawień modułu GSM");
const QString OverviewSheetHeading = QStringLiteral("Przegląd reakcji");

namespace {

// Shares of the table's width.
const QList<int> CaptionAndValue{45, 55};
// Shares for event, reaction, notification and SMS text, or without a reaction column the other
// three wider; each list adds up to 100.
const QList<int> EventColumnsWithReaction{16, 30, 28, 26};
const QList<int> EventColumnsWithoutReaction{22, 40, 38};
// The group caption's share in a matrix; the remaining 86 are divided by the weights in matrix().
constexpr int MatrixFirstColumn = 14;
// The overview's box columns; the event's column takes the rest.
constexpr int OverviewBoxColumn = 4;

// Upper-cases only the first character; an empty text comes back unchanged.
QString WithCapital(QString text)
{
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

// "SMS: Jan; CLIP: —" as two lines in a narrow column.
QString OnLinesOfTheirOwn(QString notification)
{
    // Only the exact "; CLIP: " separator is broken; the layout later turns the newline into a
    // line break, and a compact row measures each line on its own.
    return notification.replace(QStringLiteral("; CLIP: "), QStringLiteral("\nCLIP: "));
}

// The label of a setting's row: the caption that names it on its own.
QString RowCaption(const DescribedLine& line)
{
    // When FindSetting gives no entry, or the entry has no row caption, the line's own caption is
    // used; either way SheetCaption trims it.
    const SettingEntry* e = FindSetting(line.key);
    return SheetCaption(e && !e->rowCaption.isEmpty() ? e->rowCaption : line.caption);
}

bool IsUsersSection(const DescribedSection& section)
{
    // Only the first line found decides, as the loop returns at once: the section counts as users
    // when that line's key starts with "users.", and a section without any lines does not.
    for (const DescribedGroup& group : section.groups)
        for (const DescribedLine& line : group.lines)
            return line.key.startsWith(QLatin1String("users."));
    return false;
}

// Groups of lines that all carry the same captions (the users) read best as a
// table with a row per group and a column per caption.
bool IsMatrix(const DescribedSection& section)
{
    // One group alone is never a matrix. Every group must have no events, at least one line, and
    // the same captions in the same order as the first, which lets matrix() index each group's
    // lines by the first group's columns.
    if (section.groups.size() < 2)
        return false;
    auto captions = [](const DescribedGroup& g) {
        QStringList list;
        for (const DescribedLine& line : g.lines)
            list << line.caption;
        return list;
    };
    const QStringList first = captions(section.groups.first());
    return std::all_of(section.groups.begin(), section.groups.end(), [&](const DescribedGroup& g) {
        return g.events.isEmpty() && !g.lines.isEmpty() && captions(g) == first;
    });
}

SheetRow MakeRow(SheetRowKind kind, const QStringList& cells, const QList<int>& columns = {})
{
    SheetRow row;
    row.kind = kind;
    row.cells = cells;
    row.columns = columns;
    return row;
}

class SheetBuilder {
public:
    // The builder keeps a reference to the document, which must outlive it; every row is appended
    // at the end.
    explicit SheetBuilder(SheetDocument& sheet) : m_sheet(sheet) {}

    void heading(const SheetHeading& h)
    {
        add(MakeRow(SheetRowKind::Title, {SheetTitle}));
        add(MakeRow(SheetRowKind::Field, {QStringLiteral("Program"), h.program}));
        // The date always reads as day.month.year, whatever the system locale.
        add(MakeRow(SheetRowKind::Field, {QStringLiteral("Data"), QLocale(QLocale::Polish).toString(h.date, QStringLiteral("dd.MM.yyyy"))}));
        if (!h.fileName.isEmpty())
            add(MakeRow(SheetRowKind::Field, {QStringLiteral("Plik"), h.fileName}));
        add(MakeRow(SheetRowKind::NotesLine, {QStringLiteral("Uwagi instalatora")}));
    }

    void section(const DescribedSection& s)
    {
        // The heading keeps with its first table row, so it never ends a page alone.
        SheetRow title = MakeRow(SheetRowKind::Heading, {WithCapital(s.caption)});
        title.keepWithNext = true;
        add(title);
        if (IsMatrix(s)) {
            matrix(s);
            return;
        }
        // Runs of groups of one kind make one table: groups with events an
        // event table, groups of lines only a table of captions and values.
        for (qsizetype i = 0; i < s.groups.size();) {
            const bool events = !s.groups[i].events.isEmpty();
            qsizetype end = i;
            while (end < s.groups.size() && !s.groups[end].events.isEmpty() == events)
                ++end;
            const QList<DescribedGroup> run = s.groups.mid(i, end - i);
            if (events)
                eventTable(run);
            else
                valueTable(run);
            i = end;
        }
    }

private:
    // The index returned is what table rows store as `header` to find their table's header.
    int add(const SheetRow& row)
    {
        m_sheet.rows.append(row);
        return int(m_sheet.rows.size() - 1);
    }

    // A row of a table; a header or group row before it keeps it company.
    void tableRow(const QStringList& cells, const QList<int>& columns, int header, bool keepWithNext = false)
    {
        SheetRow row = MakeRow(SheetRowKind::TableRow, cells, columns);
        row.header = header;
        row.keepWithNext = keepWithNext;
        add(row);
    }

    // A header always keeps with the first row under it, so it never ends a page.
    int tableHeader(const QStringList& cells, const QList<int>& columns)
    {
        SheetRow row = MakeRow(SheetRowKind::TableHeader, cells, columns);
        row.keepWithNext = true;
        return add(row);
    }

    // A group row keeps with the row after it. In an event table it also carries the header, so
    // the layout treats it as part of that table.
    void groupRow(const QString& caption, const QString& settings, int header)
    {
        SheetRow row = MakeRow(SheetRowKind::GroupRow, {caption, settings});
        row.keepWithNext = true;
        row.header = header;
        add(row);
    }

    void matrix(const DescribedSection& s)
    {
        // Column widths follow the longest value a column holds, within bounds.
        const DescribedGroup& first = s.groups.first();
        // Weights follow the longest text per column, the caption included, clamped to 20..60
        // characters so that no column is tiny or takes the whole width.
        QList<int> weights;
        for (qsizetype c = 0; c < first.lines.size(); ++c) {
            qsizetype longest = SheetCaption(first.lines[c].caption).size();
            for (const DescribedGroup& g : s.groups)
                longest = std::max(longest, g.lines[c].value.size());
            weights << int(std::clamp<qsizetype>(longest, 20, 60));
        }
        const int total = std::accumulate(weights.begin(), weights.end(), 0);
        QList<int> columns{MatrixFirstColumn};
        int left = 100 - MatrixFirstColumn;
        for (qsizetype c = 0; c < weights.size(); ++c) {
            // Shares are truncated and the last column takes what is left, so the sum is always
            // 100: weights 20, 40, 60 (total 120) give 86*20/120 = 14, 86*40/120 = 28 and 86 - 14
            // - 28 = 44.
            const int share = c + 1 == weights.size() ? left : (100 - MatrixFirstColumn) * weights[c] / total;
            columns << share;
            left -= share;
        }

        // The top-left cell stays empty above the column of group captions.
        QStringList captions{QString()};
        for (const DescribedLine& line : first.lines)
            captions << SheetCaption(line.caption);
        const int header = tableHeader(captions, columns);
        for (const DescribedGroup& g : s.groups) {
            QStringList cells{g.caption};
            for (const DescribedLine& line : g.lines)
                cells << line.value;
            tableRow(cells, columns, header);
        }
    }

    void valueTable(const QList<DescribedGroup>& groups)
    {
        for (const DescribedGroup& g : groups) {
            // A value table has no header: its group rows and rows carry -1, so nothing repeats on
            // a new page and the layout fits the rows between the group rows as one table.
            groupRow(g.caption, {}, -1);
            for (const DescribedLine& line : g.lines)
                tableRow({RowCaption(line), line.value}, CaptionAndValue, -1);
        }
    }

    void eventTable(const QList<DescribedGroup>& groups)
    {
        // The captions of the parts, from the first event that has each.
        QString reaction, notification, smsText;
        // A part's caption comes from the first event in the run that has that part; a part no
        // event has leaves its column heading empty.
        for (const DescribedGroup& g : groups) {
            for (const DescribedEvent& e : g.events) {
                if (reaction.isEmpty() && !e.reaction.isEmpty())
                    reaction = e.reaction.caption;
                if (notification.isEmpty() && !e.notification.isEmpty())
                    notification = e.notification.caption;
                if (smsText.isEmpty() && !e.smsText.isEmpty())
                    smsText = e.smsText.caption;
            }
        }
        const bool withReaction = !reaction.isEmpty();
        // Without any reaction in the run the reaction column is dropped entirely, and the
        // three-column shares are used.
        const QList<int>& columns = withReaction ? EventColumnsWithReaction : EventColumnsWithoutReaction;
        QStringList captions{QStringLiteral("Zdarzenie")};
        if (withReaction)
            captions << SheetCaption(reaction);
        captions << SheetCaption(notification) << SheetCaption(smsText);
        const int header = tableHeader(captions, columns);

        for (const DescribedGroup& g : groups) {
            QStringList settings;
            for (const DescribedLine& line : g.lines)
                settings << RowCaption(line) + QStringLiteral(": ") + line.value;
            // A group's lines, which belong to no event, go into its group row as "caption: value"
            // pairs separated by semicolons.
            groupRow(g.caption, settings.join(QStringLiteral("; ")), header);
            // A group's rows stay together on one page.
            for (qsizetype i = 0; i < g.events.size(); ++i) {
                const DescribedEvent& e = g.events[i];
                QStringList cells{e.caption};
                if (withReaction)
                    cells << (e.reaction.isEmpty() ? QString() : e.reaction.value);
                cells << OnLinesOfTheirOwn(e.notification.value) << e.smsText.value;
                // Every event but the group's last keeps with the next one; the last may let a
                // page break follow.
                tableRow(cells, columns, header, i + 1 < g.events.size());
            }
        }
    }

public:
    // A table of one row per event and one narrow column per box, headed by
    // short marks that the note under the table explains.
    void overview(const ReactionOverview& o)
    {
        SheetRow title = MakeRow(SheetRowKind::Heading, {OverviewSheetHeading});
        title.keepWithNext = true;
        title.newPage = true;
        add(title);

        // Boxes are at most 4 hundredths wide and together take no more than 60: 10 columns give
        // min(4, 6) = 4 and leave 60 for the event column, 20 columns give 3 and leave 40; with no
        // columns the divisor is held at 1.
        const int box = std::min<int>(OverviewBoxColumn, 60 / std::max<int>(1, int(o.columns.size())));
        QList<int> columns{100 - box * int(o.columns.size())};
        QStringList marks{QStringLiteral("Zdarzenie")};
        QStringList reactions;
        QStringList users;
        char letter = 'A';
        for (const OverviewColumn& column : o.columns) {
            columns << box;
            if (column.part == OverviewPart::Reaction) {
                // Reaction columns are lettered A, B, C in order; the note below lists what each
                // letter stands for.
                marks << QString(QChar(letter++));
                reactions << marks.last() + u' ' + column.caption;
                continue;
            }
            // A notification column is an SMS column when its mask equals the user's SMS bit,
            // otherwise a CLIP column; it is marked S or C with the user's number.
            const bool sms = column.mask == SmsBit(column.user);
            marks << (sms ? u'S' : u'C') + QString::number(column.user);
            // A user's name goes into the note only from the SMS column, so a user with both
            // columns is listed once.
            if (sms)
                users << QString::number(column.user) + u' ' + column.heading.value(0);
        }
        SheetRow header = MakeRow(SheetRowKind::TableHeader, marks, columns);
        header.keepWithNext = true;
        header.compact = true;
        const int headerRow = add(header);

        for (const OverviewRow& r : o.rows) {
            // A quiet event is marked with " !", which the note explains through QuietEventNote.
            SheetRow row = MakeRow(SheetRowKind::TableRow, {r.quiet ? r.title + QStringLiteral(" !") : r.title}, columns);
            row.header = headerRow;
            row.compact = true;
            // The first shaded entry belongs to the event's own cell, which is never grey.
            row.shaded << false;
            for (const OverviewCell& cell : r.cells) {
                // A box is ticked only when it is both offered and ticked; a box not offered stays
                // empty and is filled grey.
                row.cells << (cell.offered && cell.ticked ? QStringLiteral("x") : QString());
                row.shaded << !cell.offered;
            }
            add(row);
        }
        // The note stays with the table's last row.
        m_sheet.rows.last().keepWithNext = true;

        QStringList note;
        if (!reactions.isEmpty())
            note << QStringLiteral("Reakcja: ") + reactions.join(QStringLiteral(", ")) + u'.';
        if (!users.isEmpty())
            note << QStringLiteral("Powiadomienie SMS (S) i CLIP (C) użytkownika: ") + users.join(QStringLiteral(", ")) + u'.';
        // The marks line is always added, even when no reaction or user line is.
        note << QStringLiteral("x zaznaczone, puste niezaznaczone, szare: nie dotyczy zdarzenia; ! ") + QuietEventNote.toLower()
                    + u'.';
        SheetRow legend = MakeRow(SheetRowKind::Note, {note.join(u'\n')});
        add(legend);
    }

private:
    SheetDocument& m_sheet;
};

}  // namespace

QString ProgramNameAndVersion()
{
    // String literal concatenation: VARNEL_VERSION has to be a macro expanding to a string
    // literal.
    return QStringLiteral("Varnel " VARNEL_VERSION);
}

SheetHeading TodaysSheetHeading(const QString& settingsFile)
{
    // Only the file's name is kept, without its folder; no path gives an empty name, and the
    // heading then has no file row.
    return SheetHeading{ProgramNameAndVersion(), QDate::currentDate(),
                        settingsFile.isEmpty() ? QString() : QFileInfo(settingsFile).fileName()};
}

QString SheetCaption(const QString& caption)
{
    // Matches a bracketed scale at the end, with the blanks around it.
    static const QRegularExpression scale(QStringLiteral("\\s*\\[[^\\]]*\\]\\s*$"));
    QString text = caption;
    const bool scaled = text.contains(scale);
    text.remove(scale);
    text = text.trimmed();
    // A full stop is dropped only before a scale: "Opóźnienie. [s]" becomes "Opóźnienie", but
    // "Tryb pracy." keeps its full stop; a closing colon always goes.
    if (scaled && text.endsWith(u'.'))
        text.chop(1);
    if (text.endsWith(u':'))
        text.chop(1);
    return text;
}

SheetDocument BuildSheet(const SettingsDescription& description, const SheetHeading& heading,
                         const ReactionOverview& overview)
{
    SheetDocument sheet;
    // The file's name titles the document when there is one, and the sheet's title otherwise; the
    // footer adds the name after the program's.
    sheet.title = heading.fileName.isEmpty() ? SheetTitle : heading.fileName;
    sheet.footer = heading.fileName.isEmpty() ? heading.program : heading.program + QStringLiteral(" · ") + heading.fileName;

    SheetBuilder builder(sheet);
    builder.heading(heading);
    // The users first: whom the rest of the sheet names.
    QList<DescribedSection> sections = description.sections;
    // stable_partition moves the users sections ahead of the others, and both keep their order.
    std::stable_partition(sections.begin(), sections.end(), IsUsersSection);
    for (const DescribedSection& section : sections)
        builder.section(section);
    if (!overview.rows.isEmpty())
        builder.overview(overview);
    return sheet;
}
