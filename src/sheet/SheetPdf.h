#pragma once

#include "SheetDocument.h"

#include <QByteArray>

class QIODevice;

// Writes the sheet as an A4 PDF whose properties carry the sheet's title and
// the program's name and version as its creator. False when the device could
// not be written.
bool WriteSheetPdf(const SheetDocument& sheet, QIODevice* device);

// Writes the PDF to a file, whole or not at all: an existing file is replaced
// only once the new one is complete. Failures throw AppError.
void SaveSheetPdf(const SheetDocument& sheet, const QString& path);
