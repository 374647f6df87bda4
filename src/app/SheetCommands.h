#pragma once

#include "SettingsPair.h"
#include "SheetDocument.h"

#include <QObject>

#include <functional>
#include <memory>

class QFileDialog;
class QMenu;
class QPrinter;
class QWidget;

// The menu commands that print the settings sheet: "Podgląd wydruku ...",
// "Drukuj ..." and "Zapisz jako PDF ...". Each prints the settings as the
// window holds them at that moment (the pages stored into copies of the
// records), and none of them changes the records or the pages.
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

    // The printer the three commands share, so that the choices made in the
    // print dialog last while the window is open.
    QPrinter& printer();

    void PodgladWydrukuClick();
    void DrukujClick();
    void ZapiszjakoPdfClick();

private:
    QString proposedPdfFile() const;

    QWidget* m_window;
    std::function<SettingsPair()> m_shown;
    std::function<QString()> m_settingsFile;
    std::unique_ptr<QPrinter> m_printer;
    QFileDialog* m_pdfDialog = nullptr;
};
