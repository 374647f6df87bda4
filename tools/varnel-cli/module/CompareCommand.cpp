// varnel-cli compare: whether the module holds a file's settings.
#include "CliArguments.h"
#include "CliCommand.h"
#include "CliFiles.h"
#include "CliLink.h"
#include "CliModuleRuns.h"
#include "ModuleMessages.h"
#include "ModuleSettings.h"
#include "SettingsModel.h"

namespace {

int RunCompare(const QStringList& arguments)
{
    // --port takes a value, -q is a flag, and there is exactly one settings file.
    const CliArguments args = CliArguments::Parse(
        QStringLiteral("compare"), arguments,
        {PortOption(), {{QStringLiteral("-q"), QStringLiteral("--quiet")}, false}},
        1, 1);
    const QString port = PortArgument(args, QStringLiteral("compare"));
    const QString path = args.files.first();
    const SettingsPair file = ReadSettings(path);

    CliLink link(port, args.isSet(QStringLiteral("-q")));
    TModuleImage image{};
    // On no reply or a port failure the reason has already been printed, and the command ends with
    // ExitNoModule.
    if (link.ReadModule(image, ModuleLine::ReadPurpose::Compare) != CliLink::Result::Done)
        return ExitNoModule;
    // The file's settings as the window would program them after opening it.
    const QList<SettingDifference> differences =
        CompareModuleSettings(StoredAfterOpening(file.config), DecodedModuleSettings(image), file.users);
    if (differences.isEmpty()) {
        link.Say(ModuleMessages::SameAsFile());
        return ExitSuccess;
    }
    // Diff-like output: for each difference, a line "section / place  [key]", then each line of
    // the file's value prefixed "- " and each line of the module's value prefixed "+ ". A two-line
    // value "a\nb" gives two "- " lines.
    QString text = QStringLiteral("--- %1\n+++ moduł\n").arg(path);
    for (const SettingDifference& d : differences) {
        text += QStringLiteral("%1 / %2  [%3]\n").arg(d.section, DifferencePlace(d), d.key);
        for (const QString& line : d.valueA.split(u'\n'))
            text += QStringLiteral("- ") + line + u'\n';
        for (const QString& line : d.valueB.split(u'\n'))
            text += QStringLiteral("+ ") + line + u'\n';
    }
    PrintOut(text);
    // The summary goes through Say, to standard error and hidden by -q, while the differences
    // themselves go to standard output.
    link.Say(ModuleMessages::DiffersFromFile(differences.size()));
    // Different settings are a separate exit status from errors.
    return ExitDiffer;
}

}  // namespace

int RunCompareCommand(const QStringList& arguments)
{
    // The plug-in's entry point for compare.
    return RunCompare(arguments);
}
