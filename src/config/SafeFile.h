#pragma once

#include "AppError.h"
#include "FileProblems.h"

#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;

// Every file the program writes (settings files, copies of modules, JSON, the
// sheet's PDF, the support report, a series' log) is written the same way: into
// a temporary file beside its place, then renamed over it. The file appears, or
// replaces the one before, only once every byte has been written and the
// written size has been checked (a size limit cuts a write without an error);
// a failure leaves nothing behind and an existing file as it was. A named pipe,
// a socket or a device in the file's place is refused, never replaced.

// A file that could not be written whole. The message is the system's ("Cannot
// create file "X". reason" when it could not even be created, "Cannot write
// file "X". reason" when the writing failed); the explanation says why in
// plain Polish (FileProblemText).
class FileWriteError : public AppError {
public:
    FileWriteError(const QString& path, bool created, QString reason, FileProblem problem);

    // The file could be created; the writing failed later.
    bool created() const { return m_created; }
    // The system's reason, in its own words.
    const QString& reason() const { return m_reason; }
    FileProblem problem() const { return m_problem; }

private:
    bool m_created;
    QString m_reason;
    FileProblem m_problem;
};

// Writes the bytes to the file at path. Throws FileWriteError.
void WriteFileSafely(const QString& path, const QByteArray& bytes);

// Writes what `write` puts into the device (a PDF writer paints into it);
// `write` returns false when it failed. Throws FileWriteError.
void WriteFileSafely(const QString& path, const std::function<bool(QIODevice&)>& write);

// Whether the two paths are one file (by the same name or another: "./", a
// link); false when either does not exist.
bool IsSameFile(const QString& a, const QString& b);

// Throws as WriteFileSafely would when the file could not be created (no such
// folder, a folder of that name, no right to write there), before anything is
// done whose result would then be lost. A pipe or a device in the file's place
// is refused here too. Creates nothing.
void CheckFileCanBeCreated(const QString& path);
