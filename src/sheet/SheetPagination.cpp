/*
 * Places rows on pages in order, taking each chain of keep-with-next rows as one block. placeChain
 * picks the current page, a fresh one or row-by-row placement for each chain, and tracks the last
 * page's filled height in m_top. newPage puts the next row's table header at the top of each new
 * page.
 */
#include "SheetPagination.h"

namespace {

class Paginator {
public:
    Paginator(const QList<PaginationRow>& rows, double pageHeight)
        : m_rows(rows), m_pageHeight(pageHeight)
    {
        // Starts with one page, so no rows still give one empty page.
        m_pages.append(SheetPage{});
    }

    QList<SheetPage> run()
    {
        for (int i = 0; i < m_rows.size();) {
            int last = i;
            // Rows 0 to 2 flagged true, true, false form one chain.
            while (last + 1 < m_rows.size() && m_rows[last].keepWithNext)
                ++last;
            placeChain(i, last);
            i = last + 1;
        }
        return m_pages;
    }

private:
    double heightOf(int first, int last) const
    {
        double height = 0;
        for (int i = first; i <= last; ++i)
            height += m_rows[i].height;
        return height;
    }

    // The header that a page starting with this row would repeat.
    double repeatedHeaderHeight(int row) const
    {
        const int header = m_rows[row].header;
        return header >= 0 && header != row ? m_rows[header].height : 0;
    }

    // A page holding only a repeated header counts as empty.
    bool pageHasRows() const
    {
        for (const PlacedRow& placed : m_pages.last())
            if (!placed.repeated)
                return true;
        return false;
    }

    void newPage(int nextRow)
    {
        m_pages.append(SheetPage{});
        m_top = 0;
        const int header = m_rows[nextRow].header;
        if (header >= 0 && header != nextRow) {
            m_pages.last().append(PlacedRow{header, 0, true});
            m_top = m_rows[header].height;
        }
    }

    void place(int row)
    {
        m_pages.last().append(PlacedRow{row, m_top, false});
        m_top += m_rows[row].height;
    }

    bool fits(double height) const { return m_top + height <= m_pageHeight; }

    void placeChain(int first, int last)
    {
        const double height = heightOf(first, last);
        if (m_rows[first].newPage && pageHasRows())
            newPage(first);
        // At m_top 70 of 100, a chain of 20 and 20 moves to a new page; a chain of 120 is placed
        // row by row instead.
        if (!fits(height) && pageHasRows() && repeatedHeaderHeight(first) + height <= m_pageHeight)
            newPage(first);
        if (fits(height)) {
            for (int i = first; i <= last; ++i)
                place(i);
            return;
        }
        // Taller than a page: row by row.
        for (int i = first; i <= last; ++i) {
            // A row on an empty page is placed even if it overruns the bottom.
            if (!fits(m_rows[i].height) && pageHasRows())
                newPage(i);
            place(i);
        }
    }

    const QList<PaginationRow>& m_rows;
    double m_pageHeight;
    QList<SheetPage> m_pages;
    double m_top = 0;
};

}  // namespace

QList<SheetPage> PaginateRows(const QList<PaginationRow>& rows, double pageHeight)
{
    return Paginator(rows, pageHeight).run();
}
