#include "SafeFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <filesystem>
#include <system_error>

namespace {

QString ShownPath(const QString& path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

QString Message(const QString& path, bool created, const QString& reason)
{
    return (created ? QStringLiteral("Cannot write file \"%1\". %2") : QStringLiteral("Cannot create file \"%1\". %2"))
        .arg(ShownPath(path), reason);
}

// A file that cannot even be created: where the folder looks writable (root on
// a read-only file system, say), the plainest reason is still the right to write.
FileProblem CreateProblem(const QString& path)
{
    const FileProblem problem = WriteProblem(path);
    return problem == FileProblem::WriteFailed ? FileProblem::NoWritePermission : problem;
}

[[noreturn]] void ThrowCannotCreate(const QString& path, const QSaveFile& file)
{
    throw FileWriteError(path, false, file.errorString(), CreateProblem(path));
}

// What the creation of the temporary file does not show: it is written beside
// its place and renamed over it, so a named pipe, a socket or a device there
// (/dev/null) would be replaced by a plain file; and the system may make it
// without a name, so a name too long is refused only by the renaming, at the
// end.
void RefuseTarget(const QString& path)
{
    const QFileInfo target(path);
    if (target.exists() && !target.isFile() && !target.isDir())
        throw FileWriteError(path, false, QStringLiteral("Not a regular file"), FileProblem::NotRegular);
    if (WriteProblem(path) == FileProblem::NameTooLong)
        throw FileWriteError(path, false, QStringLiteral("File name too long"), FileProblem::NameTooLong);
}

}  // namespace

FileWriteError::FileWriteError(const QString& path, bool created, QString reason, FileProblem problem)
    : AppError(Message(path, created, reason), FileProblemText(problem)),
      m_created(created),
      m_reason(std::move(reason)),
      m_problem(problem)
{
}

void WriteFileSafely(const QString& path, const std::function<bool(QIODevice&)>& write)
{
    RefuseTarget(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        ThrowCannotCreate(path, file);
    // Every byte the device took must be in the file before it takes its place.
    const bool written = write(file) && file.flush() && file.size() == file.pos();
    if (!written || !file.commit()) {
        QString reason = file.errorString();
        if (file.error() == QFileDevice::NoError)
            reason = QStringLiteral("Only part of the file could be written");
        file.cancelWriting();
        throw FileWriteError(path, true, reason, WriteProblem(path));
    }
}

void WriteFileSafely(const QString& path, const QByteArray& bytes)
{
    WriteFileSafely(path, [&bytes](QIODevice& device) { return device.write(bytes) == bytes.size(); });
}

void CheckFileCanBeCreated(const QString& path)
{
    // The same first step as the writing: a temporary file beside the target,
    // removed again at once.
    RefuseTarget(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        ThrowCannotCreate(path, file);
    file.cancelWriting();
}

bool IsSameFile(const QString& a, const QString& b)
{
    std::error_code failed;
    return std::filesystem::equivalent(std::filesystem::path(a.toStdU16String()), std::filesystem::path(b.toStdU16String()),
                                       failed);
}
