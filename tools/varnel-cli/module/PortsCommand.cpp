// varnel-cli ports: the serial ports with what the system knows of them.
#include "CliArguments.h"
#include "CliCommand.h"
#include "CliFiles.h"
#include "CliModuleRuns.h"
#include "PortTools.h"
#include "SerialPortClasses.h"

namespace {

int RunPorts(const QStringList& arguments)
{
    CliArguments::Parse(QStringLiteral("ports"), arguments, {}, 0, 0);
    QString text;
    for (const QString& line : DescribePortsForText(ListDistinctSerialPorts()))
        text += line + u'\n';
    PrintOut(text);
    return ExitSuccess;
}

}  // namespace

int RunPortsCommand(const QStringList& arguments)
{
    return RunPorts(arguments);
}
