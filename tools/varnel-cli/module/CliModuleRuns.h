#pragma once

#include <QStringList>

// The commands of the plug-in varnel-cli-module, each in its own file, run
// with the arguments after the command's name; they throw CliError as every
// command does (CliModulePluginMain.cpp hands it back as a value).
int RunPortsCommand(const QStringList& arguments);
int RunReadCommand(const QStringList& arguments);
int RunCompareCommand(const QStringList& arguments);
int RunProgramCommand(const QStringList& arguments);
