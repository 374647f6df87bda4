#include "SheetPdf.h"

#include "AppError.h"
#include "SheetLayout.h"

#include <QDir>
#include <QPageLayout>
#include <QPdfWriter>
#include <QSaveFile>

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
    QSaveFile file(path);
    const auto failure = [&](const QString& reason) {
        return AppError(QStringLiteral("Nie można zapisać pliku \"%1\". %2").arg(QDir::toNativeSeparators(path), reason));
    };
    if (!file.open(QIODevice::WriteOnly))
        throw failure(file.errorString());
    if (!WriteSheetPdf(sheet, &file)) {
        file.cancelWriting();
        throw failure(file.errorString());
    }
    if (!file.commit())
        throw failure(file.errorString());
}
