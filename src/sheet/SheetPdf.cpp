/*
 * Writes a sheet as a PDF through QPdfWriter, and saves it to a file through WriteFileSafely,
 * turning a FileWriteError into an AppError with a Polish message.
 */
#include "SheetPdf.h"

#include "AppError.h"
#include "SafeFile.h"
#include "SheetLayout.h"

#include <QDir>
#include <QPageLayout>
#include <QPdfWriter>

bool WriteSheetPdf(const SheetDocument& sheet, QIODevice* device)
{
    QPdfWriter writer(device);
    writer.setTitle(sheet.title);
    writer.setCreator(ProgramNameAndVersion());
    writer.setPageLayout(SheetPageLayout());
    return PaintSheet(sheet, &writer);
}

void SaveSheetPdf(const SheetDocument& sheet, const QString& path)
{
    try {
        // WriteFileSafely gets a callback that writes into the device it is given.
        WriteFileSafely(path, [&sheet](QIODevice& device) { return WriteSheetPdf(sheet, &device); });
    } catch (const FileWriteError& error) {
        throw AppError(QStringLiteral("Nie można zapisać pliku \"%1\". %2").arg(QDir::toNativeSeparators(path), error.reason()),
                       error.explanation());
    }
}
