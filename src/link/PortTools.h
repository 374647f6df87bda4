#pragma once

#include <QStringList>

#include <functional>

// The serial ports the system knows, by device path, sorted as a user reads
// them: case-insensitively in the user's locale and textually, so COM10 comes
// before COM2. Duplicates are kept. Whatever target held before is replaced.
// The entries of the environment variable VARNEL_EXTRA_PORTS (device paths
// separated by colons, such as the pseudo-terminal of the module simulator)
// are listed as well. Never fails: no ports gives an empty list.
void ListSerialPorts(QStringList& target);

// Where the system's ports come from. An empty function restores the system's
// own enumeration; tests give a fixed list.
using SerialPortSource = std::function<QStringList()>;
void SetSerialPortSource(SerialPortSource source);

// The name of the environment variable with additional ports.
inline constexpr char ExtraPortsVariable[] = "VARNEL_EXTRA_PORTS";
