// varnel-cli sheet: the settings sheet of a file as a PDF, the same sheet the
// window prints. The drawing is done by the helper varnel-cli-sheet, so that
// only this command loads Qt Gui.
#include "CliArguments.h"
#include "CliCommand.h"
#include "CliFiles.h"
#include "SettingsFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace {

#ifdef Q_OS_WIN
const QString DrawingProgram = QStringLiteral("varnel-cli-sheet.exe");
#else
const QString DrawingProgram = QStringLiteral("varnel-cli-sheet");
#endif

// The helper beside this program (a build tree) or among the installed helpers
// (/usr/libexec/varnel for /usr/bin/varnel-cli).
QString DrawingProgramPath()
{
    const QDir here(QCoreApplication::applicationDirPath());
    for (const QString& folder : {QStringLiteral("."), QStringLiteral(VARNEL_HELPER_DIR_FROM_BIN)}) {
        const QString program = QDir::cleanPath(here.filePath(folder + u'/' + DrawingProgram));
        if (QFileInfo(program).isExecutable())
            return program;
    }
    throw CliError(QStringLiteral("brak programu pomocniczego %1 (szukano obok varnel-cli i w %2).")
                       .arg(DrawingProgram,
                            QDir::toNativeSeparators(QDir::cleanPath(here.filePath(QStringLiteral(VARNEL_HELPER_DIR_FROM_BIN))))));
}

QByteArray DrawSheet(const SettingsPair& pair, const QString& settingsFile)
{
    const QString program = DrawingProgramPath();
    QProcess drawing;
    // "--" keeps a file named like an option a name.
    drawing.start(program, {QStringLiteral("--"), settingsFile});
    drawing.write(CompressSettings(pair.config, pair.users));
    drawing.closeWriteChannel();
    const bool done = drawing.waitForFinished(60000);
    if (!done)
        drawing.kill();
    if (!done || drawing.exitStatus() != QProcess::NormalExit || drawing.exitCode() != 0) {
        const QString reason = QString::fromUtf8(drawing.readAllStandardError()).trimmed();
        throw CliError(QStringLiteral("Nie można utworzyć PDF.") + (reason.isEmpty() ? QString() : u' ' + reason),
                       settingsFile);
    }
    return drawing.readAllStandardOutput();
}

int RunSheet(const QStringList& arguments)
{
    const CliArguments args = CliArguments::Parse(
        QStringLiteral("sheet"), arguments, {{{QStringLiteral("-o"), QStringLiteral("--output")}, true}}, 1, 1);
    // A PDF is no text for a terminal: it goes where it is sent.
    if (!args.isSet(QStringLiteral("-o")))
        throw CliError(QStringLiteral("sheet: brak opcji -o PLIK.pdf\nPomoc: varnel-cli sheet --help"));
    const QString settingsFile = args.files.first();
    const QString output = args.value(QStringLiteral("-o"));
    RefuseOutputOverInput(output, settingsFile);
    WriteOutput(output, DrawSheet(ReadSettings(settingsFile), settingsFile));
    return ExitSuccess;
}

}  // namespace

CliCommand SheetCommand()
{
    return {QStringLiteral("sheet"), QStringLiteral("karta ustawień z pliku jako PDF do wydruku"),
            QStringLiteral("Użycie: varnel-cli sheet PLIK.orv -o PLIK.pdf\n"
                           "Zapisuje kartę ustawień dla klienta (A4, PDF): użytkowników, ustawienia\n"
                           "podstawowe, wejścia ze zdarzeniami, wejścia specjalne i wyjścia, tak jak\n"
                           "drukuje je program. Karta podaje wartości, które moduł przyjmie po\n"
                           "zaprogramowaniu pliku; gdzie plik podaje inną (np. spoza zakresu),\n"
                           "dopisuje ją obok: \"10 s (w pliku: 0 s, poza zakresem 10–255 s)\".\n"
                           "\n"
                           "  -o, --output PLIK.pdf   plik PDF (\"-\": na standardowe wyjście)\n"),
            RunSheet};
}
