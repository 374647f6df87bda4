#include "SerialLink.h"

#include "AppError.h"
#include "LinkTrace.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTimer>

#include <cerrno>
#include <utility>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// The device a name leads to, links followed: the port's lock and the
// device's exclusive use then hold whichever name the user typed.
QString DeviceToOpen(const QString& name)
{
#ifdef Q_OS_UNIX
    if (name.isEmpty())
        return name;
    const QString path = QFileInfo(name).isAbsolute() ? name : QStringLiteral("/dev/") + name;
    const QString device = QFileInfo(path).canonicalFilePath();
    if (!device.isEmpty())
        return device;
#endif
    return name;
}

}  // namespace

// One write waiting for its bytes to leave. A write made while another waits
// (from a handler that runs meanwhile) waits inside it.
struct SerialLink::WriteWait {
    QEventLoop loop;
    QSerialPort::SerialPortError error = QSerialPort::NoError;
    bool timedOut = false;
    bool closed = false;
    WriteWait* outer = nullptr;
};

SerialLink::SerialLink(QObject* parent) : QObject(parent)
{
    connect(&m_port, &QSerialPort::readyRead, this, &SerialLink::onReadyRead);
    connect(&m_port, &QSerialPort::bytesWritten, this, &SerialLink::checkWritten);
    connect(&m_port, &QSerialPort::errorOccurred, this, &SerialLink::onErrorOccurred);
}

void SerialLink::onReadyRead()
{
    // One delivery at a time: bytes that come while a handler runs are read
    // by the loop below once it has returned, and bytes that come while a
    // write waits once the write is done, as if it had held the thread.
    if (m_writeWait)
        m_readHeld = true;
    if (m_reading || m_writeWait)
        return;
    m_reading = true;
    const auto done = qScopeGuard([this] { m_reading = false; });
    while (m_port.isOpen()) {
        const QByteArray bytes = m_port.readAll();
        if (bytes.isEmpty())
            break;
        if (m_trace)
            m_trace->received(bytes);
        emit bytesArrived(bytes);
    }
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
    m_port.setPortName(DeviceToOpen(m_name));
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
#ifdef Q_OS_UNIX
    // Writes must never hold the thread (writeBytes): Qt opens the device so,
    // and this keeps it so.
    const int fd = int(m_port.handle());
    if (const int flags = ::fcntl(fd, F_GETFL); flags >= 0 && !(flags & O_NONBLOCK))
        ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
#endif
    // A pseudo-terminal has no modem lines: the failure to set them is expected.
    m_port.setDataTerminalReady(false);
    m_port.setRequestToSend(false);
    m_port.clearError();
    m_opening = false;
}

void SerialLink::close()
{
    m_hookOpen = false;
    for (WriteWait* wait = m_writeWait; wait; wait = wait->outer) {
        wait->closed = true;
        wait->loop.quit();
    }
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
    // Bytes the device takes at once (a frame on a line that has room) are
    // written here with one call and nothing waits: the device is open for
    // writes that never block, so a full line takes part of them or none.
    // The port's own buffer, which waits for the device to take bytes while
    // the window's events go on, holds only what the device does not take
    // now, behind whatever it still holds of an earlier write.
    qsizetype taken = 0;
#ifdef Q_OS_UNIX
    if (m_port.bytesToWrite() == 0) {
        QElapsedTimer call;
        call.start();
        const ssize_t written = ::write(int(m_port.handle()), bytes.constData(), size_t(bytes.size()));
        m_writeCallNs += call.nsecsElapsed();
        if (written > 0)
            taken = qsizetype(written);
        else if (written < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            failWrite(QSerialPort::WriteError);
    }
    if (taken == bytes.size())
        return;
#endif
    const qsizetype rest = bytes.size() - taken;
    if (m_port.write(bytes.constData() + taken, rest) != rest)
        failWrite(m_port.error());
    waitUntilWritten(bytes.size());
}

void SerialLink::waitUntilWritten(qsizetype bytes)
{
    if (m_port.bytesToWrite() == 0)
        return;
    WriteWait wait;
    wait.outer = m_writeWait;
    m_writeWait = &wait;
    QTimer timeout;
    timeout.setSingleShot(true);
    connect(&timeout, &QTimer::timeout, &wait.loop, [&wait] {
        wait.timedOut = true;
        wait.loop.quit();
    });
    // The port tells of bytes gone out only once it could take more, which a
    // line that stopped never does: look at what it still holds as well.
    QTimer look;
    look.setInterval(WriteLookIntervalMs);
    connect(&look, &QTimer::timeout, this, &SerialLink::checkWritten);
    timeout.start(writeTimeoutMs(bytes));
    look.start();
    wait.loop.exec();
    m_writeWait = wait.outer;
    // The outer write is done too when this one is.
    checkWritten();
    // What came meanwhile is delivered once the caller of the write has returned.
    if (!m_writeWait && std::exchange(m_readHeld, false))
        QMetaObject::invokeMethod(this, &SerialLink::onReadyRead, Qt::QueuedConnection);

    if (!wait.closed && m_port.isOpen() && m_port.bytesToWrite() == 0)
        return;
    if (wait.error != QSerialPort::NoError)
        failWrite(wait.error);
    if (wait.timedOut)
        failWrite(QSerialPort::TimeoutError);
    if (wait.closed)
        failWrite(QSerialPort::NotOpenError);
    // The application ends: nothing waits for the bytes any more.
}

void SerialLink::checkWritten()
{
    if (m_writeWait && m_port.isOpen() && m_port.bytesToWrite() == 0)
        m_writeWait->loop.quit();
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
    if (m_opening)
        return;
    if (m_writeWait && (error == QSerialPort::WriteError || error == QSerialPort::ResourceError)) {
        m_writeWait->error = error;
        m_writeWait->loop.quit();
    }
    if (error != QSerialPort::ResourceError && error != QSerialPort::ReadError)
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
        // Qt reports a device in use by another program as a permission error,
        // and so too a lock file another program holds at that moment, also for
        // a name with no device behind it: that one is missing, not forbidden.
        const QString name = m_port.portName();
        const QFileInfo device(QFileInfo(name).isAbsolute() ? name : QStringLiteral("/dev/") + name);
        if (!device.exists())
            return ENOENT;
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
