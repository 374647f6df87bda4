// varnel-cli show: the settings of a file as an installer reads them.
#include "CliArguments.h"
#include "CliCommand.h"
#include "CliFiles.h"
#include "SettingsDescription.h"

namespace {

int RunShow(const QStringList& arguments)
{
    const CliArguments args = CliArguments::Parse(QStringLiteral("show"), arguments, {}, 1, 1);
    const SettingsPair pair = ReadSettings(args.files.first());
    PrintOut(DescriptionText(DescribeSettings(pair)));
    return ExitSuccess;
}

}  // namespace

CliCommand ShowCommand()
{
    return {QStringLiteral("show"), QStringLiteral("opis ustawień zapisanych w pliku"),
            QStringLiteral("Użycie: varnel-cli show PLIK.orv\n"
                           "Wypisuje ustawienia z pliku tak, jak pokazuje je okno programu:\n"
                           "zakładki, grupy, opisy pól i ich wartości.\n"),
            RunShow};
}
