// varnel-cli sheet: the settings sheet of a file as a PDF, the same sheet the
// window prints. The drawing is done by varnel-cli-sheet beside this program,
// so that only this command loads Qt Gui.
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

QByteArray DrawSheet(const SettingsPair& pair, const QString& settingsFile)
{
    const QString program = QDir(QCoreApplication::applicationDirPath()).filePath(DrawingProgram);
    if (!QFileInfo(program).isExecutable())
        throw CliError(QStringLiteral("brak programu %1 obok varnel-cli.").arg(DrawingProgram));
    QProcess drawing;
    drawing.start(program, {settingsFile});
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
    WriteOutput(args.value(QStringLiteral("-o")), DrawSheet(ReadSettings(settingsFile), settingsFile));
    return ExitSuccess;
}

}  // namespace

CliCommand SheetCommand()
{
    return {QStringLiteral("sheet"), QStringLiteral("karta ustawień z pliku jako PDF do wydruku"),
            QStringLiteral("Użycie: varnel-cli sheet PLIK.orv -o PLIK.pdf\n"
                           "Zapisuje kartę ustawień dla klienta (A4, PDF): użytkowników, ustawienia\n"
                           "podstawowe, wejścia ze zdarzeniami, wejścia specjalne i wyjścia, tak jak\n"
                           "drukuje je program.\n"
                           "\n"
                           "  -o, --output PLIK.pdf   plik PDF (\"-\": na standardowe wyjście)\n"),
            RunSheet};
}
