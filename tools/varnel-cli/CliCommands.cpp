/*
 * Collects the ten commands' descriptions into one list, in the order help shows them, and looks a
 * command up by its exact name. FindCliCommand returns null for an unknown name.
 */
#include "CliCommand.h"

// Each command lives in a file of its own and hands over its description here.
CliCommand ShowCommand();
CliCommand DiffCommand();
CliCommand ExportCommand();
CliCommand ImportCommand();
CliCommand SetCommand();
CliCommand SheetCommand();
CliCommand PortsCommand();
CliCommand ReadCommand();
CliCommand CompareCommand();
CliCommand ProgramCommand();

const QList<CliCommand>& CliCommands()
{
    // Built once on first use, so the pointers FindCliCommand returns stay valid for the whole
    // program.
    static const QList<CliCommand> commands{
        ShowCommand(),
        DiffCommand(),
        ExportCommand(),
        ImportCommand(),
        SetCommand(),
        SheetCommand(),
        PortsCommand(),
        ReadCommand(),
        CompareCommand(),
        ProgramCommand(),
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
