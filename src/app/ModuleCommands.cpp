/*
 * ModuleCommands connects the menu "Moduł" and "programuj" to a ModuleLine and a SettingsDocument.
 * Commands that read the module only ask the line; the image comes back later through moduleRead
 * with the purpose it was asked for, and OnModuleRead sends it on to the compare or the copy. Two
 * members carry state between a request and its answer: m_copyPath is set before a copy read and
 * used when the image arrives, and m_verifyDifferences is set by OnProgrammed and shown on
 * request. m_checks holds the check marks; Program builds its plan from them, and the series
 * dialog is handed the same object.
 */
#include "ModuleCommands.h"

#include "SettingsModel.h"

#include "AppError.h"
#include "ComparisonDialog.h"
#include "ErrorBox.h"
#include "ExternalLinks.h"
#include "ModuleBackups.h"
#include "ModuleMessages.h"
#include "ModuleSettings.h"
#include "ProgrammingCheck.h"
#include "ProgrammingChecks.h"
#include "SeriesDialog.h"
#include "SettingsDocument.h"
#include "SettingsFile.h"
#include "Warning.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QUrl>

namespace {

// Unlike the entry helper in the main menu, this one sets no shortcut.
QAction* AddEntry(QMenu* menu, const QString& name, const QString& caption)
{
    QAction* entry = menu->addAction(caption);
    entry->setObjectName(name);
    return entry;
}

}  // namespace

// m_checks is parented to this object, so it is deleted with it, and this object is deleted with
// the window.
ModuleCommands::ModuleCommands(ModuleLine& line, SettingsDocument& document, QWidget* window)
    : QObject(window), m_line(line), m_document(document), m_window(window), m_checks(new ProgrammingChecks(this))
{
    // Both a change of the line's state and a change of its busy flag re-evaluate which commands
    // may be used.
    connect(&m_line, &ModuleLine::stateChanged, this, &ModuleCommands::UpdateLineCommands);
    connect(&m_line, &ModuleLine::busyChanged, this, &ModuleCommands::UpdateLineCommands);
    connect(&m_line, &ModuleLine::programmed, this, &ModuleCommands::OnProgrammed);
    connect(&m_line, &ModuleLine::moduleRead, this, &ModuleCommands::OnModuleRead);
}

void ModuleCommands::BuildMenu(QMenuBar* bar, QAction* before)
{
    auto* menu = new QMenu(QStringLiteral("&Moduł"), bar);
    menu->setObjectName(QStringLiteral("Modul1"));
    // With a null `before`, Qt appends the menu at the end of the bar.
    bar->insertMenu(before, menu);

    m_compare = AddEntry(menu, QStringLiteral("PorownajZModulem1"), QStringLiteral("&Porównaj z modułem"));
    connect(m_compare, &QAction::triggered, this, &ModuleCommands::CompareWithModule);
    m_saveCopy = AddEntry(menu, QStringLiteral("ZapiszKopieModulu1"), QStringLiteral("&Zapisz kopię modułu ..."));
    connect(m_saveCopy, &QAction::triggered, this, &ModuleCommands::SaveModuleCopy);
    m_series = AddEntry(menu, QStringLiteral("SeriaModulow1"), QStringLiteral("&Seria modułów ..."));
    connect(m_series, &QAction::triggered, this, &ModuleCommands::OpenSeries);
    menu->addSeparator();

    m_verify = AddEntry(menu, QStringLiteral("SprawdzajPoProgramowaniu1"), QStringLiteral("Sprawdzaj po pr&ogramowaniu"));
    m_verify->setCheckable(true);
    // The check marks start from the values m_checks holds, and toggling them writes back through
    // setVerify and setBackup.
    m_verify->setChecked(m_checks->verify());
    connect(m_verify, &QAction::toggled, m_checks, &ProgrammingChecks::setVerify);
    m_backup = AddEntry(menu, QStringLiteral("KopiaPrzedProgramowaniem1"), QStringLiteral("&Kopia modułu przed programowaniem"));
    m_backup->setCheckable(true);
    m_backup->setChecked(m_checks->backup());
    connect(m_backup, &QAction::toggled, m_checks, &ProgrammingChecks::setBackup);
    menu->addSeparator();

    m_showVerify = AddEntry(menu, QStringLiteral("RozniceWeryfikacji1"), QStringLiteral("Pokaż &różnice weryfikacji"));
    // This stays disabled until a run ends with a non-empty list of differences.
    m_showVerify->setEnabled(false);
    connect(m_showVerify, &QAction::triggered, this, &ModuleCommands::ShowVerifyDifferences);
    m_showBackups = AddEntry(menu, QStringLiteral("PokazKopieZapasowe1"), QStringLiteral("Pokaż kopie z&apasowe"));
    connect(m_showBackups, &QAction::triggered, this, &ModuleCommands::ShowBackups);
}

void ModuleCommands::UpdateLineCommands()
{
    // A series opened while a module is programmed would take the place of
    // the series that programs it, and that module's end would be lost.
    const bool free = m_line.acceptsCommands();
    // The actions are null until BuildMenu runs, and the line's signals can arrive before then.
    for (QAction* command : {m_compare, m_saveCopy, m_series})
        if (command)
            command->setEnabled(free);
}

void ModuleCommands::Program()
{
    // Values the module would cut stop the run before anything goes on the
    // line; numbers that are not international keep the line's own message.
    const SettingsPair shown = m_document.settings();
    const ProgrammingCheck check = CheckBeforeProgramming(shown.config, shown.users);
    // Only this problem stops the run here; any other result goes on to the line.
    if (check.problem == ProgrammingCheck::Problem::NotStoredWhole) {
        ShowWarning(m_window, check.message());
        return;
    }
    ProgrammingSequence::Plan plan = m_checks->plan(shown.users);
    // The number check is switched on whatever plan() returned.
    plan.checkNumbers = true;
    // The settings as the window shows them when the run starts.
    m_line.program(plan, [this] { return m_document.settings().config; });
}

void ModuleCommands::OnProgrammed(const ProgrammingOutcome& outcome)
{
    using Ending = ProgrammingOutcome::Ending;
    // Other endings leave the earlier differences, and the state of the menu entry, as they were.
    if (outcome.ending == Ending::Verified || outcome.ending == Ending::Differed) {
        m_verifyDifferences = outcome.differences;
        m_showVerify->setEnabled(!m_verifyDifferences.isEmpty());
    }
}

void ModuleCommands::CompareWithModule()
{
    // The image comes back through moduleRead with the purpose Compare and is handled by
    // FinishCompare.
    m_line.readModule(ModuleLine::ReadPurpose::Compare);
}

void ModuleCommands::SaveModuleCopy()
{
    // Checking before the dialog spares the user from choosing a file for a read the line would
    // not start.
    if (!m_line.acceptsCommands())
        return;
    // The path is kept in the member, because FinishCopy reads it when the image arrives later.
    m_copyPath = ChooseCopyFile();
    if (m_copyPath.isEmpty())
        return;
    m_line.readModule(ModuleLine::ReadPurpose::Copy);
}

void ModuleCommands::OpenSeries()
{
    SeriesDialog::Open(m_line, m_document, *m_checks, m_window);
}

QString ModuleCommands::ChooseCopyFile()
{
    // Made when first used (most sessions never save a copy), then kept, so
    // that it keeps its folder between uses.
    if (!m_copyDialog) {
        m_copyDialog = new QFileDialog(m_window);
        m_copyDialog->setObjectName(QStringLiteral("SaveModuleDialog"));
        m_copyDialog->setAcceptMode(QFileDialog::AcceptSave);
        m_copyDialog->setFileMode(QFileDialog::AnyFile);
        m_copyDialog->setDefaultSuffix(QStringLiteral("orv"));
        m_copyDialog->setNameFilters({QStringLiteral("pliki orv (*.orv)"), QStringLiteral("Wszystkie (*.*)")});
        m_copyDialog->setWindowTitle(QStringLiteral("Zapisz kopię modułu"));
    }
    // Clearing the name field keeps the previous name from being offered again. This happens only
    // when the dialog has a line edit with that object name.
    if (auto* name = m_copyDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        name->clear();
    if (m_copyDialog->exec() != QDialog::Accepted)
        return {};
    return m_copyDialog->selectedFiles().value(0);
}

void ModuleCommands::ShowBackups()
{
    const QString folder = DefaultBackupFolder();
    // The folder is created first, so it can be opened even before any backup has been written.
    QDir().mkpath(folder);
    OpenExternalLink(QUrl::fromLocalFile(folder));
}

void ModuleCommands::ShowVerifyDifferences()
{
    if (!m_verifyDifferences.isEmpty())
        ShowDifferences(m_verifyDifferences, QStringLiteral("wysłano"), QStringLiteral("w module"));
}

void ModuleCommands::OnModuleRead(ModuleLine::ReadPurpose purpose, const TModuleImage& image)
{
    // Any purpose other than Compare is treated as a copy.
    if (purpose == ModuleLine::ReadPurpose::Compare)
        FinishCompare(image);
    else
        FinishCopy(image);
}

void ModuleCommands::FinishCompare(const TModuleImage& image)
{
    // The window as "programuj" would send it now, stored into copies.
    const SettingsPair shown = m_document.settings();
    // The window's users are passed in along with both configurations, so that differences in them
    // can be listed.
    const QList<SettingDifference> differences =
        CompareModuleSettings(shown.config, DecodedModuleSettings(image), shown.users);
    if (differences.isEmpty()) {
        m_line.say(ModuleMessages::SameAsWindow());
        return;
    }
    m_line.say(ModuleMessages::DiffersFromWindow(differences.size()));
    ShowDifferences(differences, QStringLiteral("w oknie"), QStringLiteral("w module"));
}

void ModuleCommands::FinishCopy(const TModuleImage& image)
{
    try {
        // The module gives the configuration; the users saved with it are taken from the window.
        SaveSettingsFile(DecodedModuleSettings(image), m_copyPath, m_document.settings().users);
        m_line.say(ModuleMessages::CopySaved(QDir::toNativeSeparators(m_copyPath)));
    } catch (const AppError& error) {
        ShowErrorBox(m_window, error.message());
    }
}

void ModuleCommands::ShowDifferences(const QList<SettingDifference>& differences, const QString& titleA,
                                     const QString& titleB)
{
    // At most one comparison dialog exists. The QPointer turns null once a closed dialog deletes
    // itself (WA_DeleteOnClose), and deleting null does nothing.
    delete m_dialog;
    m_dialog = new ComparisonDialog(titleA, titleB, m_window);
    m_dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_dialog->ShowDifferences(differences);
    // open() returns at once, so the window keeps handling the line's signals while the dialog is
    // shown.
    m_dialog->open();
}
