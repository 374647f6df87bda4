#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The serial ports the system knows, by device path, sorted as a user reads
// them: case-insensitively in the user's locale and textually, so COM10 comes
// before COM2. Duplicates are kept. Whatever target held before is replaced.
// The entries of the environment variable VARNEL_EXTRA_PORTS (device paths
// separated by colons, such as the pseudo-terminal of the module simulator)
// are listed as well, those that name a character device and that the system
// does not list already (by any name that leads to the same device); empty
// entries, control characters, "-" and anything else are left out. Never
// fails: no ports gives an empty list.
void ListSerialPorts(QStringList& target);

// Where the system's ports come from. An empty function restores the system's
// own enumeration; tests give a fixed list.
using SerialPortSource = std::function<QStringList()>;
void SetSerialPortSource(SerialPortSource source);

// The name of the environment variable with additional ports.
inline constexpr char ExtraPortsVariable[] = "VARNEL_EXTRA_PORTS";

// What the system knows of one port. Empty fields are unknown.
struct SerialPortDetails {
    QString name;  // the name as listed (a device path)
    QString manufacturer;
    QString product;
    QString serialNumber;
    QString stableName;  // a /dev/serial/by-id/... link that leads to the device
};

// The listed ports (as ListSerialPorts, same order) without the names that
// lead nowhere and without repeats: every device once, under the first name
// listed for it. What the command line's port listing shows.
QStringList ListDistinctSerialPorts();

// The listed ports (as ListSerialPorts, same order), each with its details.
QList<SerialPortDetails> DescribeSerialPorts();
// The same question, to be asked later and on any thread: it takes along the
// sources set now, so that the answer does not depend on when it is asked.
std::function<QList<SerialPortDetails>()> SerialPortsQuestion();
// The named ports, in the order given, each with its details.
QList<SerialPortDetails> DescribeSerialPorts(const QStringList& names);

// Where the details of a listed port come from. An empty function restores the
// system's own (the serial port enumeration and the folder of stable names);
// tests give fixed details.
using SerialPortDetailsSource = std::function<SerialPortDetails(const QString& name)>;
void SetSerialPortDetailsSource(SerialPortDetailsSource source);

// The link in the folder (the system's /dev/serial/by-id by default) that leads
// to the same device as the port; empty when none does.
QString StableSerialPortName(const QString& port, const QString& folder = QStringLiteral("/dev/serial/by-id"));

// The details in one line, for example "FTDI, FT232R USB UART, numer seryjny
// A10K3, /dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A10K3-if00-port0";
// empty when nothing is known.
QString PortSummary(const SerialPortDetails& port);

// The same, one field a line, for the port field's tooltips; empty when
// nothing is known.
QString PortTooltip(const SerialPortDetails& port);

// The lines that describe every listed port to a reader of text, one a port:
// the name, and after a tab its summary when anything is known. The command
// line's port listing prints them as they are, for the distinct ports.
QStringList DescribePortsForText();
QStringList DescribePortsForText(const QStringList& names);
