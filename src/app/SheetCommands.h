#pragma once

#include "SettingsPair.h"
#include "SheetDocument.h"

#include <QObject>

#include <functional>
#include <memory>

class QFileDialog;
class QMenu;
class QWidget;
class SheetPrinter;
struct SheetPrintJob;

// The menu commands that print the settings sheet: "Podgląd wydruku ...",
// "Drukuj ..." and "Zapisz jako PDF ...". Each prints the settings as the
// window holds them at that moment (the pages stored into copies of the
// records), and none of them changes the records or the pages. The printer
// and its dialogs come from the printing plug-in, loaded when the preview or
// the print dialog is first asked for; without it an error box says so.
class SheetCommands : public QObject {
    Q_OBJECT

public:
    // settingsFile: the file the window's settings came from, or empty.
    SheetCommands(QWidget* window, std::function<SettingsPair()> shown, std::function<QString()> settingsFile);
    ~SheetCommands() override;

    // Appends the three commands to the menu.
    void addTo(QMenu* menu);

    // The settings as a store would write them, and their sheet for today.
    SettingsPair shownSettings() const;
    SheetDocument sheet() const;

    void PodgladWydrukuClick();
    void DrukujClick();
    void ZapiszjakoPdfClick();

private:
    QString proposedPdfFile() const;
    // The printer the preview and the print share, so that the choices made
    // in the print dialog last while the window is open; nullptr, after an
    // error box, when the printing plug-in cannot be loaded.
    SheetPrinter* printer();
    static SheetPrintJob printJob(const SheetDocument& sheet);

    QWidget* m_window;
    std::function<SettingsPair()> m_shown;
    std::function<QString()> m_settingsFile;
    std::unique_ptr<SheetPrinter> m_printer;
    QFileDialog* m_pdfDialog = nullptr;
};
