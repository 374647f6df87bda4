#pragma once

#include "SheetDocument.h"
#include "SheetPagination.h"

#include <QFont>
#include <QList>
#include <QRectF>
#include <QStringList>

#include <memory>
#include <vector>

class QPageLayout;
class QPagedPaintDevice;
class QPaintDevice;
class QPainter;
class QTextLayout;

// The sheet's font, DejaVu Sans, holds every Polish letter. Its files are
// taken from the folder "fonts" beside the program first (where the Windows
// folder ships them), then from the system's fonts, then from the folder of
// Debian's package. The environment variable names one folder to take them
// from instead, and nothing else.
inline constexpr char SheetFontFolderVariable[] = "VARNEL_SHEET_FONTS";
// The folders the font's files are looked for in, in that order.
QStringList SheetFontFolders();
// Whether the font is there (found once, on the first call): without it a
// sheet drawn off screen has no text.
bool SheetFontAvailable();

// The page every sheet starts from: A4 upright, margins of 15 mm.
QPageLayout SheetPageLayout();

// A sheet measured for one paint device and put onto its pages. Everything is
// measured in the device's own units, so that the same sheet looks alike in a
// PDF, in a preview and on a printer.
class SheetLayout {
public:
    SheetLayout(const SheetDocument& sheet, QPaintDevice* device);
    ~SheetLayout();
    SheetLayout(const SheetLayout&) = delete;
    SheetLayout& operator=(const SheetLayout&) = delete;

    int pageCount() const { return int(m_pages.size()); }
    const QList<SheetPage>& pages() const { return m_pages; }
    double rowHeight(int row) const { return m_rows[row].height; }
    // The height rows may fill on a page, above its foot line.
    double bodyHeight() const { return m_body.height(); }
    // The lines cell `cell` of row `row` is broken into, as they are drawn.
    QStringList cellLines(int row, int cell) const;
    // The text of the cell is as wide as its box allows, or narrower.
    bool cellFits(int row, int cell) const;

    // Paints page `index` (0-based) with its foot line "Strona N z M".
    void paintPage(QPainter& painter, int index) const;

private:
    // A text broken into lines for a width.
    struct LaidText {
        std::unique_ptr<QTextLayout> layout;
        double width = 0;  // of the longest line
        double height = 0;
    };
    struct Cell {
        QRectF box;  // relative to the row's top left
        LaidText text;
    };
    struct Row {
        double height = 0;
        std::vector<Cell> cells;
        std::vector<double> columns;  // a table row's column widths
    };

    double points(double pt) const { return pt * m_pointSize; }
    QFont font(double pointSize, bool bold) const;
    LaidText layText(const QString& text, const QFont& font, double width, int boldPrefix = 0, bool wrap = true) const;
    QFont cellFont(const SheetRow& row) const;
    void fitColumns();
    double shortestUnbrokenWidth(const QString& text, const QFont& font, bool wholeLines) const;
    void measure(const SheetRow& row, Row& laid) const;
    void paintRow(QPainter& painter, int index, double top) const;

    const SheetDocument& m_sheet;
    QPaintDevice* m_device;
    double m_pointSize = 1;  // device units per typographic point
    QRectF m_body;
    QRectF m_foot;
    std::vector<Row> m_rows;
    QList<SheetPage> m_pages;
};

// Paints pages `first` to `last` (1-based; 0 for the first or the last page)
// of the sheet on a paged device, one device page each. False when the device
// cannot be painted on.
bool PaintSheet(const SheetDocument& sheet, QPagedPaintDevice* device, int first = 0, int last = 0);
