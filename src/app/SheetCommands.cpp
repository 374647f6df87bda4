#include "SheetCommands.h"

#include "AppError.h"
#include "ConfigRecord.h"
#include "ErrorBox.h"
#include "ReactionOverview.h"
#include "SettingsDescription.h"
#include "SheetLayout.h"
#include "SheetPdf.h"
#include "SheetPrinting.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

SheetCommands::SheetCommands(QWidget* window, std::function<SettingsPair()> shown, std::function<QString()> settingsFile)
    : QObject(window), m_window(window), m_shown(std::move(shown)), m_settingsFile(std::move(settingsFile))
{
}

SheetCommands::~SheetCommands() = default;

void SheetCommands::addTo(QMenu* menu)
{
    const auto add = [&](const char* name, const QString& caption, const QKeySequence& keys, void (SheetCommands::*command)()) {
        QAction* entry = menu->addAction(caption);
        entry->setObjectName(QString::fromLatin1(name));
        entry->setShortcut(keys);
        connect(entry, &QAction::triggered, this, command);
    };
    add("PodgladWydruku1", QStringLiteral("Podgląd wydruku ..."), {}, &SheetCommands::PodgladWydrukuClick);
    add("Drukuj1", QStringLiteral("Drukuj ..."), QKeySequence::Print, &SheetCommands::DrukujClick);
    add("ZapiszjakoPdf1", QStringLiteral("Zapisz jako PDF ..."), {}, &SheetCommands::ZapiszjakoPdfClick);
}

SettingsPair SheetCommands::shownSettings() const
{
    return m_shown();
}

SheetDocument SheetCommands::sheet() const
{
    const SettingsPair shown = shownSettings();
    return BuildSheet(DescribeSettings(shown), TodaysSheetHeading(m_settingsFile()), BuildReactionOverview(shown));
}

QPrinter& SheetCommands::printer()
{
    if (!m_printer)
        m_printer = NewSheetPrinter();
    return *m_printer;
}

void SheetCommands::PodgladWydrukuClick()
{
    const SheetDocument shown = sheet();
    // A range of pages chosen for an earlier print does not cut the preview.
    printer().setPrintRange(QPrinter::AllPages);
    QPrintPreviewDialog preview(&printer(), m_window);
    preview.setObjectName(QStringLiteral("PodgladWydruku"));
    preview.setWindowTitle(QStringLiteral("Podgląd wydruku"));
    connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
            [&shown](QPrinter* target) { PrintSheet(shown, *target); });
    preview.exec();
}

void SheetCommands::DrukujClick()
{
    const SheetDocument shown = sheet();
    QPrintDialog dialog(&printer(), m_window);
    dialog.setObjectName(QStringLiteral("Drukuj"));
    dialog.setMinMax(1, SheetLayout(shown, &printer()).pageCount());
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (!PrintSheet(shown, printer()))
        ShowErrorBox(m_window, QStringLiteral("Nie można wydrukować ustawień"));
}

QString SheetCommands::proposedPdfFile() const
{
    const QString settings = m_settingsFile();
    if (settings.isEmpty())
        return {};
    const QFileInfo file(settings);
    return file.dir().filePath(file.completeBaseName() + QStringLiteral(".pdf"));
}

void SheetCommands::ZapiszjakoPdfClick()
{
    if (!m_pdfDialog) {
        m_pdfDialog = new QFileDialog(m_window);
        m_pdfDialog->setObjectName(QStringLiteral("SavePdfDialog1"));
        m_pdfDialog->setWindowTitle(QStringLiteral("Zapisz jako PDF"));
        m_pdfDialog->setAcceptMode(QFileDialog::AcceptSave);
        m_pdfDialog->setFileMode(QFileDialog::AnyFile);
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
        SaveSheetPdf(sheet(), path);
    } catch (const AppError& error) {
        ShowErrorBox(m_window, error);
    }
}
