// Draws the program's emblem as the icons that the package installs:
//   varnel-emblem-icons OUTDIR SIZE...
// writes OUTDIR/hicolor/<size>x<size>/apps/varnel.png and, for the settings
// files, OUTDIR/hicolor/<size>x<size>/mimetypes/application-x-varnel-settings.png.
#include "Emblem.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    // The folder and at least one size are needed; without them the run exits with 2, as it does
    // for a size that does not parse.
    if (arguments.size() < 3) {
        std::fprintf(stderr, "usage: varnel-emblem-icons OUTDIR SIZE...\n");
        return 2;
    }
    const QDir out(arguments[1]);
    for (const QString& argument : arguments.mid(2)) {
        bool ok = false;
        const int side = argument.toInt(&ok);
        // Sizes are checked only as they are reached, so "32 x" writes the 32-pixel icons before
        // exiting with 2.
        if (!ok || side < 1) {
            std::fprintf(stderr, "varnel-emblem-icons: not a size: %s\n", qPrintable(argument));
            return 2;
        }
        // One pixmap per size serves both files; for 48 the folder is hicolor/48x48.
        const QPixmap emblem = ProgramEmblem(side);
        const QString folder = QStringLiteral("hicolor/%1x%1").arg(side);
        for (const auto& [kind, name] : {std::pair{"apps", "varnel"}, std::pair{"mimetypes", "application-x-varnel-settings"}}) {
            const QString dir = folder + QLatin1Char('/') + QLatin1String(kind);
            const QString file = out.filePath(dir + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
            // mkpath also succeeds when the folder exists, so a rerun overwrites the PNGs; either
            // failure ends the run with 1.
            if (!out.mkpath(dir) || !emblem.save(file, "PNG")) {
                std::fprintf(stderr, "varnel-emblem-icons: cannot write %s\n", qPrintable(file));
                return 1;
            }
        }
    }
    return 0;
}
