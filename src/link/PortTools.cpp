/*
 * Lists serial ports, adds the ones named in an environment variable, and describes each with what
 * the system or a replaceable source knows. Both the port list and the details come from
 * function-local sources that tests can replace; an empty source means the system enumeration.
 * Names are compared by the device they lead to (DevicePath), which lets extra ports and repeats
 * be recognised under other names. Listing feeds sorting, and the sorted names feed Describe,
 * which either asks the details source or matches the system enumeration and the stable-name
 * folder.
 */
#include "PortTools.h"

#include "SerialPortClasses.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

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
    // A function-local static, created on first use and shared by every caller; an empty function
    // means the system's own enumeration.
    static SerialPortSource source;
    return source;
}

SerialPortDetailsSource& DetailsSource()
{
    static SerialPortDetailsSource source;
    return source;
}

// The device a name leads to, links followed; the name itself when it leads nowhere.
QString DevicePath(const QString& name)
{
    // A bare name such as "ttyUSB0" is taken as "/dev/ttyUSB0"; canonicalFilePath is empty when
    // the target does not exist, so such a name comes back as the composed path, unresolved.
    const QString path = QFileInfo(name).isAbsolute() ? name : QStringLiteral("/dev/") + name;
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? path : canonical;
}

bool HoldsControlCharacter(const QString& name)
{
    return std::any_of(name.cbegin(), name.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

// A name from the environment that may stand in the list: a serial port is a
// character device (a pseudo-terminal too), so an empty entry, a folder or a
// typing slip is left out.
bool UsableExtraPort(const QString& name)
{
    // On Unix, stat follows links, so a link to a pseudo-terminal passes while a folder or plain
    // file fails; elsewhere only "/" is rejected after the text checks.
    if (name.trimmed().isEmpty() || HoldsControlCharacter(name) || name == QStringLiteral("-"))
        return false;
#ifdef Q_OS_UNIX
    struct stat status {};
    return ::stat(QFile::encodeName(DevicePath(name)).constData(), &status) == 0 && S_ISCHR(status.st_mode);
#else
    return name != QStringLiteral("/");
#endif
}

QStringList ExtraPorts()
{
    const QString value = qEnvironmentVariable(ExtraPortsVariable);
    QStringList ports;
    // Empty pieces are skipped, so "/dev/pts/3::/dev/pts/4" gives two names.
    for (const QString& name : value.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        if (UsableExtraPort(name))
            ports << name;
    }
    return ports;
}

bool PortExists(const QString& name)
{
#ifdef Q_OS_UNIX
    // Elsewhere every name counts as existing, so the distinct listing filters repeats only.
    return QFileInfo::exists(DevicePath(name));
#else
    Q_UNUSED(name);
    return true;
#endif
}

}  // namespace

void SetSerialPortSource(SerialPortSource source)
{
    // Assigning an empty function restores the system enumeration for later calls.
    PortSource() = std::move(source);
}

void SetSerialPortDetailsSource(SerialPortDetailsSource source)
{
    DetailsSource() = std::move(source);
}

namespace {

// The ports given, with those of the environment the system does not list
// already, in the user's alphabetical order.
QStringList WithExtraPortsSorted(QStringList ports)
{
    // A port from the environment that the system lists already, under this
    // or another name, is not listed twice.
    QStringList devices;
    for (const QString& port : std::as_const(ports))
        devices << DevicePath(port);
    for (const QString& extra : ExtraPorts()) {
        const QString device = DevicePath(extra);
        // Because each accepted extra adds its device too, an extra is also dropped when an
        // earlier extra led to the same device; repeats among the system's own names are not
        // filtered here.
        if (devices.contains(device))
            continue;
        devices << device;
        ports << extra;
    }

    QCollator collator;  // the user's locale
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(false);
    // stable_sort keeps names that compare equal, such as ones differing only in case, in the
    // order they came in; with numeric mode off "COM10" sorts before "COM2".
    std::stable_sort(ports.begin(), ports.end(),
                     [&collator](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    return ports;
}

QList<SerialPortDetails> Describe(const QStringList& names, const QList<QSerialPortInfo>& system,
                                  const SerialPortDetailsSource& details);

// The listed ports with their details from the sources given; the system is
// asked once, for the names and for what each port is.
QList<SerialPortDetails> DescribeFrom(const SerialPortSource& names, const SerialPortDetailsSource& details)
{
    QList<QSerialPortInfo> system;
    // The system is asked only when one of the sources is empty, and at most once; the same list
    // serves both the names and the details.
    if (!names || !details)
        system = QSerialPortInfo::availablePorts();
    QStringList listed;
    if (names) {
        listed = names();
    } else {
        for (const QSerialPortInfo& info : std::as_const(system))
            listed.append(info.systemLocation());
    }
    return Describe(WithExtraPortsSorted(listed), system, details);
}

}  // namespace

void ListSerialPorts(QStringList& target)
{
    // A set source replaces the system enumeration entirely; the extras and the sort apply either
    // way.
    target = WithExtraPortsSorted(PortSource() ? PortSource()() : SystemSerialPorts());
}

QString StableSerialPortName(const QString& port, const QString& folder)
{
    const QString device = DevicePath(port);
    const QDir links(folder);
    // Entries are visited in name order, so when several links lead to the device, the first by
    // name wins.
    for (const QFileInfo& link : links.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name)) {
        if (link.isSymLink() && link.canonicalFilePath() == device)
            return link.absoluteFilePath();
    }
    return {};
}

QStringList ListDistinctSerialPorts()
{
    QStringList names;
    ListSerialPorts(names);
    QStringList devices;
    QStringList distinct;
    for (const QString& name : std::as_const(names)) {
        const QString device = DevicePath(name);
        // The first name in sorted order stands for its device; later names leading to the same
        // device are dropped.
        if (!PortExists(name) || devices.contains(device))
            continue;
        devices << device;
        distinct << name;
    }
    return distinct;
}

QList<SerialPortDetails> DescribeSerialPorts()
{
    return DescribeFrom(PortSource(), DetailsSource());
}

std::function<QList<SerialPortDetails>()> SerialPortsQuestion()
{
    // The sources are captured by value now, so a later SetSerialPort... call does not change what
    // this function answers.
    return [names = PortSource(), details = DetailsSource()] { return DescribeFrom(names, details); };
}

QList<SerialPortDetails> DescribeSerialPorts(const QStringList& names)
{
    QList<QSerialPortInfo> system;
    // The system is asked only when no details source is set, since only Describe's own matching
    // needs it.
    if (!DetailsSource())
        system = QSerialPortInfo::availablePorts();
    return Describe(names, system, DetailsSource());
}

namespace {

QList<SerialPortDetails> Describe(const QStringList& names, const QList<QSerialPortInfo>& system,
                                  const SerialPortDetailsSource& details)
{
    QList<SerialPortDetails> ports;
    for (const QString& name : names) {
        // A details source's answer is taken whole, only the name replaced by the listed one; the
        // stable name is not looked up then.
        if (details) {
            SerialPortDetails port = details(name);
            port.name = name;
            ports.append(port);
            continue;
        }
        SerialPortDetails port;
        port.name = name;
        const QString device = DevicePath(name);
        for (const QSerialPortInfo& info : system) {
            // A system entry matches by identical location or by leading to the same device; the
            // first match fills the three fields, trimmed.
            if (info.systemLocation() == name || DevicePath(info.systemLocation()) == device) {
                port.manufacturer = info.manufacturer().trimmed();
                port.product = info.description().trimmed();
                port.serialNumber = info.serialNumber().trimmed();
                break;
            }
        }
        // Looked up in the default folder for every name, whether or not the system enumeration
        // matched it.
        port.stableName = StableSerialPortName(name);
        ports.append(port);
    }
    return ports;
}

}  // namespace

QString PortSummary(const SerialPortDetails& port)
{
    QStringList parts;
    if (!port.manufacturer.isEmpty())
        parts << port.manufacturer;
    // A product equal to the manufacturer is left out of the summary so it is not said twice; the
    // tooltip keeps both.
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
    QStringList names;
    ListSerialPorts(names);
    return DescribePortsForText(names);
}

QStringList DescribePortsForText(const QStringList& names)
{
    QStringList lines;
    for (const SerialPortDetails& port : DescribeSerialPorts(names)) {
        const QString summary = PortSummary(port);
        // A port with nothing known is just its name, with no trailing tab.
        lines << (summary.isEmpty() ? port.name : port.name + QLatin1Char('\t') + summary);
    }
    return lines;
}
