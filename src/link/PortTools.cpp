#include "PortTools.h"

#include <QCollator>
#include <QSerialPortInfo>

#include <algorithm>

namespace {

QStringList SystemSerialPorts()
{
    QStringList ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        ports.append(info.systemLocation());
    return ports;
}

SerialPortSource& PortSource()
{
    static SerialPortSource source;
    return source;
}

QStringList ExtraPorts()
{
    const QString value = qEnvironmentVariable(ExtraPortsVariable);
    return value.split(QLatin1Char(':'), Qt::SkipEmptyParts);
}

} // namespace

void SetSerialPortSource(SerialPortSource source)
{
    PortSource() = std::move(source);
}

void ListSerialPorts(QStringList& target)
{
    QStringList ports = PortSource() ? PortSource()() : SystemSerialPorts();
    ports += ExtraPorts();

    QCollator collator; // the user's locale
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(false);
    std::stable_sort(ports.begin(), ports.end(),
                     [&collator](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });

    target = ports;
}
