#include "ProgramWindows.h"

#include "AppFont.h"
#include "Emblem.h"

#include <QApplication>

void SetUpApplication()
{
    QApplication::setOrganizationName(QStringLiteral("Varnel"));
    QApplication::setApplicationName(QStringLiteral("Varnel"));
    QApplication::setApplicationVersion(QStringLiteral(VARNEL_VERSION));
    QApplication::setWindowIcon(ProgramIcon());
    UseCompactFont();
}

ProgramWindows::ProgramWindows(TProgramRecords& records)
    : GlownaF(records), FconfigNumberWeRe(&GlownaF), FConfigWorkWeRe(&GlownaF), AboutBox(&GlownaF)
{
    GlownaF.setDialogs(&FconfigNumberWeRe, &FConfigWorkWeRe);
    GlownaF.setAboutBox(&AboutBox);
}
