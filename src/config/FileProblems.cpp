/*
 * Turns a FileProblem into the Polish sentence shown to the user. After an open or save has
 * failed, ReadProblem and WriteProblem pick the likeliest FileProblem by asking the file system
 * about the path. Both test from the most basic condition to the most specific. They fall back to
 * a generic read or write failure when every test passes. The name-length test asks the folder's
 * own file system for its limit where the platform allows it.
 */
#include "FileProblems.h"

#include "SettingsFile.h"

#include <QFile>
#include <QFileInfo>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

namespace {

// Whether the file's own name (not its folders') is longer than the file
// system of its folder takes: the limit is in bytes on Linux, in characters
// on Windows.
bool NameTooLong(const QFileInfo& file)
{
#ifdef Q_OS_WIN
    return file.fileName().size() > 255;
#else
    // pathconf asks the file system that holds the folder, so a mounted file system is judged by
    // its own limit. The name is encoded the same way, so both sides count bytes.
    long limit = ::pathconf(QFile::encodeName(file.absolutePath()).constData(), _PC_NAME_MAX);
    // pathconf gives -1 on error or when there is no fixed limit; any value of 0 or less falls
    // back to 255.
    if (limit <= 0)
        limit = 255;
    return QFile::encodeName(file.fileName()).size() > limit;
#endif
}

}  // namespace

QString FileProblemText(FileProblem problem)
{
    switch (problem) {
    case FileProblem::Missing:
        return QStringLiteral("Nie ma takiego pliku.");
    case FileProblem::NoPermission:
        return QStringLiteral("Brak uprawnień do odczytu tego pliku.");
    case FileProblem::Folder:
        return QStringLiteral("To jest folder, a nie plik.");
    case FileProblem::NotRegular:
        return QStringLiteral("To nie jest zwykły plik, tylko potok, gniazdo albo urządzenie.");
    case FileProblem::ReadFailed:
        return QStringLiteral("System nie zdołał odczytać tego pliku z dysku.");
    case FileProblem::Empty:
        return QStringLiteral("Plik jest pusty.");
    case FileProblem::Foreign:
        return QStringLiteral("To nie jest plik ustawień: jego początek nie pasuje do pliku .orv.");
    case FileProblem::Damaged:
        return QStringLiteral("Plik ustawień jest uszkodzony: jego spakowanej treści nie da się odczytać.");
    case FileProblem::TooLarge:
        // MaxInflatedSettingsBytes is shown in whole MiB, rounded down by integer division.
        return QStringLiteral("Plik jest za duży: po rozpakowaniu ma ponad %1 MiB, a plik ustawień ma %2 bajtów.")
            .arg(MaxInflatedSettingsBytes / (1024 * 1024))
            .arg(SettingsStreamSize);
    case FileProblem::NoFolder:
        return QStringLiteral("Nie ma folderu, w którym miałby powstać plik.");
    case FileProblem::NameTooLong:
        return QStringLiteral("Nazwa pliku jest za długa: system plików takiej nie przyjmie.");
    case FileProblem::NoWritePermission:
        return QStringLiteral("Brak uprawnień do zapisu w tym miejscu.");
    case FileProblem::WriteFailed:
        return QStringLiteral("System nie zdołał zapisać całego pliku (może brak miejsca na dysku).");
    }
    // Reached only for a value outside the enumerators; the caller then gets an empty text.
    return {};
}

FileProblem ReadProblem(const QString& path)
{
    const QFileInfo info(path);
    // The order matters: a missing path must not be reported as unreadable, and a folder or pipe
    // is named as such before its permissions are looked at. When every test passes, the path
    // looked readable, so reading itself is blamed.
    if (!info.exists())
        return FileProblem::Missing;
    if (info.isDir())
        return FileProblem::Folder;
    if (!info.isFile())
        return FileProblem::NotRegular;
    if (!info.isReadable())
        return FileProblem::NoPermission;
    return FileProblem::ReadFailed;
}

FileProblem WriteProblem(const QString& path)
{
    const QFileInfo info(path);
    // A folder at the path is named first, because its parent may well exist and be writable.
    if (info.isDir())
        return FileProblem::Folder;
    // absolutePath is the folder the file would be created in, even while the file does not exist
    // yet.
    const QFileInfo folder(info.absolutePath());
    if (!folder.isDir())
        return FileProblem::NoFolder;
    if (NameTooLong(info))
        return FileProblem::NameTooLong;
    // An existing file must itself be writable, and the folder must be writable in every case. So
    // a writable file in a read-only folder still counts as NoWritePermission.
    if ((info.exists() && !info.isWritable()) || !folder.isWritable())
        return FileProblem::NoWritePermission;
    // Every test passed, so the failure is put down to the writing itself.
    return FileProblem::WriteFailed;
}
