/*
 * Builds the list of serial ports from two sources. The SERIALCOMM registry key gives the port
 * names and their order. A SetupAPI walk of the present Ports-class devices gives each device's
 * description, maker and USB serial number, keyed by its upper-cased PortName. availablePorts
 * joins the two on that key, so a registry port with no Device Manager entry gets empty details,
 * and a device missing from the registry is left out.
 */
#include "WinSerialPortInfo.h"

#include <QHash>

#include <windows.h>

#include <devguid.h>
#include <setupapi.h>

namespace {

QStringList RegistryPorts()
{
    QStringList ports;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return ports;
    // Enumerates values until RegEnumValueW fails, which happens at the end of the key or at a
    // value too big for the buffers.
    for (DWORD index = 0;; ++index) {
        wchar_t name[256];
        DWORD nameSize = 256;
        wchar_t data[128];  // 256 bytes
        DWORD dataSize = sizeof data;
        DWORD type = 0;
        if (RegEnumValueW(key, index, name, &nameSize, nullptr, &type, reinterpret_cast<BYTE*>(data), &dataSize) != ERROR_SUCCESS)
            break;
        // dataSize is in bytes, so it is halved to characters; the text is cut at its first NUL,
        // so "COM3\0" becomes "COM3".
        const QString port = QString::fromWCharArray(data, int(dataSize / sizeof(wchar_t)));
        ports << port.left(port.indexOf(QChar(0)) < 0 ? port.size() : port.indexOf(QChar(0)));
    }
    RegCloseKey(key);
    return ports;
}

QString DeviceProperty(HDEVINFO devices, SP_DEVINFO_DATA& device, DWORD property)
{
    wchar_t text[512];
    DWORD type = 0;
    // The size passed is one character short, so text[511] stays free for the terminator set below
    // even if the property is not terminated.
    if (!SetupDiGetDeviceRegistryPropertyW(devices, &device, property, &type, reinterpret_cast<BYTE*>(text),
                                           sizeof text - sizeof(wchar_t), nullptr))
        return {};
    text[511] = 0;
    return QString::fromWCharArray(text).trimmed();
}

QString DevicePortName(HDEVINFO devices, SP_DEVINFO_DATA& device)
{
    // The device's hardware key holds its PortName value; a device without one gives an empty name
    // and is skipped by the caller.
    HKEY key = SetupDiOpenDevRegKey(devices, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
    if (key == INVALID_HANDLE_VALUE)
        return {};
    wchar_t name[256] = {};
    DWORD size = sizeof name - sizeof(wchar_t);
    DWORD type = 0;
    const bool read = RegQueryValueExW(key, L"PortName", nullptr, &type, reinterpret_cast<BYTE*>(name), &size) == ERROR_SUCCESS;
    RegCloseKey(key);
    return read ? QString::fromWCharArray(name) : QString();
}

// The serial number a USB adapter reports is the last part of its instance
// id, as in "USB\VID_0403&PID_6001\A10K3XYZ"; an id the system made up holds "&".
QString SerialNumber(HDEVINFO devices, SP_DEVINFO_DATA& device)
{
    wchar_t id[512] = {};
    if (!SetupDiGetDeviceInstanceIdW(devices, &device, id, 511, nullptr))
        return {};
    const QString instance = QString::fromWCharArray(id);
    if (!instance.startsWith(QLatin1String("USB\\"), Qt::CaseInsensitive))
        return {};
    const QString last = instance.section(QLatin1Char('\\'), -1);
    // A last part that contains "&" gives no serial number.
    return last.contains(QLatin1Char('&')) ? QString() : last;
}

struct Described {
    QString description;
    QString manufacturer;
    QString serialNumber;
};

QHash<QString, Described> DeviceManagerPorts()
{
    QHash<QString, Described> ports;
    const HDEVINFO devices = SetupDiGetClassDevsW(&GUID_DEVCLASS_PORTS, nullptr, nullptr, DIGCF_PRESENT);
    if (devices == INVALID_HANDLE_VALUE)
        return ports;
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof device;
    for (DWORD index = 0; SetupDiEnumDeviceInfo(devices, index, &device); ++index) {
        const QString name = DevicePortName(devices, device);
        if (name.isEmpty())
            continue;
        Described port;
        // The friendly name is preferred; the plain device description is the fallback.
        port.description = DeviceProperty(devices, device, SPDRP_FRIENDLYNAME);
        if (port.description.isEmpty())
            port.description = DeviceProperty(devices, device, SPDRP_DEVICEDESC);
        port.manufacturer = DeviceProperty(devices, device, SPDRP_MFG);
        port.serialNumber = SerialNumber(devices, device);
        // Upper-cased so that "com3" in one source matches "COM3" in the other; a second device
        // with the same name replaces the first.
        ports.insert(name.toUpper(), port);
    }
    SetupDiDestroyDeviceInfoList(devices);
    return ports;
}

}  // namespace

QList<WinSerialPortInfo> WinSerialPortInfo::availablePorts()
{
    const QHash<QString, Described> described = DeviceManagerPorts();
    QList<WinSerialPortInfo> ports;
    for (const QString& name : RegistryPorts()) {
        WinSerialPortInfo port;
        port.m_name = name;
        const Described details = described.value(name.toUpper());
        port.m_description = details.description;
        port.m_manufacturer = details.manufacturer;
        port.m_serialNumber = details.serialNumber;
        ports << port;
    }
    return ports;
}
