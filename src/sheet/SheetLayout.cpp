/*
 * Lays a SheetDocument out on a paint device and paints it page by page. The constructor derives
 * the body and foot areas from the device, widens table columns so that short words are not broken
 * (fitColumns), measures every row into laid text and cell boxes (measure), and hands each row's
 * height with its keep, header and new-page flags to PaginateRows. paintPage then draws one page's
 * placed rows and the foot line, and PaintSheet runs it over a range of pages. Fonts are
 * registered at most once per process, through SheetFontAvailable, which SheetFontFamily calls
 * before any font is built.
 */
#include "SheetLayout.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QRegularExpression>
#include <QTextLayout>

#include <algorithm>
#include <map>
#include <string_view>

namespace {

// Sizes in typographic points.
constexpr double TitleSize = 16;
constexpr double HeadingSize = 12;
constexpr double BodySize = 8.5;
// Small type, used for compact table rows and for notes.
constexpr double CompactSize = 7;
constexpr double NoteSpaceAbove = 4;
constexpr double FootSize = 7.5;
constexpr double CellPadX = 3;
constexpr double CellPadY = 2.5;
constexpr double HeadingSpaceAbove = 10;
constexpr double HeadingSpaceBelow = 4;
constexpr double FieldCaptionShare = 0.22;
constexpr double NotesLineSpacing = 17;
constexpr int NotesLines = 3;
constexpr double FootHeight = 16;
constexpr double RuleWidth = 0.5;
// A word up to this long (a phone number, a code, a value with its unit) is
// never broken inside a table's cell: its column is widened instead.
constexpr qsizetype LongestUnbrokenWord = 20;

const QColor TextColour(0, 0, 0);
const QColor RuleColour(0x8c, 0x8c, 0x8c);
const QColor HeaderFill(0xe3, 0xe3, 0xe3);
const QColor GroupFill(0xf2, 0xf2, 0xf2);
// Grey for cells marked shaded; it replaces a header or group fill.
const QColor ShadedFill(0xc8, 0xc8, 0xc8);

const QString SheetFamily = QStringLiteral("DejaVu Sans");
// Where Debian's package puts the font's files.
const QString SystemFontFolder = QStringLiteral("/usr/share/fonts/truetype/dejavu");

// Adds the font's files of the folder; true when its regular face is there.
bool AddSheetFontFiles(const QString& folder)
{
    bool regular = false;
    // Only the regular and bold faces are looked for; a file not present is skipped.
    for (const char* file : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
        const QString path = QDir(folder).filePath(QString::fromLatin1(file));
        if (!QFileInfo(path).isFile())
            continue;
        const int id = QFontDatabase::addApplicationFont(path);
        // The string_view comparison compares text, not pointers. Only the regular face decides
        // the result; the bold one is registered if present but decides nothing.
        if (id >= 0 && file == std::string_view("DejaVuSans.ttf"))
            regular = QFontDatabase::applicationFontFamilies(id).contains(SheetFamily);
    }
    return regular;
}

bool FindSheetFont()
{
    // When the variable is set, that folder alone is tried, with no fallback.
    const QString only = qEnvironmentVariable(SheetFontFolderVariable);
    if (!only.isEmpty())
        return AddSheetFontFiles(only);
    const QStringList folders = SheetFontFolders();
    // Order of search: the fonts folder beside the program, then a family the system already has,
    // and only then the system folder.
    if (AddSheetFontFiles(folders.first()))
        return true;
    return QFontDatabase::families().contains(SheetFamily) || AddSheetFontFiles(folders.last());
}

QString SheetFontFamily()
{
    // Called for the registration it triggers; the family name is returned even when no font was
    // found, and Qt then substitutes using the sans-serif style hint.
    SheetFontAvailable();
    return SheetFamily;
}

}  // namespace

QStringList SheetFontFolders()
{
    // The same order as FindSheetFont: the variable's folder alone, or the program's folder and
    // then the system folder.
    const QString only = qEnvironmentVariable(SheetFontFolderVariable);
    if (!only.isEmpty())
        return {only};
    return {QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("fonts")), SystemFontFolder};
}

bool SheetFontAvailable()
{
    // A function-local static: the search runs on the first call only, and every later call
    // returns its result.
    static const bool found = FindSheetFont();
    return found;
}

QPageLayout SheetPageLayout()
{
    // A4 portrait with 15 mm margins on all four sides.
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                       QPageLayout::Millimeter);
}

SheetLayout::SheetLayout(const SheetDocument& sheet, QPaintDevice* device)
    : m_sheet(sheet), m_device(device)
{
    // Device units per typographic point (a point is 1/72 inch), so that sizes given in points
    // match the device's resolution.
    m_pointSize = device->logicalDpiY() / 72.0;
    const QRectF area(0, 0, device->width(), device->height());
    // The foot strip is FootHeight points tall at the bottom; the body takes everything above it.
    m_foot = QRectF(area.left(), area.bottom() - points(FootHeight), area.width(), points(FootHeight));
    m_body = QRectF(area.topLeft(), QPointF(area.right(), m_foot.top()));

    // m_rows is sized first so that fitColumns can store fitted widths, and fitColumns runs before
    // measure, which reads them.
    m_rows.resize(sheet.rows.size());
    fitColumns();
    QList<PaginationRow> heights;
    for (qsizetype i = 0; i < sheet.rows.size(); ++i) {
        measure(sheet.rows[i], m_rows[i]);
        heights.append(PaginationRow{m_rows[i].height, sheet.rows[i].keepWithNext, sheet.rows[i].header,
                                     sheet.rows[i].newPage});
    }
    m_pages = PaginateRows(heights, m_body.height());
}

SheetLayout::~SheetLayout() = default;

QStringList SheetLayout::cellLines(int row, int cell) const
{
    QStringList lines;
    // Each laid line's text, trimmed of the blanks where wrapping broke it; row and cell must be
    // in range.
    const QTextLayout& layout = *m_rows.at(row).cells.at(cell).text.layout;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        lines << layout.text().mid(line.textStart(), line.textLength()).trimmed();
    }
    return lines;
}

bool SheetLayout::cellFits(int row, int cell) const
{
    const Cell& laid = m_rows.at(row).cells.at(cell);
    // The cell fits when its widest laid line is no wider than the box minus both paddings.
    return laid.text.width <= laid.box.width() - 2 * points(CellPadX);
}

// The width a cell needs so that none of its short words is broken, or with
// `wholeLines` none of its lines.
double SheetLayout::shortestUnbrokenWidth(const QString& text, const QFont& f, bool wholeLines) const
{
    // Compact rows never wrap, so whole lines are measured; otherwise only words of up to 20
    // characters count, and longer ones may break anywhere. An empty text, or one made only of
    // long words, needs 0.
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QFontMetricsF metrics(f, m_device);
    double widest = 0;
    if (wholeLines) {
        for (const QString& line : text.split(u'\n'))
            widest = std::max(widest, metrics.horizontalAdvance(line));
    } else {
        for (const QString& word : text.split(blanks, Qt::SkipEmptyParts))
            if (word.size() <= LongestUnbrokenWord)
                widest = std::max(widest, metrics.horizontalAdvance(word));
    }
    // A little room for rounding between the metrics and the text layout.
    return widest > 0 ? widest + 2 * points(CellPadX) + points(0.5) : 0;
}

// Every table's column widths: each column's share of the width, widened where
// a short word would not fit, at the expense of the columns with room to spare.
void SheetLayout::fitColumns()
{
    // The rows of one table: a header and the rows that repeat it, or a run of
    // rows without a header (their group rows between them).
    std::vector<int> tableOf(m_sheet.rows.size(), -1);
    // Rows are grouped into tables: a header with the rows that name it, or a run of header-less
    // rows. For example Heading, TableRow, TableRow, GroupRow (header -1), TableRow puts rows 1, 2
    // and 4 into table 1.
    int run = -1;
    for (qsizetype i = 0; i < m_sheet.rows.size(); ++i) {
        const SheetRow& row = m_sheet.rows[i];
        if (row.kind == SheetRowKind::TableHeader) {
            tableOf[i] = int(i);
            run = -1;
        } else if (row.kind == SheetRowKind::TableRow && row.header >= 0) {
            tableOf[i] = row.header;
            run = -1;
        } else if (row.kind == SheetRowKind::TableRow) {
            if (run < 0)
                run = int(i);
            tableOf[i] = run;
        } else if (row.kind != SheetRowKind::GroupRow || row.header >= 0) {
            run = -1;
        }
    }

    const double width = m_body.width();
    // Each table is keyed by its header or its run's first row, whose column shares serve the
    // whole table.
    std::map<int, std::vector<int>> tables;
    for (std::size_t i = 0; i < tableOf.size(); ++i)
        if (tableOf[i] >= 0)
            tables[tableOf[i]].push_back(int(i));
    for (const auto& [first, members] : tables) {
        const QList<int>& shares = m_sheet.rows[first].columns;
        if (shares.isEmpty())
            continue;

        std::vector<double> columns;
        std::vector<double> needed(shares.size(), 0.0);
        for (const int share : shares)
            columns.push_back(width * share / 100.0);
        bool alike = true;
        for (const int i : members) {
            const SheetRow& row = m_sheet.rows[i];
            // Fitting is done only when every row shares the key row's shares and has no more
            // cells than columns; otherwise the plain shares are used.
            alike = alike && row.columns == shares && row.cells.size() <= shares.size();
            const QFont f = cellFont(row);
            for (qsizetype c = 0; alike && c < row.cells.size(); ++c)
                needed[c] = std::max(needed[c], shortestUnbrokenWidth(row.cells[c], f, row.compact));
        }
        double missing = 0;
        double spare = 0;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            if (needed[c] > columns[c])
                missing += needed[c] - columns[c];
            else
                spare += columns[c] - needed[c];
        }
        // Widening happens only when the spare room covers the missing room. With 500 units at
        // 50/50: needed 300 and 100 give missing 50 and spare 150, so column 0 becomes 300 and
        // column 1 becomes 250 - 150*50/150 = 200, still 500 in total.
        if (alike && missing > 0 && spare >= missing) {
            for (std::size_t c = 0; c < columns.size(); ++c) {
                if (needed[c] > columns[c])
                    columns[c] = needed[c];
                else
                    columns[c] -= (columns[c] - needed[c]) * missing / spare;
            }
        }
        for (const int i : members)
            m_rows[i].columns = columns;
    }
}

QFont SheetLayout::font(double pointSize, bool bold) const
{
    QFont f(SheetFontFamily());
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    // The font is bound to the device, so its metrics match those used for measuring and painting.
    return QFont(f, m_device);
}

QFont SheetLayout::cellFont(const SheetRow& row) const
{
    return font(row.compact ? CompactSize : BodySize, row.kind == SheetRowKind::TableHeader);
}

SheetLayout::LaidText SheetLayout::layText(const QString& text, const QFont& f, double width, int boldPrefix, bool wrap) const
{
    QString shown = text;
    // Newlines become line separators, which QTextLayout breaks at inside a paragraph.
    shown.replace(u'\n', QChar::LineSeparator);
    LaidText laid{std::make_unique<QTextLayout>(shown, f, m_device)};
    QTextOption option;
    // Wrapping prefers word boundaries but may break anywhere in a word too long for the width;
    // compact rows keep each line whole.
    option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    laid.layout->setTextOption(option);
    if (boldPrefix > 0) {
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        // The first boldPrefix characters are set bold: a group row's caption before its settings.
        laid.layout->setFormats({QTextLayout::FormatRange{0, boldPrefix, bold}});
    }
    laid.layout->setCacheEnabled(true);
    laid.layout->beginLayout();
    for (QTextLine line = laid.layout->createLine(); line.isValid(); line = laid.layout->createLine()) {
        // The width is held at 1 or more, so a narrow box cannot give a zero or negative line
        // width.
        line.setLineWidth(std::max(1.0, width));
        line.setPosition(QPointF(0, laid.height));
        laid.height += line.height();
        // Lines are stacked one under another; the height sums them and the width is the widest
        // line's natural width.
        laid.width = std::max(laid.width, line.naturalTextWidth());
    }
    laid.layout->endLayout();
    return laid;
}

void SheetLayout::measure(const SheetRow& row, Row& laid) const
{
    const double width = m_body.width();
    const QFont body = font(BodySize, false);
    const QFont bold = font(BodySize, true);
    auto add = [&](const QRectF& box, LaidText text) { laid.cells.push_back(Cell{box, std::move(text)}); };

    switch (row.kind) {
    case SheetRowKind::Title: {
        auto text = layText(row.cells.value(0), font(TitleSize, true), width);
        const double h = text.height;
        add(QRectF(0, 0, width, h), std::move(text));
        // The 8 points added below the title leave room for the rule drawn under it.
        laid.height = h + points(8);
        break;
    }
    case SheetRowKind::Field: {
        const double captionWidth = width * FieldCaptionShare;
        auto caption = layText(row.cells.value(0) + u':', bold, captionWidth);
        auto value = layText(row.cells.value(1), body, width - captionWidth);
        const double h = std::max(caption.height, value.height);
        add(QRectF(0, 0, captionWidth, h), std::move(caption));
        add(QRectF(captionWidth, 0, width - captionWidth, h), std::move(value));
        laid.height = h + points(2);
        break;
    }
    case SheetRowKind::NotesLine: {
        auto caption = layText(row.cells.value(0) + u':', bold, width * FieldCaptionShare);
        add(QRectF(0, 0, width * FieldCaptionShare, caption.height), std::move(caption));
        // The height is fixed at three ruled lines plus 4 points, whatever the caption's height.
        laid.height = points(NotesLineSpacing) * NotesLines + points(4);
        break;
    }
    case SheetRowKind::Heading: {
        auto text = layText(row.cells.value(0), font(HeadingSize, true), width);
        const double h = text.height;
        add(QRectF(0, points(HeadingSpaceAbove), width, h), std::move(text));
        laid.height = points(HeadingSpaceAbove) + h + points(HeadingSpaceBelow);
        break;
    }
    case SheetRowKind::GroupRow: {
        QString text = row.cells.value(0);
        // The bold prefix covers just the caption; the settings follow three spaces after it.
        const int boldPrefix = int(text.size());
        if (!row.cells.value(1).isEmpty())
            text += QStringLiteral("   ") + row.cells.value(1);
        auto laidText = layText(text, body, width - 2 * points(CellPadX), boldPrefix);
        const double h = laidText.height + 2 * points(CellPadY);
        add(QRectF(0, 0, width, h), std::move(laidText));
        laid.height = h;
        break;
    }
    case SheetRowKind::Note: {
        auto text = layText(row.cells.value(0), font(CompactSize, false), width);
        const double h = text.height;
        add(QRectF(0, points(NoteSpaceAbove), width, h), std::move(text));
        laid.height = points(NoteSpaceAbove) + h;
        break;
    }
    case SheetRowKind::TableHeader:
    case SheetRowKind::TableRow: {
        const QFont f = cellFont(row);
        double left = 0;
        double h = 0;
        std::vector<LaidText> texts;
        std::vector<std::pair<double, double>> spans;
        for (qsizetype c = 0; c < row.cells.size(); ++c) {
            // A fitted width from fitColumns is preferred; a row without one takes its share of
            // the body's width.
            const double cellWidth = std::size_t(c) < laid.columns.size() ? laid.columns[c] : width * row.columns.value(c) / 100.0;
            texts.push_back(layText(row.cells[c], f, cellWidth - 2 * points(CellPadX), 0, !row.compact));
            spans.emplace_back(left, cellWidth);
            h = std::max(h, texts.back().height);
            left += cellWidth;
        }
        // Every cell gets the tallest cell's height, so the cells' borders line up across the row.
        h += 2 * points(CellPadY);
        for (std::size_t c = 0; c < texts.size(); ++c)
            add(QRectF(spans[c].first, 0, spans[c].second, h), std::move(texts[c]));
        laid.height = h;
        break;
    }
    }
}

void SheetLayout::paintRow(QPainter& painter, int index, double top) const
{
    const SheetRow& row = m_sheet.rows[index];
    const Row& laid = m_rows[index];
    const QPointF origin(m_body.left(), m_body.top() + top);
    QPen rule(RuleColour, points(RuleWidth));

    auto drawText = [&](const Cell& cell, const QPointF& padding) {
        painter.setPen(TextColour);
        cell.text.layout->draw(&painter, origin + cell.box.topLeft() + padding);
    };

    switch (row.kind) {
    case SheetRowKind::Title:
        drawText(laid.cells[0], {});
        painter.setPen(QPen(TextColour, points(1)));
        // The rule sits 3 points above the row's bottom, inside the space measure added under the
        // title.
        painter.drawLine(origin + QPointF(0, laid.height - points(3)),
                         origin + QPointF(m_body.width(), laid.height - points(3)));
        break;
    case SheetRowKind::Field:
        for (const Cell& cell : laid.cells)
            drawText(cell, {});
        break;
    case SheetRowKind::NotesLine: {
        drawText(laid.cells[0], {});
        painter.setPen(rule);
        // The first ruled line starts 4 points after the caption; the others use the full width.
        const double start = laid.cells[0].text.width + points(4);
        for (int i = 1; i <= NotesLines; ++i) {
            // Lines fall at 13, 30 and 47 points: 17 points apart, each 4 points above its slot's
            // bottom.
            const double y = points(NotesLineSpacing) * i - points(4);
            painter.drawLine(origin + QPointF(i == 1 ? start : 0, y), origin + QPointF(m_body.width(), y));
        }
        break;
    }
    case SheetRowKind::Heading:
    case SheetRowKind::Note:
        drawText(laid.cells[0], {});
        break;
    case SheetRowKind::GroupRow:
    case SheetRowKind::TableHeader:
    case SheetRowKind::TableRow: {
        const QPointF padding(points(CellPadX), points(CellPadY));
        for (std::size_t c = 0; c < laid.cells.size(); ++c) {
            const Cell& cell = laid.cells[c];
            const QRectF box = cell.box.translated(origin);
            // Shading comes first, so a shaded header or group cell is grey, not its usual fill.
            if (row.shaded.value(qsizetype(c)))
                painter.fillRect(box, ShadedFill);
            else if (row.kind == SheetRowKind::TableHeader)
                painter.fillRect(box, HeaderFill);
            else if (row.kind == SheetRowKind::GroupRow)
                painter.fillRect(box, GroupFill);
            painter.setPen(rule);
            // No brush, so the border does not paint over the fill.
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(box);
            drawText(cell, padding);
        }
        break;
    }
    }
}

void SheetLayout::paintPage(QPainter& painter, int index) const
{
    // save and restore keep the render hints and pens of one page from reaching the caller or the
    // next page.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // An index past the last page gives no rows, so only the foot line is painted.
    for (const PlacedRow& placed : m_pages.value(index))
        paintRow(painter, placed.row, placed.top);

    // The foot line: the program and the file on the left, the page on the right.
    const QFont foot = font(FootSize, false);
    painter.setPen(QPen(RuleColour, points(RuleWidth)));
    painter.drawLine(m_foot.topLeft() + QPointF(0, points(4)), m_foot.topRight() + QPointF(0, points(4)));
    painter.setFont(foot);
    painter.setPen(TextColour);
    const QRectF text = m_foot.adjusted(0, points(6), 0, 0);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignTop, m_sheet.footer);
    painter.drawText(text, Qt::AlignRight | Qt::AlignTop,
                     QStringLiteral("Strona %1 z %2").arg(index + 1).arg(pageCount()));
    painter.restore();
}

bool PaintSheet(const SheetDocument& sheet, QPagedPaintDevice* device, int first, int last)
{
    // The layout is built from the device's metrics before painting begins.
    const SheetLayout layout(sheet, device);
    // Pages count from 1; 0 or less means from the first or to the last. With three pages, first 0
    // and last 0 paint 1 to 3, and first 5 paints only page 3; a last below first paints nothing.
    first = first > 0 ? std::min(first, layout.pageCount()) : 1;
    last = last > 0 ? std::min(last, layout.pageCount()) : layout.pageCount();
    QPainter painter;
    if (!painter.begin(device))
        return false;
    for (int page = first; page <= last; ++page) {
        // The device starts on its first page, so a new page is needed only before each later one.
        if (page > first)
            device->newPage();
        layout.paintPage(painter, page - 1);
    }
    // The result of ending the painter is the function's result, since painting itself reports no
    // failure.
    return painter.end();
}
