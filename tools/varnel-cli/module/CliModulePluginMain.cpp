// The plug-in varnel-cli-module: the commands that talk to the module, run
// with the program's standard streams.
#include "CliCommand.h"
#include "CliModulePlugin.h"
#include "CliModuleRuns.h"
#include "CliOutput.h"

#include <QObject>
#include <QScopeGuard>

class CliModule : public QObject, public CliModulePlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID CliModulePlugin_iid)
    Q_INTERFACES(CliModulePlugin)

public:
    // Looks the command up by name in a fixed table and runs it with the host's streams installed
    // for the call. The scope guard resets them on every way out, including the return inside the
    // loop and the catch.
    CliRunResult run(const QString& command, const QStringList& arguments, const CliStreams& streams) override
    {
        // The table is static and holds function pointers, so it is built only once.
        static const struct {
            const char* name;
            int (*run)(const QStringList&);
        } commands[] = {
            {"ports", RunPortsCommand},
            {"read", RunReadCommand},
            {"compare", RunCompareCommand},
            {"program", RunProgramCommand},
        };
        UseProgramStreams(&streams);
        const auto back = qScopeGuard([] { UseProgramStreams(nullptr); });
        CliRunResult result;
        try {
            for (const auto& c : commands)
                if (command == QLatin1String(c.name)) {
                    result.status = c.run(arguments);
                    return result;
                }
            // An unknown name takes the same error path as a failing command.
            throw CliError(QStringLiteral("nieznane polecenie %1").arg(command));
        } catch (const CliError& error) {
            // Handed over as values: an exception does not cross the plug-in's border.
            result.failed = true;
            // The host gets a failure status, message and file to print in place of the exception.
            result.status = ExitFailure;
            result.message = error.message();
            result.file = error.file();
        }
        return result;
    }
};

#include "CliModulePluginMain.moc"
