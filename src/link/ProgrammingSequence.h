#pragma once

#include "ConfigRecord.h"
#include "ModuleReader.h"
#include "SeriesLog.h"
#include "SettingsComparison.h"
#include "SettingsSeries.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class LinkExchange;
class LinkHost;

// What became of one module programmed by a ProgrammingSequence.
struct ProgrammingOutcome {
    enum class Ending {
        Programmed,     // programmed, not checked
        Verified,       // programmed, and the module holds what was sent
        Differed,       // programmed, but the module holds something else
        NotVerified,    // programmed, but the module did not answer the check
        NotProgrammed,  // the programming run failed
        NoBackup,       // the copy before could not be read or saved: nothing was sent
    };
    Ending ending = Ending::NotProgrammed;
    QString result;                        // SeriesWords: programmed, verified, or failed with its reason
    QString verification;                  // SeriesWords: matched, differed, not read; empty when not checked
    QString backup;                        // the copy taken before, or empty
    QList<SettingDifference> differences;  // of the check: sent against the module

    bool programmed() const { return ending != Ending::NotProgrammed && ending != Ending::NoBackup; }
    bool failed() const { return ending != Ending::Programmed && ending != Ending::Verified; }
};

// The series log's line for a row of a series programmed with this outcome, dated now.
SeriesLogEntry SeriesLogEntryOf(const SeriesRow& row, const ProgrammingOutcome& outcome);

// Programming one module as the window and the command line both do it: a
// copy of the module first when asked (a read or a save that fails stops the
// run before anything is sent), the programming run, then the check when
// asked (the module read back and compared with what was sent). Every step's
// line goes to the host's information list, a port's error to its error box,
// and the host is busy from the first step to the last.
class ProgrammingSequence : public QObject {
    Q_OBJECT
public:
    struct Plan {
        QString backupFolder;    // empty: no copy before
        bool verify = false;     // read the module back and compare
        TUserDirectory users{};  // kept with the copy, and naming the users in the comparison
    };

    ProgrammingSequence(LinkExchange& link, LinkHost& host, QObject* parent = nullptr);

    // Starts programming the pages as "programuj" stores them, or the record
    // given as it is. False when nothing was started: a sequence runs already,
    // or the users' numbers are not international (the link has said so).
    // finished() is emitted once for every start that returns true, and may
    // come before start returns (a port that fails at once).
    bool start(const Plan& plan, const std::optional<TConfigRecord>& record = std::nullopt);
    bool running() const { return m_step != Step::Idle; }

signals:
    // A step began or ended: the line's commands may change.
    void stepChanged();
    void finished(const ProgrammingOutcome& outcome);

private:
    enum class Step {
        Idle,
        BackingUp,
        Programming,
        Verifying,
    };

    void startReading(Step step);
    void onRead(ModuleReader::Outcome outcome);
    void onProgrammingSucceeded();
    void onExchangeEnded();
    void saveBackup();
    void program();
    void compare();
    void finish(ProgrammingOutcome::Ending ending, const QString& result, const QString& verification = {});

    LinkExchange& m_link;
    LinkHost& m_host;
    Step m_step = Step::Idle;
    Plan m_plan;
    std::optional<TConfigRecord> m_record;
    bool m_programmed = false;
    ProgrammingOutcome m_outcome;
};
