#pragma once

#include "SettingsPair.h"

#include <QDateTime>
#include <QString>

// Copies of modules taken before they are programmed over: settings files
// named by the time they were taken, the newest kept.
constexpr int KeptModuleBackups = 200;

// The folder under the user's data folder where the window keeps its copies.
QString DefaultBackupFolder();

// Writes the pair as a settings file named by the time into the folder (made
// when missing), then removes the oldest copies beyond KeptModuleBackups.
// Returns the file's path; a failure throws AppError and writes nothing.
QString SaveModuleBackup(const QString& folder, const SettingsPair& pair,
                         const QDateTime& at = QDateTime::currentDateTime());

// Removes the oldest copies in the folder until at most `keep` remain. Only
// files named as copies are looked at.
void PruneModuleBackups(const QString& folder, int keep = KeptModuleBackups);
