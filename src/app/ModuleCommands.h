#pragma once

#include "ComparisonDialog.h"
#include "ModuleLine.h"
#include "ProgrammingSequence.h"
#include "SettingsComparison.h"

#include <QObject>
#include <QPointer>
#include <QString>

class ProgrammingChecks;
class QAction;
class QFileDialog;
class QMenuBar;
class QWidget;
class SettingsDocument;

// "programuj" and the menu "Moduł": comparing the module with the window,
// saving a copy of the module, a series of modules, checking the module after
// programming and backing it up before. Every command that reads the module
// reads it into an image of its own; the settings of the window stay as they
// are. The copy before, the run and the check after are the line's; the menu
// gives it the check marks and shows what it found.
class ModuleCommands : public QObject {
    Q_OBJECT
public:
    // `window` is the parent of the boxes and dialogs the commands open.
    ModuleCommands(ModuleLine& line, SettingsDocument& document, QWidget* window);

    // Puts the menu into the bar before the menu `before`.
    void BuildMenu(QMenuBar* bar, QAction* before);

    // "programuj": the settings the window holds when the run starts.
    void Program();
    void CompareWithModule();
    void SaveModuleCopy();
    void OpenSeries();
    void ShowBackups();
    void ShowVerifyDifferences();

    ProgrammingChecks& checks() const { return *m_checks; }
    ComparisonDialog* comparisonDialog() const { return m_dialog; }

private:
    void UpdateLineCommands();
    void OnProgrammed(const ProgrammingOutcome& outcome);
    void OnModuleRead(ModuleLine::ReadPurpose purpose, const TModuleImage& image);
    void FinishCompare(const TModuleImage& image);
    void FinishCopy(const TModuleImage& image);
    QString ChooseCopyFile();
    void ShowDifferences(const QList<SettingDifference>& differences, const QString& titleA, const QString& titleB);

    ModuleLine& m_line;
    SettingsDocument& m_document;
    QWidget* m_window;
    ProgrammingChecks* m_checks;
    QString m_copyPath;
    QList<SettingDifference> m_verifyDifferences;

    QAction* m_compare = nullptr;
    QAction* m_saveCopy = nullptr;
    QAction* m_series = nullptr;
    QAction* m_verify = nullptr;
    QAction* m_backup = nullptr;
    QAction* m_showBackups = nullptr;
    QAction* m_showVerify = nullptr;
    QFileDialog* m_copyDialog = nullptr;
    QPointer<ComparisonDialog> m_dialog;
};
