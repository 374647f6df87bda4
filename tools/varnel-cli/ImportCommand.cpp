// varnel-cli import: a settings file from JSON, written as the window saves.
#include "AppError.h"
#include "CliArguments.h"
#include "CliCommand.h"
#include "CliFiles.h"
#include "SettingsJson.h"

namespace {

// A JSON file of settings is a few hundred kilobytes at most.
constexpr qint64 MaxJsonBytes = 16 * 1024 * 1024;

int RunImport(const QStringList& arguments)
{
    const CliArguments args = CliArguments::Parse(
        QStringLiteral("import"), arguments, {{{QStringLiteral("-o"), QStringLiteral("--output")}, true}}, 1, 1);
    // Unlike export, -o is required here. Without it the command fails before any file is opened.
    if (!args.isSet(QStringLiteral("-o")))
        throw CliError(QStringLiteral("import: brak opcji -o PLIK.orv\nPomoc: varnel-cli import --help"));
    const QString& input = args.files.first();
    // The output path is checked against the input before the JSON is read.
    RefuseOutputOverInput(args.value(QStringLiteral("-o")), input);
    SettingsPair pair;
    // Only failures while reading or parsing the JSON become a CliError carrying the input's
    // display name, with the message passed through ErrorBoxText. Exceptions from
    // WriteSettingsOutput leave this function unchanged.
    try {
        pair = SettingsFromJson(ReadWholeFile(input, MaxJsonBytes));
    } catch (const AppError& error) {
        throw CliError(ErrorBoxText(error.message()), ReadFileName(input));
    }
    WriteSettingsOutput(pair, args.value(QStringLiteral("-o")));
    return ExitSuccess;
}

}  // namespace

CliCommand ImportCommand()
{
    return {QStringLiteral("import"), QStringLiteral("plik ustawień z pliku JSON"),
            QStringLiteral("Użycie: varnel-cli import PLIK.json -o PLIK.orv\n"
                           "Tworzy plik ustawień z pliku JSON (takiego, jaki daje export). Ustawienia\n"
                           "wychodzą od bajtów z \"bytes\", a bez nich od wartości startowych programu;\n"
                           "klucz o innej wartości niż w tych bajtach ją zmienia. Plik .orv jest\n"
                           "zastępowany dopiero po zapisaniu całości; przy błędzie nie powstaje.\n"
                           "Zamiast PLIK.json można podać \"-\": JSON ze standardowego wejścia.\n"
                           "\n"
                           "  -o, --output PLIK.orv   plik ustawień do zapisania (wymagany;\n"
                           "                          \"-\": na standardowe wyjście)\n"),
            RunImport};
}
