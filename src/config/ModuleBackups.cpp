/*
 * Writes time-named settings-file copies of a module into a folder and trims the folder to the
 * newest ones. SaveModuleBackup picks a free name, writes the file through SaveSettingsFile, then
 * prunes the folder. Pruning relies on names sorting in time order, which the zero-padded date and
 * serial provide.
 */
#include "ModuleBackups.h"

#include "AppError.h"
#include "SettingsFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const QString BackupPrefix = QStringLiteral("modul-");
const QString BackupSuffix = QStringLiteral(".orv");

// Names sort by time: modul-2026-12-12_16-30-05.orv, then _002, _003 ... within one second.
QString BackupName(const QDateTime& at, int serial)
{
    QString name = BackupPrefix + at.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
    // The first copy in a second has no serial. Later copies get _002, _003 and so on, padded to
    // three digits so they sort by name.
    if (serial > 1)
        name += QStringLiteral("_%1").arg(serial, 3, 10, QLatin1Char('0'));
    return name + BackupSuffix;
}

}  // namespace

QString DefaultBackupFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/kopie-modulow");
}

QString SaveModuleBackup(const QString& folder, const SettingsPair& pair, const QDateTime& at)
{
    if (!QDir().mkpath(folder))
        throw AppError(QStringLiteral("Nie można utworzyć folderu kopii \"%1\"").arg(QDir::toNativeSeparators(folder)));
    const QDir dir(folder);
    QString path;
    // Serials are tried upward until a name is free, so copies taken within the same second do not
    // overwrite each other.
    for (int serial = 1;; ++serial) {
        path = dir.filePath(BackupName(at, serial));
        if (!QFileInfo::exists(path))
            break;
    }
    SaveSettingsFile(pair.config, path, pair.users);
    PruneModuleBackups(folder);
    return path;
}

void PruneModuleBackups(const QString& folder, int keep)
{
    QDir dir(folder);
    const QStringList names = dir.entryList({BackupPrefix + QStringLiteral("*") + BackupSuffix},
                                            QDir::Files, QDir::Name);
    // names is sorted oldest first, and the first size-keep entries are removed. For example, 203
    // copies with keep 200 lose the three oldest; fewer than keep removes nothing.
    for (qsizetype i = 0; i + keep < names.size(); ++i)
        dir.remove(names[i]);
}
