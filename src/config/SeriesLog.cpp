#include "SeriesLog.h"

#include "AppError.h"
#include "SafeFile.h"
#include "SeriesCsv.h"

#include <QDir>
#include <QFile>

QStringList SeriesLogColumns()
{
    return {QStringLiteral("wiersz"), QStringLiteral("modul"), QStringLiteral("czas"),
            QStringLiteral("wynik"), QStringLiteral("weryfikacja"), QStringLiteral("kopia")};
}

namespace {

[[noreturn]] void CannotWrite(const QString& path, const QString& reason, const QString& explanation = {})
{
    throw AppError(QStringLiteral("Nie można zapisać dziennika serii %1: %2").arg(QDir::toNativeSeparators(path), reason),
                   explanation);
}

// The log as it stands, with the header when the file is new or empty. A log
// is a few lines a module; every entry writes it anew, so that it is always
// either the log before or the log with the whole new line.
QByteArray LogSoFar(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return CsvLine(SeriesLogColumns());
    if (!file.open(QIODevice::ReadOnly))
        CannotWrite(path, file.errorString(), FileProblemText(ReadProblem(path)));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        CannotWrite(path, file.errorString(), FileProblemText(FileProblem::ReadFailed));
    return bytes.isEmpty() ? CsvLine(SeriesLogColumns()) : bytes;
}

void WriteLog(const QString& path, const QByteArray& bytes)
{
    try {
        WriteFileSafely(path, bytes);
    } catch (const FileWriteError& error) {
        CannotWrite(path, error.reason(), error.explanation());
    }
}

}  // namespace

void StartSeriesLog(const QString& path)
{
    WriteLog(path, LogSoFar(path));
}

void AppendSeriesLog(const QString& path, const SeriesLogEntry& entry)
{
    const QByteArray line = CsvLine({QString::number(entry.row), entry.label,
                                     entry.at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), entry.result, entry.verification,
                                     entry.backup.isEmpty() ? QString() : QDir::toNativeSeparators(entry.backup)});
    WriteLog(path, LogSoFar(path) + line);
}
