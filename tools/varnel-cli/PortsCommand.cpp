// varnel-cli ports: the serial ports with what the system knows of them.
#include "CliArguments.h"
#include "CliCommand.h"
#include "CliFiles.h"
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

CliCommand PortsCommand()
{
    return {QStringLiteral("ports"), QStringLiteral("porty szeregowe z ich opisem"),
            QStringLiteral("Użycie: varnel-cli ports\n"
                           "Wypisuje porty szeregowe, po jednym w wierszu: ścieżkę portu, a po\n"
                           "tabulatorze to, co system o nim wie (producent, urządzenie, numer\n"
                           "seryjny, stała nazwa z /dev/serial/by-id). Porty ze zmiennej\n"
                           "VARNEL_EXTRA_PORTS też są wypisane. Każde urządzenie jest wypisane\n"
                           "raz; nazwy, pod którymi nic nie ma, są pominięte.\n"),
            RunPorts};
}
