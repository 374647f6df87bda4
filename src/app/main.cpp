// Varnel: prepares the settings of a GSM remote-control module.
#include "CommandLine.h"
#include "ConfigRecord.h"
#include "DisplayCheck.h"
#include "ProgramWindows.h"
#include "RecentFiles.h"
#include "TerminationSignals.h"
#include "UnsavedSettings.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // --help, --version and a wrong line need no display.
    if (const auto status = AnswerWithoutDisplay(argc, argv))
        return *status;
    if (!DisplayReachable(argc, argv)) {
        ReportNoDisplay();
        return 1;
    }
    QApplication app(argc, argv);
    const CommandLine line = ParseCommandLine(QApplication::arguments());
    if (line.request == CommandLine::Request::Error)
        return ReportCommandLineError(line);
    SetUpApplication();
    EndOnTerminationSignals();

    RecentFiles recent;  // outlives the window that lists it
    // The program's one instance of each record, zero-filled at start; the
    // main window works on them and hands them on.
    TProgramRecords records;

    ProgramWindows windows(records);
    TGlownaF& GlownaF = windows.GlownaF;
    GlownaF.setRecentFiles(&recent);

    GlownaF.show();
    GlownaF.KeepUnsavedSettings(DefaultUnsavedFolder());
    GlownaF.OpenFileAtStart(line.file);
    return app.exec();
}
