/*
 * Drives one programming run through the link: an optional backup read-back, the programming
 * exchange, then an optional verification read-back and comparison. m_step records which of these
 * is under way, and the link's signals and read callbacks are interpreted by it, so a signal
 * belonging to another step is ignored. Every path ends in finish(), which fills the outcome and
 * emits finished once; the host receives the info lines and is given back its busy state where the
 * link does not. SeriesLogEntryOf then turns that outcome into a series log entry.
 */
#include "ProgrammingSequence.h"

#include "AppError.h"
#include "LinkExchange.h"
#include "LinkHost.h"
#include "LinkMessages.h"
#include "ModuleBackups.h"
#include "ModuleMessages.h"
#include "ModuleSettings.h"
#include "SeriesLog.h"
#include "SettingsModel.h"

#include <QDateTime>
#include <QDir>
#include <QTimer>

ProgrammingSequence::ProgrammingSequence(LinkExchange& link, LinkHost& host, QObject* parent)
    : QObject(parent), m_link(link), m_host(host)
{
    connect(&m_link, &LinkExchange::programmingSucceeded, this, &ProgrammingSequence::onProgrammingSucceeded);
    connect(&m_link, &LinkExchange::exchangeEnded, this, &ProgrammingSequence::onExchangeEnded);
}

bool ProgrammingSequence::start(const Plan& plan, SettingsSource settings)
{
    // A click that comes while a command waits to be written is not taken.
    if (running() || m_link.reader().isRunning() || m_link.writing())
        return false;
    // Numbers that are not international stop "programuj" with the link's
    // own message, before a copy is taken.
    if (plan.checkNumbers) {
        // The settings are fetched here only for this check; program() fetches them again, so the
        // record sent is whatever the source returns at that later moment.
        const TConfigRecord config = settings();
        if (!UsersNumbersInternational(config)) {
            m_link.program(config);
            return false;
        }
    }
    // State from an earlier run is cleared, including the backup path and differences in
    // m_outcome.
    m_plan = plan;
    m_settings = std::move(settings);
    m_programmed = false;
    m_outcome = {};
    // An empty backup folder skips the read-back and programs at once.
    if (m_plan.backupFolder.isEmpty())
        program();
    else
        startReading(Step::BackingUp);
    return true;
}

void ProgrammingSequence::startReading(Step step)
{
    m_step = step;
    emit stepChanged();
    // The same callback serves both read-backs; onRead tells them apart by m_step.
    m_link.readModule([this](ModuleReader::Outcome outcome) { onRead(outcome); });
}

void ProgrammingSequence::onRead(ModuleReader::Outcome outcome)
{
    const Step step = m_step;
    if (outcome == ModuleReader::Outcome::Read) {
        if (step == Step::BackingUp)
            saveBackup();
        else
            compare();
        return;
    }
    // The link has said why (and given the host back); the line that says
    // what became of the module follows.
    if (step == Step::BackingUp) {
        m_host.AddInfoLine(ModuleMessages::BackupNotRead());
        finish(ProgrammingOutcome::Ending::NoBackup, SeriesWords::FailedBecause(ModuleMessages::BackupNotRead()));
    } else {
        m_host.AddInfoLine(ModuleMessages::VerifyNoReply());
        finish(ProgrammingOutcome::Ending::NotVerified, SeriesWords::FailedBecause(ModuleMessages::VerifyNoReply()),
               SeriesWords::NotRead());
    }
}

void ProgrammingSequence::saveBackup()
{
    SettingsPair pair;
    // The backup pairs the decoded image with the plan's users, not with users read from the
    // module.
    pair.config = DecodedModuleSettings(m_link.reader().image());
    pair.users = m_plan.users;
    try {
        m_outcome.backup = SaveModuleBackup(m_plan.backupFolder, pair);
    } catch (const AppError& error) {
        const QString line = ModuleMessages::BackupNotSaved(ErrorBoxText(error.message()));
        m_host.AddInfoLine(line);
        // On a save failure the host's busy state is released here, since the link's read has
        // already ended successfully.
        m_host.SetProgrammingBusy(false);
        finish(ProgrammingOutcome::Ending::NoBackup, SeriesWords::FailedBecause(line));
        return;
    }
    m_host.AddInfoLine(ModuleMessages::BackupSaved(QDir::toNativeSeparators(m_outcome.backup)));
    program();
}

void ProgrammingSequence::program()
{
    m_step = Step::Programming;
    emit stepChanged();
    const TConfigRecord config = m_settings();
    // Without the number check the record goes to programRecord; with it, the numbers are checked
    // again, as they may have changed during the backup read.
    if (!m_plan.checkNumbers) {
        m_link.programRecord(config);
        return;
    }
    if (!UsersNumbersInternational(config)) {
        // Changed while the copy was read: the link says so and sends nothing.
        m_link.program(config);
        m_host.SetProgrammingBusy(false);
        finish(ProgrammingOutcome::Ending::NotProgrammed,
               SeriesWords::FailedBecause(LinkMessages::NumbersNotInternational()));
        return;
    }
    m_link.program(config);
}

void ProgrammingSequence::onProgrammingSucceeded()
{
    // Success reported while no programming step of this sequence runs is ignored.
    if (m_step != Step::Programming)
        return;
    m_programmed = true;
    // The run gives the window back; the check takes it again at once.
    if (m_plan.verify)
        m_host.SetProgrammingBusy(true);
}

void ProgrammingSequence::onExchangeEnded()
{
    // Only the end of the programming run counts (not of a read-back beside it).
    if (m_step != Step::Programming || m_link.programming())
        return;
    if (!m_programmed) {
        // An empty error from the link is reported as no reply.
        const QString error = m_link.lastError();
        finish(ProgrammingOutcome::Ending::NotProgrammed,
               SeriesWords::FailedBecause(error.isEmpty() ? LinkMessages::NoReply() : ErrorBoxText(error)));
        return;
    }
    if (!m_plan.verify) {
        finish(ProgrammingOutcome::Ending::Programmed, SeriesWords::Programmed());
        return;
    }
    // Read once the handler that saw the final reply has returned.
    m_step = Step::Verifying;
    // m_step becomes Verifying at once, so any further exchangeEnded before the deferred read
    // starts is ignored by the check at the top.
    QTimer::singleShot(0, this, [this] { startReading(Step::Verifying); });
}

void ProgrammingSequence::compare()
{
    m_host.SetProgrammingBusy(false);
    // What the link says it programmed is compared with the decoded read-back, using the plan's
    // users.
    m_outcome.differences = CompareModuleSettings(m_link.programmedSettings(),
                                                  DecodedModuleSettings(m_link.reader().image()), m_plan.users);
    if (m_outcome.differences.isEmpty()) {
        m_host.AddInfoLine(ModuleMessages::VerifyPassed());
        finish(ProgrammingOutcome::Ending::Verified, SeriesWords::Verified(), SeriesWords::Matched());
        return;
    }
    // The first difference names the place quoted in the line; the count covers all of them.
    const SettingDifference& first = m_outcome.differences.constFirst();
    const QString line = ModuleMessages::VerifyFailed(m_outcome.differences, DifferencePlace(first));
    m_host.AddInfoLine(line);
    finish(ProgrammingOutcome::Ending::Differed, SeriesWords::FailedBecause(line), SeriesWords::Differed());
}

void ProgrammingSequence::finish(ProgrammingOutcome::Ending ending, const QString& result, const QString& verification)
{
    // m_step is already Idle when stepChanged and finished go out, so a slot reacting to them sees
    // the run over.
    m_step = Step::Idle;
    m_outcome.ending = ending;
    m_outcome.result = result;
    m_outcome.verification = verification;
    emit stepChanged();
    emit finished(m_outcome);
}

SeriesLogEntry SeriesLogEntryOf(const SeriesRow& row, const ProgrammingOutcome& outcome)
{
    SeriesLogEntry entry;
    entry.row = row.number;
    entry.label = row.label;
    // The time is taken when the entry is built, not when the run ended.
    entry.at = QDateTime::currentDateTime();
    entry.result = outcome.result;
    entry.verification = outcome.verification;
    entry.backup = outcome.backup;
    return entry;
}
