#pragma once

#include <QList>
#include <QString>

// A serial port of Windows as the system lists it, with the part of
// QSerialPortInfo's interface that the port list uses. The ports are the data
// of the values of HKEY_LOCAL_MACHINE\HARDWARE\DEVICEMAP\SERIALCOMM (value
// names and data of up to 256 characters each; the first that does not fit
// ends the list); the description and maker come from the Device Manager's
// entry of the port (SetupAPI), when it has one.
class WinSerialPortInfo {
public:
    static QList<WinSerialPortInfo> availablePorts();

    QString portName() const { return m_name; }
    QString systemLocation() const { return m_name; }
    // The Device Manager's name, for example "USB Serial Port (COM3)".
    QString description() const { return m_description; }
    QString manufacturer() const { return m_manufacturer; }
    // USB adapters that carry one: the last part of the device's instance id.
    QString serialNumber() const { return m_serialNumber; }

private:
    QString m_name;
    QString m_description;
    QString m_manufacturer;
    QString m_serialNumber;
};
