// varnel-cli ports: the serial ports with what the system knows of them.
#include "CliArguments.h"
#include "CliCommand.h"
#include "CliFiles.h"
#include "PortTools.h"
#include "SerialPortClasses.h"

namespace {

QString Described(const QString& path)
{
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        if (info.systemLocation() != path)
            continue;
        QStringList parts;
        for (const QString& part : {info.manufacturer(), info.description()})
            if (!part.isEmpty() && !parts.contains(part))
                parts << part;
        if (!info.serialNumber().isEmpty())
            parts << QStringLiteral("nr seryjny %1").arg(info.serialNumber());
        return parts.join(QStringLiteral(", "));
    }
    return {};
}

int RunPorts(const QStringList& arguments)
{
    CliArguments::Parse(QStringLiteral("ports"), arguments, {}, 0, 0);
    QStringList ports;
    ListSerialPorts(ports);
    QString text;
    for (const QString& port : ports) {
        const QString description = Described(port);
        text += description.isEmpty() ? port + u'\n' : QStringLiteral("%1\t%2\n").arg(port, description);
    }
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
                           "seryjny). Porty ze zmiennej VARNEL_EXTRA_PORTS też są wypisane.\n"),
            RunPorts};
}
