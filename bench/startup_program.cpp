// The program's start-up as its entry makes it, ended at the first paint of
// the main window (run by bench_startup).
#include "FirstPaint.h"

#include "About.h"
#include "AppFont.h"
#include "Emblem.h"
#include "MainWindow.h"
#include "NotificationDialog.h"
#include "ReactionDialog.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    const long long start = StartMoment(argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Varnel"));
    QApplication::setApplicationVersion(QStringLiteral(VARNEL_VERSION));
    QApplication::setWindowIcon(ProgramIcon());
    UseCompactFont();

    TProgramRecords records;
    TGlownaF GlownaF(records);
    TFconfigNumberWeRe FconfigNumberWeRe(&GlownaF);
    TFConfigWorkWeRe FConfigWorkWeRe(&GlownaF);
    TAboutBox AboutBox(&GlownaF);
    GlownaF.setDialogs(&FconfigNumberWeRe, &FConfigWorkWeRe);
    GlownaF.setAboutBox(&AboutBox);

    FirstPaintReporter reporter(&GlownaF, start);
    GlownaF.show();
    return app.exec();
}
