#pragma once

#include <QString>
#include <QtPlugin>

#include <functional>
#include <memory>

class QPageLayout;
class QPagedPaintDevice;
class QPaintDevice;
class QWidget;

// What printing needs of the settings sheet, without the printing library: its
// title, the program that made it, its number of pages on a device, and its
// pages painted on a paged device (pages first to last, 1-based; 0 for the
// first or the last page; false when the device cannot be painted on).
struct SheetPrintJob {
    QString title;
    QString creator;
    std::function<int(QPaintDevice* device)> pageCount;
    std::function<bool(QPagedPaintDevice* device, int first, int last)> paint;
};

// One printer with its print and preview dialogs. The choices made in the
// print dialog last as long as the printer.
class SheetPrinter {
public:
    virtual ~SheetPrinter() = default;

    enum class Outcome { Printed,
                         Cancelled,
                         Failed,
                         NoPrinter };

    // The print dialog over parent, pages 1 to the sheet's last to choose
    // from; prints what is chosen once it is accepted. NoPrinter: the system
    // has no printer the dialog could offer, and no dialog was shown.
    virtual Outcome print(QWidget* parent, const SheetPrintJob& job) = 0;
    // The preview of the whole sheet, modal over parent, until it is closed.
    virtual void preview(QWidget* parent, const SheetPrintJob& job) = 0;
};

// The printing plug-in (Qt Print Support): makes printers.
class SheetPrinterPlugin {
public:
    virtual ~SheetPrinterPlugin() = default;
    // A printer set to the page given; the dialogs may change it afterwards.
    virtual std::unique_ptr<SheetPrinter> newPrinter(const QPageLayout& page) = 0;
};

#define SheetPrinterPlugin_iid "org.varnel.SheetPrinterPlugin/1"
Q_DECLARE_INTERFACE(SheetPrinterPlugin, SheetPrinterPlugin_iid)

// The plug-in's name (its file: varnel-printing.so, varnel-printing.dll).
inline const QString SheetPrinterPluginName = QStringLiteral("varnel-printing");
