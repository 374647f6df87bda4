// Varnel: prepares the settings of a GSM remote-control module.
#include "About.h"
#include "AppFont.h"
#include "DisplayCheck.h"
#include "Emblem.h"
#include "MainWindow.h"
#include "NotificationDialog.h"
#include "ReactionDialog.h"
#include "TerminationSignals.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    if (!DisplayReachable(argc, argv)) {
        ReportNoDisplay();
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Varnel"));
    QApplication::setApplicationVersion(QStringLiteral(VARNEL_VERSION));
    QApplication::setWindowIcon(ProgramIcon());
    UseCompactFont();
    EndOnTerminationSignals();

    // One instance of each window, the main window first; the others stay
    // hidden until the main window's commands show them.
    TGlownaF GlownaF;
    TFconfigNumberWeRe FconfigNumberWeRe(&GlownaF);
    TFConfigWorkWeRe FConfigWorkWeRe(&GlownaF);
    TAboutBox AboutBox(&GlownaF);
    GlownaF.setDialogs(&FconfigNumberWeRe, &FConfigWorkWeRe);
    GlownaF.setAboutBox(&AboutBox);

    GlownaF.show();
    return app.exec();
}
