#pragma once

#include "ConfigRecord.h"
#include "ModuleReader.h"
#include "SeriesLog.h"
#include "SettingsComparison.h"
#include "SettingsSeries.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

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
        // "programuj" of the window: the users' numbers are checked before
        // the copy and again before the run (the link's own line when one is
        // not international); a record of the menu or the command line is
        // programmed as it is.
        bool checkNumbers = false;
    };
    // The settings to program, asked for when the programming run starts
    // (after the copy before, during which the window may still be edited).
    using SettingsSource = std::function<TConfigRecord()>;

    ProgrammingSequence(LinkExchange& link, LinkHost& host, QObject* parent = nullptr);

    // Starts programming the settings. False when nothing was started: a
    // sequence runs already, or the users' numbers are checked and not
    // international (the link has said so).
    // finished() is emitted once for every start that returns true, and may
    // come before start returns (a port that fails at once).
    bool start(const Plan& plan, SettingsSource settings);
    bool running() const { return m_step != Step::Idle; }
    // The module is read back after programming.
    bool checking() const { return m_step == Step::Verifying; }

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
    SettingsSource m_settings;
    bool m_programmed = false;
    ProgrammingOutcome m_outcome;
};
