// Varnel: prepares the settings of a GSM remote-control module.
#include "About.h"
#include "AppFont.h"
#include "CommandLine.h"
#include "ConfigRecord.h"
#include "DisplayCheck.h"
#include "Emblem.h"
#include "MainWindow.h"
#include "NotificationDialog.h"
#include "ReactionDialog.h"
#include "RecentFiles.h"
#include "TerminationSignals.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    if (const auto status = AnswerInfoOptions(argc, argv))  // --help, --version: no display needed
        return *status;
    if (!DisplayReachable(argc, argv)) {
        ReportNoDisplay();
        return 1;
    }
    QApplication app(argc, argv);
    const CommandLine line = ParseCommandLine(QApplication::arguments());
    if (line.request == CommandLine::Request::Error)
        return ReportCommandLineError(line);
    QApplication::setOrganizationName(QStringLiteral("Varnel"));
    QApplication::setApplicationName(QStringLiteral("Varnel"));
    QApplication::setApplicationVersion(QStringLiteral(VARNEL_VERSION));
    QApplication::setWindowIcon(ProgramIcon());
    UseCompactFont();
    EndOnTerminationSignals();

    RecentFiles recent;  // outlives the window that lists it
    // The program's one instance of each record, zero-filled at start; the
    // main window works on them and hands them on.
    TProgramRecords records;

    // One instance of each window, the main window first; the others stay
    // hidden until the main window's commands show them.
    TGlownaF GlownaF(records);
    TFconfigNumberWeRe FconfigNumberWeRe(&GlownaF);
    TFConfigWorkWeRe FConfigWorkWeRe(&GlownaF);
    TAboutBox AboutBox(&GlownaF);
    GlownaF.setDialogs(&FconfigNumberWeRe, &FConfigWorkWeRe);
    GlownaF.setAboutBox(&AboutBox);
    GlownaF.setRecentFiles(&recent);

    GlownaF.show();
    GlownaF.OpenFileAtStart(line.file);
    return app.exec();
}
