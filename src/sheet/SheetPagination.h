#pragma once

#include <QList>

// Puts rows of known heights onto pages of a given height. A row is never
// split: one that does not fit in what is left of a page starts the next page.
// A row that keeps with the next one goes to the next page together with it
// when both do not fit, as long as the chain of such rows fits on a page. A
// table row that starts a page is preceded there by its table's header. A row
// may ask for a new page.

struct PaginationRow {
    double height = 0;
    bool keepWithNext = false;
    int header = -1;       // the row repeated above this one on a new page, or -1
    bool newPage = false;  // the row starts a page
};

struct PlacedRow {
    int row = 0;
    double top = 0;
    bool repeated = false;  // a header repeated on a page the table continues on
};

using SheetPage = QList<PlacedRow>;

// Always at least one page. A row taller than a page gets a page of its own
// and runs past its bottom.
QList<SheetPage> PaginateRows(const QList<PaginationRow>& rows, double pageHeight);
