/*
 * Runs one row at a time on the module line. programRow checks the row alone, builds its stored
 * settings and hands them to the line; the line's programmed signal then reaches onProgrammed,
 * which records the row's state, result and check and logs it. m_running ties the two together, so
 * an outcome while no row runs is ignored. Skipped and stopped rows are only logged, and a log
 * write that throws AppError is reported through logFailed.
 */
#include "SeriesRun.h"

#include "AppError.h"
#include "ModuleLine.h"
#include "SeriesCheck.h"
#include "SettingsModel.h"

#include <QDateTime>

SeriesRun::SeriesRun(ModuleLine& line, SettingsSeries series, QObject* parent)
    : QObject(parent),
      m_line(line),
      m_series(std::move(series)),
      m_states(m_series.rows.size(), RowState::Waiting),
      m_results(m_series.rows.size()),
      m_verified(m_series.rows.size(), false)
{
    connect(&m_line, &ModuleLine::programmed, this, &SeriesRun::onProgrammed);
}

void SeriesRun::startLog() const
{
    if (!m_logPath.isEmpty())
        StartSeriesLog(m_logPath, m_series.separator);
}

bool SeriesRun::programRow(qsizetype index, const SettingsPair& templatePair, ProgrammingSequence::Plan plan)
{
    if (m_running >= 0 || !m_line.acceptsCommands())
        return false;
    const SeriesRow& row = m_series.rows.at(index);
    // The row is checked alone, in a series of the same keys holding only that row, so the first
    // fault is that row's.
    SettingsSeries one;
    one.keys = m_series.keys;
    one.rows = {row};
    const QStringList faults = CheckSettingsSeries(templatePair, one);
    if (!faults.isEmpty())
        throw AppError(faults.first());
    const SettingsPair pair = SeriesRowSettings(templatePair, m_series, row);
    // Built now and captured by value, so the line's source returns this same record whenever the
    // programming run asks for it.
    const TConfigRecord stored = StoredAfterOpening(pair.config);
    plan.users = pair.users;
    // The row's settings were already checked above, so the sequence does not check the numbers
    // again.
    plan.checkNumbers = false;
    m_running = index;
    m_states[index] = RowState::Running;
    emit rowStarted(index);
    if (!m_line.program(plan, [stored] { return stored; })) {
        // A refused start leaves no row running.
        m_running = -1;
        m_states[index] = m_results.at(index).isEmpty() ? RowState::Waiting : m_states.at(index);
        return false;
    }
    return true;
}

void SeriesRun::onProgrammed(const ProgrammingOutcome& outcome)
{
    const qsizetype index = m_running;
    if (index < 0)
        return;  // a run of another command
    m_running = -1;
    // Programmed and Verified count as success; Differed, NotVerified, NotProgrammed and NoBackup
    // count as failed.
    m_states[index] = outcome.failed() ? RowState::Failed : RowState::Succeeded;
    m_results[index] = outcome.result;
    m_verified[index] = outcome.ending == ProgrammingOutcome::Ending::Verified;
    log(SeriesLogEntryOf(m_series.rows.at(index), outcome));
    emit rowEnded(index, outcome);
}

void SeriesRun::skipRow(qsizetype index)
{
    m_states[index] = RowState::Skipped;
    m_results[index] = SeriesWords::Skipped();
    m_verified[index] = false;
    log(entryOf(index, SeriesWords::Skipped()));
}

void SeriesRun::stopBefore(qsizetype index)
{
    // Only logged: the row's state and result stay as they were.
    log(entryOf(index, SeriesWords::Stopped()));
}

SeriesLogEntry SeriesRun::entryOf(qsizetype index, const QString& result) const
{
    const SeriesRow& row = m_series.rows.at(index);
    // Nothing was sent, so the last two fields of the entry stay empty.
    return {row.number, row.label, QDateTime::currentDateTime(), result, {}, {}};
}

void SeriesRun::log(const SeriesLogEntry& entry)
{
    if (m_logPath.isEmpty())
        return;
    try {
        AppendSeriesLog(m_logPath, entry, m_series.separator);
    } catch (const AppError& error) {
        emit logFailed(error.message());
    }
}

SeriesRun::Summary SeriesRun::summary() const
{
    Summary summary;
    for (qsizetype i = 0; i < m_states.size(); ++i) {
        switch (m_states.at(i)) {
        case RowState::Succeeded:
            ++summary.programmed;
            // The bool adds 1 for a checked row and 0 otherwise.
            summary.verified += m_verified.at(i);
            break;
        case RowState::Failed:
            ++summary.failed;
            break;
        // A row never reached, or one still running, counts as skipped.
        case RowState::Waiting:
        case RowState::Running:
        case RowState::Skipped:
            ++summary.skipped;
            break;
        }
    }
    return summary;
}

QString SeriesRun::Summary::text(bool withSkipped) const
{
    QString text =
        QStringLiteral("Zaprogramowane: %1, sprawdzone: %2, nieudane: %3").arg(programmed).arg(verified).arg(failed);
    if (withSkipped)
        text += QStringLiteral(", pominięte: %1").arg(skipped);
    return text + u'.';
}
