#include "ProgramWindows.h"

#include "AppFont.h"
#include "Emblem.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

// Qt's own texts (the buttons of its dialogs, its context menus) in Polish:
// from the folder "translations" beside the program where the Windows build
// ships them, else from Qt's folder of the system.
void LoadQtPolish()
{
    auto* translator = new QTranslator(qApp);
    const QStringList folders{QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations")),
                              QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
    for (const QString& folder : folders) {
        if (translator->load(QStringLiteral("qtbase_pl"), folder)) {
            QCoreApplication::installTranslator(translator);
            return;
        }
    }
    delete translator;
}

}  // namespace

void SetUpApplication()
{
    QApplication::setOrganizationName(QStringLiteral("Varnel"));
    QApplication::setApplicationName(QStringLiteral("Varnel"));
    QApplication::setApplicationVersion(QStringLiteral(VARNEL_VERSION));
    // The X window system asks for every size of the icon as soon as the
    // first window is made: they are drawn meanwhile, while the window is.
    const bool everySizeAtOnce = QGuiApplication::platformName() == QLatin1String("xcb");
    QApplication::setWindowIcon(ProgramIcon(everySizeAtOnce ? IconDrawing::Ahead : IconDrawing::WhenAsked));
    UseCompactFont();
    LoadQtPolish();
}

ProgramWindows::ProgramWindows(TProgramRecords& records)
    : GlownaF(records), FconfigNumberWeRe(&GlownaF), FConfigWorkWeRe(&GlownaF), AboutBox(&GlownaF)
{
    GlownaF.setDialogs(&FconfigNumberWeRe, &FConfigWorkWeRe);
    GlownaF.setAboutBox(&AboutBox);
}
