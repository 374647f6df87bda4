#include "CliCommand.h"

// Each command lives in a file of its own and hands over its description here.
CliCommand ShowCommand();
CliCommand DiffCommand();
CliCommand ExportCommand();
CliCommand ImportCommand();

const QList<CliCommand>& CliCommands()
{
    static const QList<CliCommand> commands{
        ShowCommand(),
        DiffCommand(),
        ExportCommand(),
        ImportCommand(),
    };
    return commands;
}

const CliCommand* FindCliCommand(const QString& name)
{
    for (const CliCommand& command : CliCommands())
        if (command.name == name)
            return &command;
    return nullptr;
}
