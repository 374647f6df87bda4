#include "ProgrammingChecks.h"

#include "ModuleBackups.h"

#include <QSettings>

namespace {

const QString VerifyKey = QStringLiteral("Modul/SprawdzajPoProgramowaniu");
const QString BackupKey = QStringLiteral("Modul/KopiaPrzedProgramowaniem");

QSettings ProgramSettings()
{
    return QSettings(QStringLiteral("Varnel"), QStringLiteral("Varnel"));
}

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
    if (on == m_verify)
        return;
    m_verify = on;
    ProgramSettings().setValue(VerifyKey, on);
    emit changed();
}

void ProgrammingChecks::setBackup(bool on)
{
    if (on == m_backup)
        return;
    m_backup = on;
    ProgramSettings().setValue(BackupKey, on);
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
