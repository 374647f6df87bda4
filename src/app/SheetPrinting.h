#pragma once

#include "SheetDocument.h"

#include <memory>

class QPrinter;

// A printer set to the sheet's page: A4, the sheet's margins. The print and
// preview dialogs may change them afterwards.
std::unique_ptr<QPrinter> NewSheetPrinter();

// Prints the sheet, or the range of pages chosen in the print dialog, under
// the sheet's title with the program as its creator. False when the printer
// cannot be painted on.
bool PrintSheet(const SheetDocument& sheet, QPrinter& printer);
