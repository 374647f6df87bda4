/*
 * Wraps the settings-file and file-writing helpers so that every failure becomes a CliError naming
 * the file. "-" stands for standard input when reading and for standard output when writing.
 * Whole-file reads are capped at a byte limit.
 */
#include "CliFiles.h"

#include "AppError.h"
#include "CliCommand.h"
#include "CliOutput.h"
#include "FileProblems.h"
#include "SafeFile.h"
#include "SettingsFile.h"

#include <QFile>

#include <memory>

SettingsPair ReadSettings(const QString& path)
{
    SettingsPair pair;
    try {
        LoadSettingsFile(path, pair.config, pair.users);
    } catch (const AppError& error) {
        throw CliError(ErrorReason(error), path);
    }
    return pair;
}

void WriteSettings(const SettingsPair& pair, const QString& path)
{
    try {
        SaveSettingsFile(pair.config, path, pair.users);
    } catch (const AppError& error) {
        throw CliError(ErrorReason(error), path);
    }
}

void WriteSettingsOutput(const SettingsPair& pair, const QString& output)
{
    // "-" sends the compressed settings bytes to standard output instead of writing a file.
    if (output == QLatin1String("-"))
        WriteOutput(output, CompressSettings(pair.config, pair.users));
    else
        WriteSettings(pair, output);
}

void CheckOutputCanBeCreated(const QString& path)
{
    // An empty path or "-" means standard output, so there is no file to check.
    if (path.isEmpty() || path == QLatin1String("-"))
        return;
    try {
        CheckFileCanBeCreated(path);
    } catch (const FileWriteError& error) {
        throw CliError(error.explanation(), path);
    }
}

void RefuseOutputOverInput(const QString& output, const QString& input)
{
    // A standard stream on either side cannot be the same file as a named one.
    if (output.isEmpty() || output == QLatin1String("-") || input == QLatin1String("-"))
        return;
    if (IsSameFile(output, input))
        throw CliError(QStringLiteral("To ten sam plik, który polecenie odczytuje: wynik zastąpiłby go."), output);
}

QByteArray ReadWholeFile(const QString& path, qint64 limit)
{
    std::unique_ptr<QIODevice> file;
    if (path == QLatin1String("-")) {
        file = OpenStandardInput();
    } else {
        file = std::make_unique<QFile>(path);
        if (!file->open(QIODevice::ReadOnly))
            file.reset();
    }
    if (!file)
        throw CliError(FileProblemText(ReadProblem(path)), ReadFileName(path));
    // A pipe hands its bytes over in pieces: read until its end.
    QByteArray bytes;
    // Each read asks only for what remains up to limit+1 bytes, so at most one byte past the limit
    // is read, just to detect an oversized file. With a limit of 100, a 101st byte ends the loop
    // and is refused below. An empty piece means the end or a failure.
    while (bytes.size() <= limit) {
        const QByteArray piece = file->read(limit + 1 - bytes.size());
        if (piece.isEmpty())
            break;
        bytes += piece;
    }
    // Only a QFileDevice is asked whether a read failed.
    const auto* opened = qobject_cast<const QFileDevice*>(file.get());
    bool failed = opened && opened->error() != QFileDevice::NoError;
#ifdef Q_OS_WIN
    // Windows reports the end of a pipe as a failed read (a broken pipe): on
    // the standard input that is its end.
    if (path == QLatin1String("-"))
        failed = false;
#endif
    if (failed)
        throw CliError(FileProblemText(path == QLatin1String("-") ? FileProblem::ReadFailed : ReadProblem(path)),
                       ReadFileName(path));
    // Checked after the read error, so a failed read is reported before its size.
    if (bytes.size() > limit)
        throw CliError(QStringLiteral("Plik jest za duży: więcej niż %1 bajtów.").arg(limit), ReadFileName(path));
    return bytes;
}

QString ReadFileName(const QString& path)
{
    return path == QLatin1String("-") ? StandardInputName : path;
}

void WriteOutput(const QString& path, const QByteArray& bytes)
{
    if (path.isEmpty() || path == QLatin1String("-")) {
        PrintOut(bytes);
        return;
    }
    try {
        WriteFileSafely(path, bytes);
    } catch (const FileWriteError& error) {
        throw CliError(error.explanation(), path);
    }
}

void PrintOut(const QByteArray& bytes)
{
    WriteStandardOutput(bytes);
}

void PrintOut(const QString& text)
{
    WriteStandardOutput(text.toUtf8());
}

void PrintError(const QString& text)
{
    WriteStandardError(text.toUtf8());
}
