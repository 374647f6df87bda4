#include "SeriesLog.h"

#include "AppError.h"
#include "SeriesCsv.h"

#include <QDir>
#include <QFile>

QStringList SeriesLogColumns()
{
    return {QStringLiteral("wiersz"), QStringLiteral("modul"), QStringLiteral("czas"),
            QStringLiteral("wynik"), QStringLiteral("weryfikacja"), QStringLiteral("kopia")};
}

namespace {

[[noreturn]] void CannotWrite(const QString& path, const QFile& file)
{
    throw AppError(QStringLiteral("Nie można zapisać dziennika serii %1: %2")
                       .arg(QDir::toNativeSeparators(path), file.errorString()));
}

// Opened for appending, the header written first when the file is new or empty.
void OpenLog(QFile& file, const QString& path)
{
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        CannotWrite(path, file);
    if (file.size() == 0) {
        const QByteArray header = CsvLine(SeriesLogColumns());
        if (file.write(header) != header.size())
            CannotWrite(path, file);
    }
}

}  // namespace

void StartSeriesLog(const QString& path)
{
    QFile file(path);
    OpenLog(file, path);
    if (!file.flush())
        CannotWrite(path, file);
}

void AppendSeriesLog(const QString& path, const SeriesLogEntry& entry)
{
    QFile file(path);
    OpenLog(file, path);
    const QByteArray lines = CsvLine({QString::number(entry.row), entry.label,
                                      entry.at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), entry.result, entry.verification,
                                      entry.backup.isEmpty() ? QString() : QDir::toNativeSeparators(entry.backup)});
    if (file.write(lines) != lines.size() || !file.flush())
        CannotWrite(path, file);
}
