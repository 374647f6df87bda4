// varnel-cli's commands as a whole: the program's help, the choice of the
// command and the line an error ends it with.
#include "VarnelCli.h"

#include "CliCommand.h"
#include "CliFiles.h"
#include "ProjectInfo.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString ProgramHelp()
{
    QString text = QStringLiteral(
        "Użycie: varnel-cli POLECENIE [OPCJE] PLIK...\n"
        "Pliki ustawień modułu (.orv) i sam moduł na porcie szeregowym, bez okna programu.\n"
        "\n"
        "Polecenia:\n");
    for (const CliCommand& command : CliCommands())
        text += QStringLiteral("  %1%2\n").arg(command.name.leftJustified(10), command.summary);
    text += QStringLiteral(
        "\n"
        "Opcje:\n"
        "  -h, --help   ta pomoc; \"varnel-cli POLECENIE --help\" opisuje polecenie\n"
        "  --version    wersja programu\n"
        "\n"
        "Kod wyjścia: 0 gdy się udało, 1 gdy porównane ustawienia się różnią, 2 przy błędzie\n"
        "argumentów lub pliku, 3 gdy moduł nie odpowiada albo port zawiódł.\n");
    return text;
}

bool AsksForHelp(const QStringList& arguments)
{
    for (const QString& argument : arguments) {
        if (argument == QLatin1String("--"))
            return false;
        if (argument == QLatin1String("-h") || argument == QLatin1String("--help"))
            return true;
    }
    return false;
}

// "varnel-cli: FILE: message", without the file's name where the message
// already gives its path. A file named "-" is named so: only the commands
// that read standard input say "standardowe wejście".
QString ErrorLine(const CliError& error)
{
    QString line = QStringLiteral("varnel-cli: ");
    const QString& file = error.file();
    if (file == StandardInputName
        || (!file.isEmpty() && !error.message().contains(QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath()))))
        line += file + QStringLiteral(": ");
    line += error.message();
    if (!line.endsWith(u'\n'))
        line += u'\n';
    return line;
}

int RunCommand(const QStringList& arguments)
{
    // An empty first word ("$COMMAND" when the variable is unset) names no command either.
    if (arguments.isEmpty() || arguments.first().isEmpty()) {
        PrintError(ProgramHelp());
        return ExitFailure;
    }
    const QString& first = arguments.first();
    if (first == QLatin1String("-h") || first == QLatin1String("--help") || first == QLatin1String("help")) {
        // "help show" as "show --help"; any other word gets the program's help.
        const CliCommand* asked = first == QLatin1String("help") && arguments.size() > 1 ? FindCliCommand(arguments.at(1)) : nullptr;
        PrintOut(asked ? asked->help : ProgramHelp());
        return ExitSuccess;
    }
    if (first == QLatin1String("--version")) {
        PrintOut(QStringLiteral("varnel-cli " VARNEL_VERSION "\n" VARNEL_LICENCE_NOTICE));
        return ExitSuccess;
    }
    const CliCommand* command = FindCliCommand(first);
    if (!command)
        throw CliError(QStringLiteral("nieznane polecenie %1\nPomoc: varnel-cli --help").arg(first));
    const QStringList rest = arguments.mid(1);
    if (AsksForHelp(rest)) {
        PrintOut(command->help);
        return ExitSuccess;
    }
    return command->run(rest);
}

}  // namespace

int RunVarnelCli(const QStringList& arguments)
{
    try {
        return RunCommand(arguments);
    } catch (const CliError& error) {
        PrintError(ErrorLine(error));
        return ExitFailure;
    }
}
