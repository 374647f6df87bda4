// The main window's side of the line to the module: what the line says, shown.
#include "MainWindow.h"

#include "ConfigRecord.h"
#include "ErrorBox.h"
#include "ImageCodec.h"
#include "LinkAdvice.h"
#include "LinkExchange.h"
#include "ModuleLine.h"
#include "SettingsDocument.h"
#include "SettingsPages.h"

#include <QApplication>
#include <QPushButton>

void TGlownaF::TakeModuleSettings(const TModuleImage& image)
{
    // The module's settings over those the window holds: the bytes the image
    // has no place for, and the names and notes, stay.
    SettingsPair settings = ShownSettings();
    DecodeImage(image, settings.config);
    Document->replace(QStringLiteral("odczyt z modułu"), settings);
}

void TGlownaF::SetProgrammingBusy(bool busy)
{
    if (busy == ProgrammingBusy)
        return;
    ProgrammingBusy = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
    Bprogramuj->setEnabled(!busy);
    BBload->setEnabled(!busy);
}

LinkExchange* TGlownaF::link() const
{
    return &Line->exchange();
}

void TGlownaF::ShowLinkError(const QString& text)
{
    const QString port = link()->portName().isEmpty() ? PortName() : link()->portName();
    ShowErrorBox(this, text, SerialErrorAdvice(text, port));
}
