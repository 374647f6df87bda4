#include "ModuleCommands.h"

#include "SettingsModel.h"

#include "AppError.h"
#include "ComparisonDialog.h"
#include "ErrorBox.h"
#include "ExternalLinks.h"
#include "LinkExchange.h"
#include "LinkMessages.h"
#include "MainWindow.h"
#include "ModuleBackups.h"
#include "ModuleMessages.h"
#include "ModuleSettings.h"
#include "SeriesDialog.h"
#include "SettingsFile.h"
#include "SettingsPages.h"
#include "Warning.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QUrl>

#include <utility>

namespace {

const QString VerifyKey = QStringLiteral("Modul/SprawdzajPoProgramowaniu");
const QString BackupKey = QStringLiteral("Modul/KopiaPrzedProgramowaniem");

QSettings ProgramSettings()
{
    return QSettings(QStringLiteral("Varnel"), QStringLiteral("Varnel"));
}

QAction* AddEntry(QMenu* menu, const QString& name, const QString& caption)
{
    QAction* entry = menu->addAction(caption);
    entry->setObjectName(name);
    return entry;
}

}  // namespace

ModuleCommands::ModuleCommands(TGlownaF& window, SettingsPages& pages, LinkExchange& link, QObject* parent)
    : QObject(parent), m_window(window), m_pages(pages), m_link(link), m_sequence(link, window)
{
    connect(&m_link.reader(), &ModuleReader::finished, this, &ModuleCommands::OnRead);
    connect(&m_link, &LinkExchange::exchangeEnded, this, &ModuleCommands::UpdateLineCommands);
    connect(&m_sequence, &ProgrammingSequence::stepChanged, this, &ModuleCommands::UpdateLineCommands);
    connect(&m_sequence, &ProgrammingSequence::finished, this, &ModuleCommands::OnProgrammed);
}

ModuleReader& ModuleCommands::reader()
{
    return m_link.reader();
}

void ModuleCommands::BuildMenu(QMenuBar* bar, QAction* before)
{
    auto* menu = new QMenu(QStringLiteral("&Moduł"), bar);
    menu->setObjectName(QStringLiteral("Modul1"));
    bar->insertMenu(before, menu);

    m_compare = AddEntry(menu, QStringLiteral("PorownajZModulem1"), QStringLiteral("&Porównaj z modułem"));
    connect(m_compare, &QAction::triggered, this, &ModuleCommands::CompareWithModule);
    m_saveCopy = AddEntry(menu, QStringLiteral("ZapiszKopieModulu1"), QStringLiteral("&Zapisz kopię modułu ..."));
    connect(m_saveCopy, &QAction::triggered, this, &ModuleCommands::SaveModuleCopy);
    QAction* series = AddEntry(menu, QStringLiteral("SeriaModulow1"), QStringLiteral("&Seria modułów ..."));
    connect(series, &QAction::triggered, this, [this] { SeriesDialog::Open(m_window, *this); });
    menu->addSeparator();

    QSettings settings = ProgramSettings();
    m_verify = AddEntry(menu, QStringLiteral("SprawdzajPoProgramowaniu1"), QStringLiteral("Sprawdzaj po pr&ogramowaniu"));
    m_verify->setCheckable(true);
    m_verify->setChecked(settings.value(VerifyKey, false).toBool());
    connect(m_verify, &QAction::toggled, this, [](bool on) { ProgramSettings().setValue(VerifyKey, on); });
    m_backup = AddEntry(menu, QStringLiteral("KopiaPrzedProgramowaniem1"), QStringLiteral("&Kopia modułu przed programowaniem"));
    m_backup->setCheckable(true);
    m_backup->setChecked(settings.value(BackupKey, false).toBool());
    connect(m_backup, &QAction::toggled, this, [](bool on) { ProgramSettings().setValue(BackupKey, on); });
    menu->addSeparator();

    m_showVerify = AddEntry(menu, QStringLiteral("RozniceWeryfikacji1"), QStringLiteral("Pokaż &różnice weryfikacji"));
    m_showVerify->setEnabled(false);
    connect(m_showVerify, &QAction::triggered, this, &ModuleCommands::ShowVerifyDifferences);
    m_showBackups = AddEntry(menu, QStringLiteral("PokazKopieZapasowe1"), QStringLiteral("Pokaż kopie z&apasowe"));
    connect(m_showBackups, &QAction::triggered, this, &ModuleCommands::ShowBackups);
}

bool ModuleCommands::VerifyAfterProgramming() const { return m_verify && m_verify->isChecked(); }
bool ModuleCommands::BackupBeforeProgramming() const { return m_backup && m_backup->isChecked(); }

bool ModuleCommands::LineFree() const
{
    return !m_window.LineBusy() && !m_link.reader().isRunning() && m_link.atRest() && !m_sequence.running();
}

void ModuleCommands::UpdateLineCommands()
{
    const bool free = LineFree();
    for (QAction* command : {m_compare, m_saveCopy})
        if (command)
            command->setEnabled(free);
}

ProgrammingSequence::Plan ModuleCommands::CheckMarksPlan() const
{
    ProgrammingSequence::Plan plan;
    plan.backupFolder = BackupBeforeProgramming() ? DefaultBackupFolder() : QString();
    plan.verify = VerifyAfterProgramming();
    plan.users = WindowUsers();
    return plan;
}

void ModuleCommands::Program()
{
    // Values the module would cut stop the run before anything goes on the
    // line; numbers that are not international keep their own message first.
    if (UsersNumbersInternational(m_window.ShownSettings().config)) {
        const QList<SettingDifference> cut = ValuesNotStoredWhole(m_window.ShownSettings().config, WindowUsers());
        if (!cut.isEmpty()) {
            ShowWarning(&m_window, ModuleMessages::NotStoredWhole(cut));
            return;
        }
    }
    ProgrammingSequence::Plan plan = CheckMarksPlan();
    plan.checkNumbers = true;
    // The settings as the window shows them when the run starts.
    m_sequence.start(plan, [this] { return m_window.ShownSettings().config; });
}

bool ModuleCommands::ProgramRecord(const TConfigRecord& config)
{
    if (!LineFree())
        return false;
    m_recordRun = true;
    if (!m_sequence.start(CheckMarksPlan(), [config] { return config; })) {
        m_recordRun = false;
        return false;
    }
    return true;
}

void ModuleCommands::OnProgrammed(const ProgrammingOutcome& outcome)
{
    using Ending = ProgrammingOutcome::Ending;
    if (outcome.ending == Ending::Verified || outcome.ending == Ending::Differed) {
        m_verifyDifferences = outcome.differences;
        m_showVerify->setEnabled(!m_verifyDifferences.isEmpty());
    }
    if (std::exchange(m_recordRun, false))
        emit recordRunEnded(outcome);
}

void ModuleCommands::CompareWithModule()
{
    StartReading(Step::Comparing);
}

void ModuleCommands::SaveModuleCopy()
{
    if (m_window.LineBusy() || m_link.reader().isRunning())
        return;
    m_copyPath = ChooseCopyFile();
    if (m_copyPath.isEmpty())
        return;
    StartReading(Step::SavingCopy);
}

QString ModuleCommands::ChooseCopyFile()
{
    // Made when first used (most sessions never save a copy), then kept, so
    // that it keeps its folder between uses.
    if (!m_copyDialog) {
        m_copyDialog = new QFileDialog(&m_window);
        m_copyDialog->setObjectName(QStringLiteral("SaveModuleDialog"));
        m_copyDialog->setAcceptMode(QFileDialog::AcceptSave);
        m_copyDialog->setFileMode(QFileDialog::AnyFile);
        m_copyDialog->setDefaultSuffix(QStringLiteral("orv"));
        m_copyDialog->setNameFilters({QStringLiteral("pliki orv (*.orv)"), QStringLiteral("Wszystkie (*.*)")});
        m_copyDialog->setWindowTitle(QStringLiteral("Zapisz kopię modułu"));
    }
    if (auto* name = m_copyDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        name->clear();
    if (m_copyDialog->exec() != QDialog::Accepted)
        return {};
    return m_copyDialog->selectedFiles().value(0);
}

void ModuleCommands::ShowBackups()
{
    const QString folder = DefaultBackupFolder();
    QDir().mkpath(folder);
    OpenExternalLink(QUrl::fromLocalFile(folder));
}

void ModuleCommands::ShowVerifyDifferences()
{
    if (!m_verifyDifferences.isEmpty())
        ShowDifferences(m_verifyDifferences, QStringLiteral("wysłano"), QStringLiteral("w module"));
}

bool ModuleCommands::StartReading(Step step)
{
    if (m_link.reader().isRunning() || m_sequence.running() || m_window.LineBusy())
        return false;
    m_step = step;
    m_window.SetProgrammingBusy(true);
    UpdateLineCommands();
    // The read goes into the line's trace as an exchange of its own.
    m_link.trace().begin(QStringLiteral("odczyt modułu"), m_window.PortName());
    return m_link.reader().start(m_window.PortName());
}

void ModuleCommands::OnRead(ModuleReader::Outcome outcome)
{
    const Step step = m_step;
    if (step == Step::Idle)
        return;  // a read of the programming sequence
    m_step = Step::Idle;
    if (outcome == ModuleReader::Outcome::NoReply)
        m_link.trace().timedOut();
    m_link.trace().ended();
    if (outcome != ModuleReader::Outcome::Read) {
        if (outcome == ModuleReader::Outcome::NoReply)
            m_window.AddInfoLine(LinkMessages::NoReply());
        m_window.SetProgrammingBusy(false);
        UpdateLineCommands();
        // The box stands over a window at rest again.
        if (outcome == ModuleReader::Outcome::PortFailed)
            m_window.ShowLinkError(m_link.reader().error());
        return;
    }
    if (step == Step::Comparing)
        FinishCompare();
    else
        FinishCopy();
}

TUserDirectory ModuleCommands::WindowUsers() const
{
    return m_window.ShownSettings().users;
}

void ModuleCommands::FinishCompare()
{
    m_window.SetProgrammingBusy(false);
    UpdateLineCommands();
    // The window as "programuj" would send it now, stored into copies.
    const TConfigRecord shown = m_window.ShownSettings().config;
    const QList<SettingDifference> differences =
        CompareModuleSettings(shown, DecodedModuleSettings(m_link.reader().image()), WindowUsers());
    if (differences.isEmpty()) {
        m_window.AddInfoLine(ModuleMessages::SameAsWindow());
        return;
    }
    m_window.AddInfoLine(ModuleMessages::DiffersFromWindow(differences.size()));
    ShowDifferences(differences, QStringLiteral("w oknie"), QStringLiteral("w module"));
}

void ModuleCommands::FinishCopy()
{
    m_window.SetProgrammingBusy(false);
    UpdateLineCommands();
    try {
        SaveSettingsFile(DecodedModuleSettings(m_link.reader().image()), m_copyPath, WindowUsers());
        m_window.AddInfoLine(ModuleMessages::CopySaved(QDir::toNativeSeparators(m_copyPath)));
    } catch (const AppError& error) {
        ShowErrorBox(&m_window, error.message());
    }
}

void ModuleCommands::ShowDifferences(const QList<SettingDifference>& differences, const QString& titleA,
                                     const QString& titleB)
{
    delete m_dialog;
    m_dialog = new ComparisonDialog(titleA, titleB, &m_window);
    m_dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_dialog->ShowDifferences(differences);
    m_dialog->open();
}
