// Rows onto pages: never split, kept with the next where asked, a table's
// header repeated on the page it continues on.
#include "FullSettings.h"

#include "SettingsDescription.h"
#include "SheetLayout.h"
#include "SheetPagination.h"

#include <QPdfWriter>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using Rows = QList<PaginationRow>;
// Each page as "row@top" items, a repeated header as "h3@0".
using Layout = QStringList;

// Each page becomes one string of space-separated "row@top" items, with a repeated header prefixed
// "h". A page without rows gives "", which is why the empty case expects one empty string.
Layout Describe(const QList<SheetPage>& pages)
{
    Layout out;
    for (const SheetPage& page : pages) {
        QStringList items;
        for (const PlacedRow& placed : page)
            items << (placed.repeated ? QStringLiteral("h") : QString()) + QString::number(placed.row) + u'@'
                         + QString::number(placed.top);
        out << items.join(u' ');
    }
    return out;
}

// The arguments follow PaginationRow's field order: height, keepWithNext, header index, newPage.
PaginationRow Row(double height, bool keepWithNext = false, int header = -1, bool newPage = false)
{
    return PaginationRow{height, keepWithNext, header, newPage};
}

}  // namespace

// Lets the row list be a QTest data column.
Q_DECLARE_METATYPE(Rows)

class TestSheetPagination : public QObject {
    Q_OBJECT

private slots:
    void pages_data()
    {
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<Layout>("pages");  // page height 100

        QTest::newRow("nothing: one empty page") << Rows{} << Layout{""};
        QTest::newRow("all on one page") << Rows{Row(30), Row(30), Row(40)} << Layout{"0@0 1@30 2@60"};
        // 60 + 40 ends exactly at 100, so row 1 stays and row 2 starts the next page.
        QTest::newRow("a row that fills the page exactly stays")
            << Rows{Row(60), Row(40), Row(10)} << Layout{"0@0 1@60", "2@0"};
        // Row 2 would end at 45 + 45 + 20 = 110, past 100, so it moves.
        QTest::newRow("a row across the page's bottom moves to the next page")
            << Rows{Row(45), Row(45), Row(20), Row(10)} << Layout{"0@0 1@45", "2@0 3@20"};
        // Row 1 keeps with row 2, and 70 + 20 + 20 = 110 would put row 2 past the bottom, so both
        // move together.
        QTest::newRow("a heading goes with the row after it")
            << Rows{Row(70), Row(20, true), Row(20)} << Layout{"0@0", "1@0 2@20"};
        QTest::newRow("a chain of rows kept together moves whole")
            << Rows{Row(50), Row(10, true), Row(10, true), Row(10, true), Row(25)} << Layout{"0@0", "1@0 2@10 3@20 4@30"};
        // The chain 50 + 50 + 50 cannot fit on any page, so it is not kept whole. Row 1 ends at
        // 70, and row 2 would end at 120, so it starts page 2.
        QTest::newRow("a chain taller than a page is placed row by row")
            << Rows{Row(20), Row(50, true), Row(50, true), Row(50)} << Layout{"0@0 1@20", "2@0 3@50"};
        // The repeated header h0 takes its 10 units at the top of page 2, so row 3 sits at 10.
        QTest::newRow("a table continued on the next page repeats its header")
            << Rows{Row(10, true), Row(15, false, 0), Row(40, false, 0), Row(40, false, 0), Row(40, false, 0)}
            << Layout{"0@0 1@10 2@25", "h0@0 3@10 4@50"};
        // The header would end at 95, but its first row would end at 115, so both move.
        QTest::newRow("a header is never left alone at a page's bottom")
            << Rows{Row(80), Row(15, true), Row(20, false, 1)} << Layout{"0@0", "1@0 2@15"};
        // Rows 2 to 4 are kept together: 10 + 50 + 10 + 20 + 20 = 110 does not fit, so they follow
        // the repeated header at 10, 20 and 40, and row 5 follows at 60.
        QTest::newRow("a group row moves with its events and the header comes along")
            << Rows{Row(10, true), Row(50, false, 0), Row(10, true, 0), Row(20, true, 0), Row(20, false, 0), Row(5)}
            << Layout{"0@0 1@10", "h0@0 2@10 3@20 4@40 5@60"};
        QTest::newRow("a row asking for a new page starts one, with the row it keeps with")
            << Rows{Row(30), Row(10, true, -1, true), Row(20)} << Layout{"0@0", "1@0 2@10"};
        // The row asking for a new page is already at the top of an empty page, so no blank page
        // is added.
        QTest::newRow("a new page asked for on a page without rows adds none")
            << Rows{Row(10, false, -1, true), Row(20)} << Layout{"0@0 1@10"};
        // A 150-unit row cannot fit below row 0, so it gets page 2 alone, and row 2 starts page 3.
        QTest::newRow("a row taller than a page gets a page of its own")
            << Rows{Row(30), Row(150), Row(30)} << Layout{"0@0", "1@0", "2@0"};
    }

    void pages()
    {
        QFETCH(Rows, rows);
        QFETCH(Layout, pages);
        // Every case uses a page height of 100.
        QCOMPARE(Describe(PaginateRows(rows, 100)), pages);
    }

    // The filled settings laid out for a PDF: no row runs past the bottom of
    // its page, rows follow each other without gaps or overlaps, and every
    // row is placed once.
    void theFullSheetOnA4()
    {
        // The writer supplies SheetLayout with the page layout from SheetPageLayout; its file is
        // never looked at.
        QTemporaryDir folder;
        QPdfWriter writer(folder.filePath(QStringLiteral("unused.pdf")));
        writer.setPageLayout(SheetPageLayout());
        const SheetDocument sheet = BuildSheet(DescribeSettings(FullSettings()), {QStringLiteral("Varnel"), QDate(2026, 1, 2), {}});
        const SheetLayout layout(sheet, &writer);
        QVERIFY(layout.pageCount() >= 2);

        // Counts the placements of each row that is not a repeated header. Comparing against all
        // ones catches a row that is dropped or placed twice.
        QList<int> placedOnce(sheet.rows.size(), 0);
        for (const SheetPage& page : layout.pages()) {
            double bottom = 0;
            for (const PlacedRow& placed : page) {
                // Each row must start exactly where the previous one ended, which rules out both
                // gaps and overlaps.
                QCOMPARE(placed.top, bottom);
                bottom += layout.rowHeight(placed.row);
                // The running bottom, which includes any repeated header, must stay within the
                // body height.
                QVERIFY2(bottom <= layout.bodyHeight(), qPrintable(QString::number(placed.row)));
                if (!placed.repeated)
                    ++placedOnce[placed.row];
            }
            // A page does not end with a row that keeps with the next one.
            QVERIFY(!sheet.rows[page.last().row].keepWithNext || &page == &layout.pages().last());
        }
        // Every row of the sheet is placed exactly once across all pages.
        QCOMPARE(placedOnce, QList<int>(sheet.rows.size(), 1));
    }
};

QTEST_MAIN(TestSheetPagination)
#include "tst_sheet_pagination.moc"
