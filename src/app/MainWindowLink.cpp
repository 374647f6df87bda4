// The main window as the host of the programming and read-back exchanges.
#include "MainWindow.h"

#include "ConfigRecord.h"
#include "EditWatch.h"
#include "ErrorBox.h"
#include "LinkAdvice.h"
#include "LinkExchange.h"
#include "ModuleCommands.h"
#include "SettingsModel.h"
#include "SettingsPages.h"

#include <QApplication>
#include <QPushButton>

bool TGlownaF::UsersNumbersValid() const
{
    return PageControl2->UsersNumbersValid();
}

void TGlownaF::StorePages()
{
    // What the window shows is what is sent, the bits a dialog wrote that no
    // page control shows included.
    Config = Model->config();
}

void TGlownaF::LoadPagesAfterReadBack()
{
    // Config holds the module's settings already; the pages still show what
    // the window held, an edit not yet taken in included.
    const SettingsPair before = Edits->flush();
    PageControl2->LoadPages(Config);
    Edits->replaced(QStringLiteral("odczyt z modułu"), before);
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
    if (Module)
        Module->UpdateLineCommands();
}

void TGlownaF::ShowLinkError(const QString& text)
{
    const QString port = Link->portName().isEmpty() ? PortName() : Link->portName();
    ShowErrorBox(this, text, SerialErrorAdvice(text, port));
}
