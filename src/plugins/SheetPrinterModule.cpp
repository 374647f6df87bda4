// The printing plug-in: the settings sheet on a printer, through Qt Print
// Support's print and preview dialogs.
#include "SheetPrinterPlugin.h"

#include <QObject>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

class DialogPrinter : public SheetPrinter {
public:
    explicit DialogPrinter(const QPageLayout& page) : m_printer(QPrinter::HighResolution)
    {
        m_printer.setPageLayout(page);
    }

    Outcome print(QWidget* parent, const SheetPrintJob& job) override
    {
#ifdef Q_OS_WIN
        // The system's print dialog opens only when a printer is installed;
        // Qt's own dialog elsewhere prints to a PDF file without one.
        if (QPrinterInfo::availablePrinterNames().isEmpty())
            return Outcome::NoPrinter;
#endif
        QPrintDialog dialog(&m_printer, parent);
        dialog.setObjectName(QStringLiteral("Drukuj"));
        dialog.setMinMax(1, job.pageCount(&m_printer));
        if (dialog.exec() != QDialog::Accepted)
            return Outcome::Cancelled;
        return paint(job, m_printer) ? Outcome::Printed : Outcome::Failed;
    }

    void preview(QWidget* parent, const SheetPrintJob& job) override
    {
        // A range of pages chosen for an earlier print does not cut the preview.
        m_printer.setPrintRange(QPrinter::AllPages);
        QPrintPreviewDialog dialog(&m_printer, parent);
        dialog.setObjectName(QStringLiteral("PodgladWydruku"));
        dialog.setWindowTitle(QStringLiteral("Podgląd wydruku"));
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                         [&job](QPrinter* target) { paint(job, *target); });
        dialog.exec();
    }

private:
    // The sheet, or the range of pages chosen in the print dialog, under the
    // sheet's title with the program as its creator.
    static bool paint(const SheetPrintJob& job, QPrinter& printer)
    {
        printer.setDocName(job.title);
        printer.setCreator(job.creator);
        const bool range = printer.printRange() == QPrinter::PageRange;
        return job.paint(&printer, range ? printer.fromPage() : 0, range ? printer.toPage() : 0);
    }

    QPrinter m_printer;
};

}  // namespace

class SheetPrinterModule : public QObject, public SheetPrinterPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID SheetPrinterPlugin_iid)
    Q_INTERFACES(SheetPrinterPlugin)

public:
    std::unique_ptr<SheetPrinter> newPrinter(const QPageLayout& page) override
    {
        return std::make_unique<DialogPrinter>(page);
    }
};

#include "SheetPrinterModule.moc"
