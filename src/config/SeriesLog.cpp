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

QByteArray NewLog(QChar separator)
{
    return Utf8ByteOrderMark + CsvLine(SeriesLogColumns(), separator);
}

// The log as it stands, with the header when the file is new or empty. A log
// is a few lines a module; every entry writes it anew, so that it is always
// either the log before or the log with the whole new line.
QByteArray LogSoFar(const QString& path, QChar separator)
{
    QFile file(path);
    if (!file.exists())
        return NewLog(separator);
    if (!file.open(QIODevice::ReadOnly))
        CannotWrite(path, file.errorString(), FileProblemText(ReadProblem(path)));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        CannotWrite(path, file.errorString(), FileProblemText(FileProblem::ReadFailed));
    return bytes.isEmpty() ? NewLog(separator) : bytes;
}

// The separator of the log's header ("," for a header that is no CSV).
QChar SeparatorOfLog(const QByteArray& log)
{
    try {
        return ReadCsv(log.left(log.indexOf('\n') + 1)).separator;
    } catch (const AppError&) {
        return u',';
    }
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

void StartSeriesLog(const QString& path, QChar separator)
{
    WriteLog(path, LogSoFar(path, separator));
}

void AppendSeriesLog(const QString& path, const SeriesLogEntry& entry, QChar separator)
{
    QByteArray log = LogSoFar(path, separator);
    // A log saved again by a spreadsheet or an editor may end without a line
    // break: the new line starts a line of its own.
    if (!log.endsWith('\n') && !log.endsWith('\r'))
        log += "\r\n";
    const QByteArray line = CsvLine({QString::number(entry.row), entry.label,
                                     entry.at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), entry.result, entry.verification,
                                     entry.backup.isEmpty() ? QString() : QDir::toNativeSeparators(entry.backup)},
                                    SeparatorOfLog(log));
    WriteLog(path, log + line);
}

void RefuseLogOverInputs(const QString& logPath, const QStringList& inputs)
{
    for (const QString& input : inputs)
        if (!logPath.isEmpty() && IsSameFile(logPath, input))
            throw AppError(QStringLiteral("Dziennik serii nie może być plikiem, z którego seria czyta: %1.")
                               .arg(QDir::toNativeSeparators(logPath)));
}
