#pragma once

#include "ConfigRecord.h"
#include "ModuleReader.h"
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
// settings in the window, Config and ModuleImage stay as they are.
class ModuleCommands : public QObject {
    Q_OBJECT
public:
    ModuleCommands(TGlownaF& window, SettingsPages& pages, LinkExchange& link, QObject* parent = nullptr);

    // Puts the menu into the bar before the menu `before`.
    void BuildMenu(QMenuBar* bar, QAction* before);

    // "programuj": with no check mark on, the programming run as it always was.
    void Program();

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

    ModuleReader& reader() { return m_reader; }
    ComparisonDialog* comparisonDialog() const { return m_dialog; }

private:
    enum class Step {
        Idle,
        Comparing,
        SavingCopy,
        BackingUp,
        Verifying,
    };

    bool StartReading(Step step);
    void OnRead(ModuleReader::Outcome outcome);
    void OnProgrammingSucceeded();
    void FinishCompare();
    void FinishCopy();
    void FinishBackup();
    void FinishVerify();
    TUserDirectory WindowUsers() const;
    QString ChooseCopyFile();
    void ShowDifferences(const QList<SettingDifference>& differences, const QString& titleA, const QString& titleB);

    TGlownaF& m_window;
    SettingsPages& m_pages;
    LinkExchange& m_link;
    ModuleReader m_reader;
    Step m_step = Step::Idle;
    QString m_copyPath;
    TConfigRecord m_sent{};
    QList<SettingDifference> m_verifyDifferences;

    QAction* m_compare = nullptr;
    QAction* m_saveCopy = nullptr;
    QAction* m_verify = nullptr;
    QAction* m_backup = nullptr;
    QAction* m_showBackups = nullptr;
    QAction* m_showVerify = nullptr;
    QFileDialog* m_copyDialog = nullptr;
    QPointer<ComparisonDialog> m_dialog;
};
