// varnel-cli-sheet: draws the settings sheet as a PDF for "varnel-cli sheet".
// Standard input: the bytes of a settings file; the only argument: the file's
// name for the sheet's heading (may be empty). Standard output: the PDF. On
// the offscreen platform, so no display is needed. Exit status 0, or 2 with a
// message on standard error.
#include "AppError.h"
#include "SettingsDescription.h"
#include "SettingsFile.h"
#include "SheetDocument.h"
#include "SheetPdf.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#endif

int main(int argc, char* argv[])
{
#ifdef Q_OS_WIN
    // The settings come in and the PDF goes out as they are, not as text.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QFile input;
    QFile output;
    if (!input.open(stdin, QIODevice::ReadOnly) || !output.open(stdout, QIODevice::WriteOnly))
        return 2;
    SettingsPair pair;
    try {
        DecompressSettings(input.readAll(), pair.config, pair.users);
    } catch (const AppError& error) {
        std::fputs(qPrintable(ErrorBoxText(error.message()) + u'\n'), stderr);
        return 2;
    }
    const SheetDocument sheet = BuildSheet(DescribeSettings(pair), TodaysSheetHeading(app.arguments().value(1)));
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    if (!WriteSheetPdf(sheet, &pdf) || output.write(pdf.data()) != pdf.data().size() || !output.flush())
        return 2;
    return 0;
}
