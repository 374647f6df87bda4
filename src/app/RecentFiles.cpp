/*
 * Keeps the recent-file list in memory and in QSettings under one key. Every add or remove first
 * reads the stored list again, edits that and writes it back whole, so entries another running
 * window stored meanwhile are kept. changed() fires only when the list held in memory differs from
 * before.
 */
#include "RecentFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

const QString Key = QStringLiteral("RecentFiles");

QString Normalised(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// The stored list as it may be used: absolute paths, each once, at most Limit.
QStringList Stored()
{
    QStringList files;
    for (const QString& path : QSettings().value(Key).toStringList()) {
        // Empty and relative entries are skipped and duplicates after cleaning are dropped: stored
        // "/a/x.ini", "/a/./x.ini", "y.ini" read as just "/a/x.ini".
        if (path.isEmpty() || QFileInfo(path).isRelative())
            continue;
        const QString file = QDir::cleanPath(path);
        if (!files.contains(file))
            files << file;
        if (files.size() == RecentFiles::Limit)
            break;
    }
    return files;
}

}  // namespace

RecentFiles::RecentFiles(QObject* parent)
    : QObject(parent), m_files(Stored())
{
}

void RecentFiles::reload()
{
    const QStringList files = Stored();
    if (files != m_files) {
        m_files = files;
        emit changed();
    }
}

void RecentFiles::add(const QString& path)
{
    const QString file = Normalised(path);
    QStringList files = Stored();
    files.removeAll(file);
    files.prepend(file);
    while (files.size() > Limit)
        files.removeLast();
    replace(files);
}

void RecentFiles::remove(const QString& path)
{
    QStringList files = Stored();
    files.removeAll(Normalised(path));
    replace(files);
}

void RecentFiles::replace(const QStringList& files)
{
    QSettings settings;
    // An empty list removes the key instead of storing an empty value.
    if (files.isEmpty())
        settings.remove(Key);
    else
        settings.setValue(Key, files);
    if (files != m_files) {
        m_files = files;
        emit changed();
    }
}
