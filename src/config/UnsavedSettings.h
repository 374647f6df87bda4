#pragma once

#include "SettingsPair.h"

#include <QDateTime>
#include <QString>

#include <memory>

class QLockFile;

// Settings that differ from the last file opened or saved, kept on disk while
// the program runs, so that a close, a crash or a killed process loses none of
// them: the settings (the stream of a settings file), when they were kept and
// the file they came from (empty for settings never opened nor saved).
struct UnsavedSettings {
    SettingsPair settings;
    QDateTime time;
    QString filePath;
};

// The file's bytes; DecodeUnsavedSettings throws AppError for anything that is
// not such a file whole (a cut file, another file, a damaged stream).
QByteArray EncodeUnsavedSettings(const UnsavedSettings& unsaved);
UnsavedSettings DecodeUnsavedSettings(const QByteArray& bytes);

// The folder in the program's data folder where every running program keeps
// its unsaved settings.
QString DefaultUnsavedFolder();

// The unsaved settings of one running program in a folder shared by all of
// them. Each program keeps a file of its own (named by its process and start)
// and holds a lock beside it while it runs; a file whose lock no running
// program holds was left by a program that ended without saving.
class UnsavedSettingsStore {
public:
    explicit UnsavedSettingsStore(QString folder);
    ~UnsavedSettingsStore();
    UnsavedSettingsStore(const UnsavedSettingsStore&) = delete;
    UnsavedSettingsStore& operator=(const UnsavedSettingsStore&) = delete;

    const QString& folder() const { return m_folder; }
    // This program's own file.
    const QString& path() const { return m_path; }
    // Writes this program's file safely (SafeFile). Throws AppError.
    void write(const UnsavedSettings& unsaved);
    // Removes this program's file.
    void clear();

    // The newest file left by a program that no longer runs, held by this one
    // until released; empty when there is none. A file another running
    // program keeps or offers is never taken.
    QString takeLeftOver();
    // The file taken is let go: removed with its lock.
    void dropLeftOver();
    // The file taken is put aside under another name (it could not be read),
    // which is returned; its lock is let go.
    QString setLeftOverAside();

private:
    void dropLeftOverLock();

    QString m_folder;
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
    QString m_leftOver;
    std::unique_ptr<QLockFile> m_leftOverLock;
};
