#include "CliFiles.h"

#include "AppError.h"
#include "CliCommand.h"
#include "FileProblems.h"
#include "SafeFile.h"
#include "SettingsFile.h"

#include <QFile>

#include <cstdio>

namespace {

void Print(std::FILE* stream, const QByteArray& bytes)
{
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
    std::fflush(stream);
}

}  // namespace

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

void CheckOutputCanBeCreated(const QString& path)
{
    if (path.isEmpty() || path == QLatin1String("-"))
        return;
    try {
        CheckFileCanBeCreated(path);
    } catch (const FileWriteError& error) {
        throw CliError(error.explanation(), path);
    }
}

QByteArray ReadWholeFile(const QString& path, qint64 limit)
{
    QFile file(path);
    const bool opened = path == QLatin1String("-") ? file.open(stdin, QIODevice::ReadOnly) : file.open(QIODevice::ReadOnly);
    if (!opened)
        throw CliError(FileProblemText(ReadProblem(path)), path);
    // A pipe hands its bytes over in pieces: read until its end.
    QByteArray bytes;
    while (bytes.size() <= limit) {
        const QByteArray piece = file.read(limit + 1 - bytes.size());
        if (piece.isEmpty())
            break;
        bytes += piece;
    }
    bool failed = file.error() != QFileDevice::NoError;
#ifdef Q_OS_WIN
    // Windows reports the end of a pipe as a failed read (a broken pipe): on
    // the standard input that is its end.
    if (path == QLatin1String("-"))
        failed = false;
#endif
    if (failed)
        throw CliError(FileProblemText(path == QLatin1String("-") ? FileProblem::ReadFailed : ReadProblem(path)), path);
    if (bytes.size() > limit)
        throw CliError(QStringLiteral("Plik jest za duży: więcej niż %1 bajtów.").arg(limit), path);
    return bytes;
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
    Print(stdout, bytes);
}

void PrintOut(const QString& text)
{
    Print(stdout, text.toUtf8());
}

void PrintError(const QString& text)
{
    Print(stderr, text.toUtf8());
}
