// varnel-cli show: the settings of a file as an installer reads them.
#include "CliArguments.h"
#include "CliCommand.h"
#include "CliFiles.h"
#include "SettingsDescription.h"
#include "SettingsJson.h"

namespace {

int RunShow(const QStringList& arguments)
{
    const CliArguments args = CliArguments::Parse(QStringLiteral("show"), arguments, {{{QStringLiteral("--json")}}}, 1, 1);
    const SettingsPair pair = ReadSettings(args.files.first());
    if (args.isSet(QStringLiteral("--json")))
        PrintOut(SettingsToJson(pair));
    else
        PrintOut(DescriptionText(DescribeSettings(pair)));
    return ExitSuccess;
}

}  // namespace

CliCommand ShowCommand()
{
    return {QStringLiteral("show"), QStringLiteral("opis ustawień zapisanych w pliku"),
            QStringLiteral("Użycie: varnel-cli show PLIK.orv [--json]\n"
                           "Wypisuje ustawienia z pliku tak, jak pokazuje je okno programu:\n"
                           "zakładki, grupy, opisy pól i ich wartości.\n"
                           "\n"
                           "  --json   ustawienia jako JSON, tak jak w poleceniu export\n"),
            RunShow};
}
