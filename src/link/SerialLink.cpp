#include "SerialLink.h"

#include "AppError.h"
#include "LinkTrace.h"

#include <QFileInfo>

#include <cerrno>

SerialLink::SerialLink(QObject* parent) : QObject(parent)
{
    connect(&m_port, &QSerialPort::readyRead, this, [this] {
        // Bytes read while a handler waited for its own write raise no second
        // signal, so look again after every delivery.
        while (m_port.isOpen() && m_port.bytesAvailable() > 0) {
            const QByteArray bytes = m_port.readAll();
            if (m_trace)
                m_trace->received(bytes);
            emit bytesArrived(bytes);
        }
    });
    connect(&m_port, &QSerialPort::errorOccurred, this, &SerialLink::onErrorOccurred);
}

void SerialLink::setPortName(const QString& name)
{
    if (name == m_name)
        return;
    const bool wasOpen = isOpen();
    if (wasOpen)
        close();
    m_name = name;
    if (wasOpen)
        open();
}

void SerialLink::setWriteHook(WriteHook hook)
{
    close();
    m_writeHook = std::move(hook);
    m_hookOpen = false;
}

void SerialLink::open()
{
    if (isOpen())
        return;
    if (m_writeHook) {
        m_hookOpen = true;
        return;
    }
    m_opening = true;
    m_port.setPortName(m_name);
    m_port.setBaudRate(BaudRate);
    m_port.setDataBits(QSerialPort::Data8);
    m_port.setParity(QSerialPort::NoParity);
    m_port.setStopBits(QSerialPort::OneStop);
    m_port.setFlowControl(QSerialPort::NoFlowControl);
    const int savedErrno = errno;
    errno = 0;
    const bool opened = m_port.open(QIODevice::ReadWrite);
    const int openErrno = errno;
    if (!opened) {
        m_opening = false;
        const QSerialPort::SerialPortError error = m_port.error();
        m_port.clearError();
        errno = openErrno;
#ifdef Q_OS_WIN
        fail(m_port.openFailure(), error);
#else
        fail("Unable to open com port", error);
#endif
    }
    errno = savedErrno;
    // A pseudo-terminal has no modem lines: the failure to set them is expected.
    m_port.setDataTerminalReady(false);
    m_port.setRequestToSend(false);
    m_port.clearError();
    m_opening = false;
}

void SerialLink::close()
{
    m_hookOpen = false;
    if (m_port.isOpen())
        m_port.close();
    m_port.clearError();
}

void SerialLink::writeBytes(const QByteArray& bytes)
{
    if (!isOpen())
        fail("WriteFile function failed", QSerialPort::NotOpenError);
    if (m_trace)
        m_trace->sent(bytes);
    if (m_writeHook) {
        try {
            m_writeHook(bytes);
        } catch (const AppError&) {
            close();
            throw;
        }
        return;
    }
    const int timeoutMs = 100 * int(bytes.size()) + 1000;
    if (m_port.write(bytes) != bytes.size())
        failWrite(m_port.error());
    while (m_port.bytesToWrite() > 0) {
        if (!m_port.waitForBytesWritten(timeoutMs)) {
            const QSerialPort::SerialPortError error = m_port.error();
            failWrite(error == QSerialPort::NoError ? QSerialPort::TimeoutError : error);
        }
    }
}

void SerialLink::failWrite(QSerialPort::SerialPortError error)
{
    // A port that failed a write is closed, so the next exchange opens it afresh.
    const int code = errorNumber(error);
    close();
    const QString text = errorText("WriteFile function failed", code);
    if (m_trace)
        m_trace->portError(text);
    throw AppError(text);
}

void SerialLink::writeText(const QString& text)
{
    writeBytes(text.toLatin1());
}

void SerialLink::onErrorOccurred(QSerialPort::SerialPortError error)
{
    if ((error != QSerialPort::ResourceError && error != QSerialPort::ReadError) || m_opening)
        return;
    // Unplugged (a USB adapter reports a resource error, a terminal whose other
    // end closed a read error, again and again): close, so that the next
    // exchange opens the device afresh.
    close();
    if (m_trace)
        m_trace->portLost();
    emit portLost();
}

int SerialLink::errorNumber(QSerialPort::SerialPortError error) const
{
#ifdef Q_OS_WIN
    // Windows' own numbers, as its serial functions give them.
    if (error == QSerialPort::NotOpenError)
        return 6;                                                         // ERROR_INVALID_HANDLE
    return m_port.systemError() != 0 ? int(m_port.systemError()) : 1460;  // ERROR_TIMEOUT
#endif
    switch (error) {
    case QSerialPort::DeviceNotFoundError:
        return ENOENT;
    case QSerialPort::PermissionError: {
        // Qt reports a device in use by another program as a permission error.
        const QString name = m_port.portName();
        const QFileInfo device(QFileInfo(name).isAbsolute() ? name : QStringLiteral("/dev/") + name);
        return device.isReadable() && device.isWritable() ? EBUSY : EACCES;
    }
    case QSerialPort::OpenError:
        return EBUSY;
    case QSerialPort::NotOpenError:
        return EBADF;
    case QSerialPort::TimeoutError:
        return ETIMEDOUT;
    default:
        return errno != 0 ? errno : EIO;
    }
}

void SerialLink::fail(const char* text, QSerialPort::SerialPortError error)
{
    const QString message = errorText(text, errorNumber(error));
    if (m_trace)
        m_trace->portError(message);
    throw AppError(message);
}

QString SerialLink::errorText(const char* text, int code)
{
    return QStringLiteral("%1 (win error code: %2)").arg(QLatin1String(text)).arg(code);
}
