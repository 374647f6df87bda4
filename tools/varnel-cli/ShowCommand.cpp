// varnel-cli show: the settings of a file as an installer reads them.
#include "CliArguments.h"
#include "CliCommand.h"
#include "CliFiles.h"
#include "ReactionOverview.h"
#include "SettingsDescription.h"
#include "SettingsJson.h"
#include "SettingsModel.h"

namespace {

int RunShow(const QStringList& arguments)
{
    // Two flags without values and exactly one file.
    const CliArguments args = CliArguments::Parse(QStringLiteral("show"), arguments, {CliOption{{QStringLiteral("--json")}}, CliOption{{QStringLiteral("--overview")}}}, 1, 1);
    // Only one output form can be chosen.
    if (args.isSet(QStringLiteral("--json")) && args.isSet(QStringLiteral("--overview")))
        throw CliError(QStringLiteral("--json i --overview wykluczają się"));
    const SettingsPair pair = ReadSettings(args.files.first());
    if (args.isSet(QStringLiteral("--overview"))) {
        // As the window shows the file once it is opened.
        SettingsModel opened;
        // The overview is built from the model's settings after loading, not from the raw pair, so
        // it matches what the window shows after opening the file.
        opened.load(pair);
        PrintOut(OverviewText(BuildReactionOverview(opened.settings())));
    } else if (args.isSet(QStringLiteral("--json"))) {
        // The same JSON that export writes.
        PrintOut(SettingsToJson(pair));
    } else {
        // With neither flag, the description of tabs, groups and fields is printed.
        PrintOut(DescriptionText(DescribeSettings(pair)));
    }
    return ExitSuccess;
}

}  // namespace

CliCommand ShowCommand()
{
    // Its help text lists the flags that RunShow accepts.
    return {QStringLiteral("show"), QStringLiteral("opis ustawień zapisanych w pliku"),
            QStringLiteral("Użycie: varnel-cli show PLIK.orv [--json | --overview]\n"
                           "Wypisuje ustawienia z pliku tak, jak pokazuje je okno programu:\n"
                           "zakładki, grupy, opisy pól i ich wartości.\n"
                           "\n"
                           "  --json       ustawienia jako JSON, tak jak w poleceniu export\n"
                           "  --overview   przegląd reakcji: dla każdego zdarzenia reakcja wyjść\n"
                           "               i alarmów oraz komu wysłać SMS lub CLIP (x zaznaczone,\n"
                           "               - niezaznaczone, puste: nie dotyczy zdarzenia)\n"),
            RunShow};
}
