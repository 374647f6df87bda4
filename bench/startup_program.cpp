// The program's start-up as its entry makes it, ended at the first paint of
// the main window (run by bench_startup).
#include "FirstPaint.h"

#include "ProgramWindows.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    const long long start = StartMoment(argc, argv);
    QApplication app(argc, argv);
    SetUpApplication();

    TProgramRecords records;
    ProgramWindows windows(records);
    TGlownaF& GlownaF = windows.GlownaF;

    FirstPaintReporter reporter(&GlownaF, start);
    GlownaF.show();
    return app.exec();
}
