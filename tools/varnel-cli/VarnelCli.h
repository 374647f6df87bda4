#pragma once

#include <QStringList>

// The whole of varnel-cli but the process around it: reads the command and its
// arguments (those after the program's name), runs the command with its
// output on the standard streams (CliOutput.h tells where they lead), prints
// an error on standard error, and returns the program's exit status. Needs a
// QCoreApplication.
int RunVarnelCli(const QStringList& arguments);
