// varnel-cli read: what the module holds, into a settings file.
#include "CliArguments.h"
#include "CliCommand.h"
#include "CliFiles.h"
#include "CliLink.h"
#include "CliModuleRuns.h"
#include "ModuleMessages.h"
#include "ModuleSettings.h"

#include <QDir>

namespace {

// Takes the port, a required output path and a quiet flag, reads the module once and writes what
// it holds as a settings file, returning ExitNoModule or ExitSuccess; a bad command line or an
// unwritable output ends in a thrown error instead.
int RunRead(const QStringList& arguments)
{
    const CliArguments args = CliArguments::Parse(
        QStringLiteral("read"), arguments,
        {PortOption(),
         {{QStringLiteral("-o"), QStringLiteral("--output")}, true},
         {{QStringLiteral("-q"), QStringLiteral("--quiet")}, false}},
        0, 0);
    const QString port = PortArgument(args, QStringLiteral("read"));
    // -o has no default, so its absence is a command-line error, thrown before any port is opened.
    if (!args.isSet(QStringLiteral("-o")))
        throw CliError(QStringLiteral("read: brak opcji -o PLIK.orv\nPomoc: varnel-cli read --help"));
    const QString output = args.value(QStringLiteral("-o"));
    // Found out before the module is asked, not after a whole read-back.
    CheckOutputCanBeCreated(output);

    CliLink link(port, args.isSet(QStringLiteral("-q")));
    TModuleImage image{};
    // Any result other than Done gives up with ExitNoModule before anything is written to the
    // output.
    if (link.ReadModule(image, ModuleLine::ReadPurpose::Copy) != CliLink::Result::Done)
        return ExitNoModule;
    SettingsPair pair;
    pair.config = DecodedModuleSettings(image);
    WriteSettingsOutput(pair, output);
    // With "-" as the output no message naming a saved file is said.
    if (output != QLatin1String("-"))
        link.Say(ModuleMessages::CopySaved(QDir::toNativeSeparators(output)));
    return ExitSuccess;
}

}  // namespace

int RunReadCommand(const QStringList& arguments)
{
    return RunRead(arguments);
}
