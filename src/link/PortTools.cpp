#include "PortTools.h"

#include "SerialPortClasses.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>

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

SerialPortDetailsSource& DetailsSource()
{
    static SerialPortDetailsSource source;
    return source;
}

QStringList ExtraPorts()
{
    const QString value = qEnvironmentVariable(ExtraPortsVariable);
    return value.split(QLatin1Char(':'), Qt::SkipEmptyParts);
}

// The device a name leads to, links followed; the name itself when it leads nowhere.
QString DevicePath(const QString& name)
{
    const QString path = QFileInfo(name).isAbsolute() ? name : QStringLiteral("/dev/") + name;
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? path : canonical;
}

}  // namespace

void SetSerialPortSource(SerialPortSource source)
{
    PortSource() = std::move(source);
}

void SetSerialPortDetailsSource(SerialPortDetailsSource source)
{
    DetailsSource() = std::move(source);
}

void ListSerialPorts(QStringList& target)
{
    QStringList ports = PortSource() ? PortSource()() : SystemSerialPorts();
    ports += ExtraPorts();

    QCollator collator;  // the user's locale
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(false);
    std::stable_sort(ports.begin(), ports.end(),
                     [&collator](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });

    target = ports;
}

QString StableSerialPortName(const QString& port, const QString& folder)
{
    const QString device = DevicePath(port);
    const QDir links(folder);
    for (const QFileInfo& link : links.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name)) {
        if (link.isSymLink() && link.canonicalFilePath() == device)
            return link.absoluteFilePath();
    }
    return {};
}

QList<SerialPortDetails> DescribeSerialPorts()
{
    QStringList names;
    ListSerialPorts(names);

    QList<QSerialPortInfo> system;
    if (!DetailsSource())
        system = QSerialPortInfo::availablePorts();

    QList<SerialPortDetails> ports;
    for (const QString& name : names) {
        if (DetailsSource()) {
            SerialPortDetails port = DetailsSource()(name);
            port.name = name;
            ports.append(port);
            continue;
        }
        SerialPortDetails port;
        port.name = name;
        const QString device = DevicePath(name);
        for (const QSerialPortInfo& info : system) {
            if (info.systemLocation() == name || DevicePath(info.systemLocation()) == device) {
                port.manufacturer = info.manufacturer().trimmed();
                port.product = info.description().trimmed();
                port.serialNumber = info.serialNumber().trimmed();
                break;
            }
        }
        port.stableName = StableSerialPortName(name);
        ports.append(port);
    }
    return ports;
}

QString PortSummary(const SerialPortDetails& port)
{
    QStringList parts;
    if (!port.manufacturer.isEmpty())
        parts << port.manufacturer;
    if (!port.product.isEmpty() && port.product != port.manufacturer)
        parts << port.product;
    if (!port.serialNumber.isEmpty())
        parts << QStringLiteral("numer seryjny ") + port.serialNumber;
    if (!port.stableName.isEmpty())
        parts << port.stableName;
    return parts.join(QStringLiteral(", "));
}

QString PortTooltip(const SerialPortDetails& port)
{
    QStringList lines;
    if (!port.manufacturer.isEmpty())
        lines << QStringLiteral("Producent: ") + port.manufacturer;
    if (!port.product.isEmpty())
        lines << QStringLiteral("Urządzenie: ") + port.product;
    if (!port.serialNumber.isEmpty())
        lines << QStringLiteral("Numer seryjny: ") + port.serialNumber;
    if (!port.stableName.isEmpty())
        lines << QStringLiteral("Stała nazwa: ") + port.stableName;
    return lines.join(QLatin1Char('\n'));
}

QStringList DescribePortsForText()
{
    QStringList lines;
    for (const SerialPortDetails& port : DescribeSerialPorts()) {
        const QString summary = PortSummary(port);
        lines << (summary.isEmpty() ? port.name : port.name + QLatin1Char('\t') + summary);
    }
    return lines;
}
