#pragma once

#include "ConfigRecord.h"
#include "ModuleReader.h"
#include "ProgrammingSequence.h"
#include "SettingsComparison.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include "ComparisonDialog.h"
class LinkExchange;
class QAction;
class QFileDialog;
class QMenu;
class QMenuBar;
class QPushButton;
class SettingsPages;
class TGlownaF;

// The menu "Moduł": comparing the module with the window, saving a copy of
// the module, checking it after programming and backing it up before. Every
// command that uses the line reads the module into an image of its own; the
// settings in the window, Config and ModuleImage stay as they are. The copy
// before, the run and the check after are the link's ProgrammingSequence; the
// menu gives it the check marks and shows what it found.
class ModuleCommands : public QObject {
    Q_OBJECT
public:
    ModuleCommands(TGlownaF& window, SettingsPages& pages, LinkExchange& link, QObject* parent = nullptr);

    // Puts the menu into the bar before the menu `before`.
    void BuildMenu(QMenuBar* bar, QAction* before);

    // "programuj": with no check mark on, the programming run as it always was.
    void Program();
    // The record given programmed as "programuj" programs the pages, with the
    // copy before and the check after as the check marks say; the pages,
    // Config and Users stay as they are. False when the line is busy.
    // recordRunEnded tells how it ended.
    bool ProgramRecord(const TConfigRecord& config);

    void CompareWithModule();
    void SaveModuleCopy();
    void ShowBackups();
    void ShowVerifyDifferences();

    // The lasting choices, kept in the program's settings.
    bool VerifyAfterProgramming() const;
    bool BackupBeforeProgramming() const;

    // Called when the line becomes busy or free (also by the window's own exchanges).
    void UpdateLineCommands();
    // No exchange of the window or of this menu uses the line.
    bool LineFree() const;

    ModuleReader& reader();
    ComparisonDialog* comparisonDialog() const { return m_dialog; }

signals:
    void recordRunEnded(const ProgrammingOutcome& outcome);

private:
    enum class Step {
        Idle,
        Comparing,
        SavingCopy,
    };

    bool StartReading(Step step);
    void OnRead(ModuleReader::Outcome outcome);
    ProgrammingSequence::Plan CheckMarksPlan() const;
    void OnProgrammed(const ProgrammingOutcome& outcome);
    void FinishCompare();
    void FinishCopy();
    TUserDirectory WindowUsers() const;
    QString ChooseCopyFile();
    void ShowDifferences(const QList<SettingDifference>& differences, const QString& titleA, const QString& titleB);

    TGlownaF& m_window;
    SettingsPages& m_pages;
    LinkExchange& m_link;
    ProgrammingSequence m_sequence;
    Step m_step = Step::Idle;
    QString m_copyPath;
    QList<SettingDifference> m_verifyDifferences;
    // The sequence runs for ProgramRecord: its end is told by recordRunEnded.
    bool m_recordRun = false;

    QAction* m_compare = nullptr;
    QAction* m_saveCopy = nullptr;
    QAction* m_verify = nullptr;
    QAction* m_backup = nullptr;
    QAction* m_showBackups = nullptr;
    QAction* m_showVerify = nullptr;
    QFileDialog* m_copyDialog = nullptr;
    QPointer<ComparisonDialog> m_dialog;
};
