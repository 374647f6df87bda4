// varnel-cli export: a settings file as JSON that a person can edit.
#include "CliArguments.h"
#include "CliCommand.h"
#include "CliFiles.h"
#include "SettingsJson.h"

namespace {

int RunExport(const QStringList& arguments)
{
    // -o and --output are one option that takes a value, and exactly one settings file is
    // accepted.
    const CliArguments args = CliArguments::Parse(
        QStringLiteral("export"), arguments, {{{QStringLiteral("-o"), QStringLiteral("--output")}, true}}, 1, 1);
    const QString output = args.value(QStringLiteral("-o"));
    // Checked before anything is read or written, so the export cannot overwrite its own input.
    // Without -o, the output name is the empty string and is passed on as it is.
    RefuseOutputOverInput(output, args.files.first());
    WriteOutput(output, SettingsToJson(ReadSettings(args.files.first())));
    return ExitSuccess;
}

}  // namespace

CliCommand ExportCommand()
{
    return {QStringLiteral("export"), QStringLiteral("ustawienia z pliku jako JSON do edycji"),
            QStringLiteral("Użycie: varnel-cli export PLIK.orv [-o PLIK.json]\n"
                           "Zapisuje ustawienia z pliku jako JSON: każde ustawienie pod swoim kluczem\n"
                           "i wszystkie bajty pliku w \"bytes\", tak że import odtwarza plik co do bajtu.\n"
                           "\n"
                           "  -o, --output PLIK.json   zapisz do pliku zamiast na standardowe wyjście\n"
                           "                           (\"-\": na standardowe wyjście)\n"),
            RunExport};
}
