/*
 * Holds the two choices of the menu "Moduł" in memory. They are read once from the program's
 * settings when the object is made. Each real change is written back at once and announced by
 * changed(). plan() turns the choices into a run's plan.
 */
#include "ProgrammingChecks.h"

#include "ModuleBackups.h"
#include "ProgramSettings.h"

namespace {

const QString VerifyKey = QStringLiteral("Modul/SprawdzajPoProgramowaniu");
const QString BackupKey = QStringLiteral("Modul/KopiaPrzedProgramowaniem");

}  // namespace

ProgrammingChecks::ProgrammingChecks(QObject* parent)
    : QObject(parent)
{
    const QSettings settings = ProgramSettings();
    m_verify = settings.value(VerifyKey, false).toBool();
    m_backup = settings.value(BackupKey, false).toBool();
}

void ProgrammingChecks::setVerify(bool on)
{
    store(m_verify, VerifyKey, on);
}

void ProgrammingChecks::setBackup(bool on)
{
    store(m_backup, BackupKey, on);
}

void ProgrammingChecks::store(bool& choice, const QString& key, bool on)
{
    // Setting the value it already has writes nothing and emits nothing, so listeners hear only of
    // real changes.
    if (on == choice)
        return;
    choice = on;
    ProgramSettings().setValue(key, on);
    emit changed();
}

ProgrammingSequence::Plan ProgrammingChecks::plan(const TUserDirectory& users) const
{
    ProgrammingSequence::Plan plan;
    plan.backupFolder = m_backup ? DefaultBackupFolder() : QString();
    plan.verify = m_verify;
    plan.users = users;
    return plan;
}
