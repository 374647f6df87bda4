// varnel-cli-sheet: draws the settings sheet as a PDF for "varnel-cli sheet",
// a helper that the command starts, not a command of its own.
// Standard input: the bytes of a settings file; the argument (after "--"): the
// file's name for the sheet's heading (may be empty). Standard output: the PDF.
// On the offscreen platform, so no display is needed. Exit status 0, or 2 with
// a message on standard error (also when the sheet's font is missing: a sheet
// without text is no sheet). "--help" says so and reads nothing.
#include "AppError.h"
#include "SettingsDescription.h"
#include "SettingsFile.h"
#include "SettingsModel.h"
#include "SheetDocument.h"
#include "SheetLayout.h"
#include "SheetPdf.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>
#include <cstring>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#include <windows.h>

// After windows.h, which it needs.
#include <shellapi.h>
#else
#include <unistd.h>
#endif

namespace {

const char Usage[] =
    "Użycie: varnel-cli-sheet [--] [NAZWA]\n"
    "Program pomocniczy polecenia \"varnel-cli sheet\": czyta plik ustawień ze\n"
    "standardowego wejścia i wypisuje jego kartę ustawień (PDF) na standardowe\n"
    "wyjście; NAZWA to nazwa pliku w nagłówku karty. Zamiast niego użyj:\n"
    "    varnel-cli sheet PLIK.orv -o PLIK.pdf\n";

bool InputIsTerminal()
{
#ifdef Q_OS_WIN
    return _isatty(_fileno(stdin));
#else
    return isatty(STDIN_FILENO);
#endif
}

// The argument as it was given. On Windows argv holds it in the local code
// page, which has no room for every letter of a file's name: it is taken from
// the wide command line there.
QString ArgumentAt(int index, char* argv[])
{
#ifdef Q_OS_WIN
    int count = 0;
    if (LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
        const QString argument = index < count ? QString::fromWCharArray(wide[index]) : QString();
        LocalFree(wide);
        return argument;
    }
#endif
    return QString::fromLocal8Bit(argv[index]);
}

}  // namespace

int main(int argc, char* argv[])
{
#ifdef Q_OS_WIN
    // The settings come in and the PDF goes out as they are, not as text.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    // Answered before anything is read: a user who starts the helper by hand
    // gets told what it is instead of a program waiting for its input.
    const bool named = argc > 1 && std::strcmp(argv[1], "--") == 0;
    if (!named && argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(Usage, stdout);
        return 0;
    }
    if ((!named && argc > 1 && argv[1][0] == '-') || argc > (named ? 3 : 2) || InputIsTerminal()) {
        std::fputs(Usage, stderr);
        return 2;
    }
    const QString settingsFile = argc > (named ? 2 : 1) ? ArgumentAt(named ? 2 : 1, argv) : QString();
    // Qt sees no argument: a file's name is never taken for one of its options.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);

    if (!SheetFontAvailable()) {
        QStringList folders;
        for (const QString& folder : SheetFontFolders())
            folders << QDir::toNativeSeparators(folder);
        if (qEnvironmentVariableIsEmpty(SheetFontFolderVariable))
            folders.insert(1, QStringLiteral("czcionkach systemu"));
        std::fputs(qPrintable(QStringLiteral("Brak czcionki DejaVu Sans, bez której karta nie ma tekstu (szukano w: %1). "
                                             "Zainstaluj program ponownie.\n")
                                  .arg(folders.join(QStringLiteral(", ")))),
                   stderr);
        return 2;
    }

    QFile input;
    QFile output;
    if (!input.open(stdin, QIODevice::ReadOnly) || !output.open(stdout, QIODevice::WriteOnly))
        return 2;
    SettingsPair pair;
    try {
        DecompressSettings(input.readAll(), pair.config, pair.users);
    } catch (const AppError& error) {
        std::fputs(qPrintable(ErrorReason(error) + u'\n'), stderr);
        return 2;
    }
    // The customer's sheet shows what the module will hold once the file is
    // programmed, and notes where the file itself says otherwise.
    const SettingsPair held{StoredAfterOpening(pair.config), pair.users};
    const SheetDocument sheet = BuildSheet(DescribeHeldSettings(pair), TodaysSheetHeading(settingsFile),
                                           BuildReactionOverview(held));
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    if (!WriteSheetPdf(sheet, &pdf) || output.write(pdf.data()) != pdf.data().size() || !output.flush())
        return 2;
    return 0;
}
