#pragma once

#include "ProgrammingSequence.h"
#include "SeriesLog.h"
#include "SettingsSeries.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class ModuleLine;

// A series of modules on the line: the CSV's rows, each programmed as a single
// "programuj" of its settings (the template with the row's values) would send
// them, with the copy before and the check after as the plan says. Each row's
// end is judged by how its programming ended and appended to the log. The
// series dialog and the command line drive it row by row alike.
class SeriesRun : public QObject {
    Q_OBJECT
public:
    SeriesRun(ModuleLine& line, SettingsSeries series, QObject* parent = nullptr);

    const SettingsSeries& series() const { return m_series; }
    qsizetype rowCount() const { return m_series.rows.size(); }

    // The log each row's end is appended to; empty: none.
    void setLogPath(const QString& path) { m_logPath = path; }
    const QString& logPath() const { return m_logPath; }
    // Writes the log's header now when the log is new. Throws AppError.
    void startLog() const;

    // Programs the row with the template given (the row checked against it
    // first, as before the series began). Throws AppError naming the row when
    // its settings cannot be programmed; false when the line is in use.
    // rowEnded() tells the end.
    bool programRow(qsizetype index, const SettingsPair& templatePair, ProgrammingSequence::Plan plan);
    // The row is left out, or the series is stopped before it: said in the log.
    void skipRow(qsizetype index);
    void stopBefore(qsizetype index);

    // The row being programmed, or -1.
    qsizetype runningRow() const { return m_running; }

    // How each row last ended.
    enum class RowState {
        Waiting,
        Running,
        Succeeded,  // programmed (and, when asked, checked)
        Failed,
        Skipped,
    };
    RowState rowState(qsizetype index) const { return m_states.at(index); }
    // The last result of the row in the log's words, empty when not reached.
    const QString& rowResult(qsizetype index) const { return m_results.at(index); }

    struct Summary {
        int programmed = 0;  // succeeded
        int verified = 0;    // succeeded and checked
        int failed = 0;
        int skipped = 0;  // skipped, or not reached
        // "Zaprogramowane: 2, sprawdzone: 1, nieudane: 1." and with
        // `withSkipped` ", pominięte: 0" before the full stop.
        QString text(bool withSkipped) const;
    };
    Summary summary() const;

signals:
    void rowStarted(qsizetype index);
    void rowEnded(qsizetype index, const ProgrammingOutcome& outcome);
    // A line of the log could not be written: why.
    void logFailed(const QString& message);

private:
    void onProgrammed(const ProgrammingOutcome& outcome);
    void log(const SeriesLogEntry& entry);
    SeriesLogEntry entryOf(qsizetype index, const QString& result) const;

    ModuleLine& m_line;
    SettingsSeries m_series;
    QString m_logPath;
    QList<RowState> m_states;
    QList<QString> m_results;
    QList<bool> m_verified;
    qsizetype m_running = -1;
};
