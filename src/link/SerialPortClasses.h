#pragma once

#include <QtGlobal>

// The serial port and the listing of serial ports that the link uses: Qt
// Serial Port's classes, and on Windows (where Qt Serial Port is not built)
// the classes of the link's own that offer the same interface under the same
// names.
#ifdef Q_OS_WIN
#include "win/WinSerialPort.h"
#include "win/WinSerialPortInfo.h"
using QSerialPort = WinSerialPort;
using QSerialPortInfo = WinSerialPortInfo;
#else
#include <QSerialPort>
#include <QSerialPortInfo>
#endif
