// A printing part for a system without a printer, as the program's own part
// finds one on Windows: every print ends with NoPrinter and shows no dialog.
#include "SheetPrinterPlugin.h"

#include <QObject>

namespace {

class NoPrinter : public SheetPrinter {
public:
    Outcome print(QWidget*, const SheetPrintJob&) override { return Outcome::NoPrinter; }
    void preview(QWidget*, const SheetPrintJob&) override {}
};

}  // namespace

class NoPrinterModule : public QObject, public SheetPrinterPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID SheetPrinterPlugin_iid)
    Q_INTERFACES(SheetPrinterPlugin)

public:
    std::unique_ptr<SheetPrinter> newPrinter(const QPageLayout&) override { return std::make_unique<NoPrinter>(); }
};

#include "no_printer_module.moc"
