#pragma once

#include "CliOutput.h"

#include <QString>
#include <QStringList>
#include <QtPlugin>

// The commands that talk to the module (ports, read, compare, program) live in
// a plug-in of their own, varnel-cli-module, loaded only when one of them is
// given: the other commands start without Qt Serial Port and what it pulls in.
// Their names and help texts stay in the program (ModuleCommandList.cpp).

// What a command's run ended with.
struct CliRunResult {
    int status = 0;
    bool failed = false;  // ended by an error: message and file as CliError has them
    QString message;
    QString file;
};

class CliModulePlugin {
public:
    virtual ~CliModulePlugin() = default;
    // Runs the command of that name with the arguments after it.
    virtual CliRunResult run(const QString& command, const QStringList& arguments, const CliStreams& streams) = 0;
};

#define CliModulePlugin_iid "org.varnel.CliModulePlugin/1"
Q_DECLARE_INTERFACE(CliModulePlugin, CliModulePlugin_iid)

// The plug-in's name (its file: varnel-cli-module.so, varnel-cli-module.dll).
inline const QString CliModulePluginName = QStringLiteral("varnel-cli-module");
