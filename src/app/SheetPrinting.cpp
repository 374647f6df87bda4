/*
 * Makes a high-resolution printer set to the sheet's page layout, and prints a sheet on it under
 * the sheet's title.
 */
#include "SheetPrinting.h"

#include "SheetLayout.h"

#include <QPageLayout>
#include <QPrinter>

std::unique_ptr<QPrinter> NewSheetPrinter()
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setPageLayout(SheetPageLayout());
    return printer;
}

bool PrintSheet(const SheetDocument& sheet, QPrinter& printer)
{
    printer.setDocName(sheet.title);
    printer.setCreator(ProgramNameAndVersion());
    // Without a chosen page range both bounds go to PaintSheet as 0, whatever fromPage and toPage
    // hold.
    const bool range = printer.printRange() == QPrinter::PageRange;
    return PaintSheet(sheet, &printer, range ? printer.fromPage() : 0, range ? printer.toPage() : 0);
}
