/*
 * Gives the window three menu commands over a printed sheet of its settings: preview, print and
 * save as PDF. Each command builds the sheet anew from the settings shown at that moment and the
 * settings file's name. Printing goes through a plugin loaded on first use and kept; the PDF
 * dialog is made once and reused.
 */
#include "SheetCommands.h"

#include "AppError.h"
#include "ConfigRecord.h"
#include "ErrorBox.h"
#include "ProgramPlugins.h"
#include "ReactionOverview.h"
#include "SettingsDescription.h"
#include "SheetLayout.h"
#include "SheetPdf.h"
#include "SheetPrinterPlugin.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QPageLayout>

SheetCommands::SheetCommands(QWidget* window, std::function<SettingsPair()> shown, std::function<QString()> settingsFile)
    : QObject(window), m_window(window), m_shown(std::move(shown)), m_settingsFile(std::move(settingsFile))
{
}

SheetCommands::~SheetCommands() = default;

void SheetCommands::addTo(QMenu* menu)
{
    // Each entry gets an object name, its keys (none when empty) and one member command.
    const auto add = [&](const char* name, const QString& caption, const QKeySequence& keys, void (SheetCommands::*command)()) {
        QAction* entry = menu->addAction(caption);
        entry->setObjectName(QString::fromLatin1(name));
        entry->setShortcut(keys);
        connect(entry, &QAction::triggered, this, command);
    };
    add("PodgladWydruku1", QStringLiteral("Podg&ląd wydruku ..."), {}, &SheetCommands::PodgladWydrukuClick);
    add("Drukuj1", QStringLiteral("&Drukuj ..."), QKeySequence::Print, &SheetCommands::DrukujClick);
    add("ZapiszjakoPdf1", QStringLiteral("Zapisz jako PD&F ..."), {}, &SheetCommands::ZapiszjakoPdfClick);
}

SettingsPair SheetCommands::shownSettings() const
{
    return m_shown();
}

SheetDocument SheetCommands::sheet() const
{
    const SettingsPair shown = shownSettings();
    // Built on every call, so each command reflects edits made since the last one.
    return BuildSheet(DescribeSettings(shown), TodaysSheetHeading(m_settingsFile()), BuildReactionOverview(shown));
}

SheetPrinter* SheetCommands::printer()
{
    // The printer is kept only once loading succeeds; a failure shows the error and returns null,
    // and the next command tries again.
    if (!m_printer) {
        QString problem;
        auto* printing = LoadPluginAs<SheetPrinterPlugin>(SheetPrinterPluginName, &problem);
        if (!printing) {
            ShowErrorBox(m_window, QStringLiteral("Nie można wczytać części programu, która drukuje"),
                         problem + QStringLiteral("\nZainstaluj program ponownie."));
            return nullptr;
        }
        // The printer gets the sheet's page layout once and keeps it for every later command.
        m_printer = printing->newPrinter(SheetPageLayout());
    }
    return m_printer.get();
}

SheetPrintJob SheetCommands::printJob(const SheetDocument& sheet)
{
    // The job is used only while the dialog it is given to is open, within
    // the command that holds the sheet.
    SheetPrintJob job;
    job.title = sheet.title;
    job.creator = ProgramNameAndVersion();
    // pageCount lays out the sheet on whatever device the dialog passes in, so the count follows
    // that device.
    job.pageCount = [&sheet](QPaintDevice* device) { return SheetLayout(sheet, device).pageCount(); };
    job.paint = [&sheet](QPagedPaintDevice* device, int first, int last) {
        return PaintSheet(sheet, device, first, last);
    };
    return job;
}

void SheetCommands::PodgladWydrukuClick()
{
    SheetPrinter* target = printer();
    if (!target)
        return;
    // Kept in a local because the job refers to it; it must live until preview returns.
    const SheetDocument shown = sheet();
    target->preview(m_window, printJob(shown));
}

void SheetCommands::DrukujClick()
{
    SheetPrinter* target = printer();
    if (!target)
        return;
    const SheetDocument shown = sheet();
    switch (target->print(m_window, printJob(shown))) {
    // Only a failure and a missing printer are reported; a printed or cancelled job says nothing.
    case SheetPrinter::Outcome::Failed:
        ShowErrorBox(m_window, QStringLiteral("Nie można wydrukować ustawień"));
        break;
    case SheetPrinter::Outcome::NoPrinter:
        ShowNoticeBox(m_window, QMessageBox::Information,
                      QStringLiteral("Brak drukarki. Zapisz ustawienia jako PDF („Zapisz jako PDF ...”) "
                                     "i wydrukuj plik na komputerze z drukarką."));
        break;
    case SheetPrinter::Outcome::Printed:
    case SheetPrinter::Outcome::Cancelled:
        break;
    }
}

QString SheetCommands::proposedPdfFile() const
{
    const QString settings = m_settingsFile();
    // With no settings file there is no proposal, and the dialog keeps its last name.
    if (settings.isEmpty())
        return {};
    const QFileInfo file(settings);
    // "ustawienia.ini" proposes "ustawienia.pdf" in the same folder; completeBaseName keeps the
    // inner dots, so "a.b.ini" gives "a.b.pdf".
    return file.dir().filePath(file.completeBaseName() + QStringLiteral(".pdf"));
}

void SheetCommands::ZapiszjakoPdfClick()
{
    if (!m_pdfDialog) {
        // Made once and kept, with the window as parent, which deletes it.
        m_pdfDialog = new QFileDialog(m_window);
        m_pdfDialog->setObjectName(QStringLiteral("SavePdfDialog1"));
        m_pdfDialog->setWindowTitle(QStringLiteral("Zapisz jako PDF"));
        m_pdfDialog->setAcceptMode(QFileDialog::AcceptSave);
        m_pdfDialog->setFileMode(QFileDialog::AnyFile);
        // A name typed without a suffix gets ".pdf" added.
        m_pdfDialog->setDefaultSuffix(QStringLiteral("pdf"));
        m_pdfDialog->setNameFilters({QStringLiteral("pliki PDF (*.pdf)"), QStringLiteral("Wszystkie (*.*)")});
    }
    const QString proposed = proposedPdfFile();
    if (!proposed.isEmpty())
        m_pdfDialog->selectFile(proposed);
    if (m_pdfDialog->exec() != QDialog::Accepted)
        return;
    const QString path = m_pdfDialog->selectedFiles().value(0);
    if (path.isEmpty())
        return;
    try {
        // A failed write shows the error and changes nothing else.
        SaveSheetPdf(sheet(), path);
    } catch (const AppError& error) {
        ShowErrorBox(m_window, error);
    }
}
