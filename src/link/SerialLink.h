#pragma once

#include "SerialPortClasses.h"
#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
class LinkTrace;

// The serial port to the module: 115200 baud, 8 data bits, no parity, one stop
// bit, no flow control, DTR and RTS held inactive. Every operation runs on the
// thread that owns it. Failures throw AppError with the port's error text and
// the system's error number. A name that is a link (such as a
// /dev/serial/by-id/... name) is followed to its device before the device is
// opened, so that the device is held alike whichever name leads to it.
class SerialLink : public QObject {
    Q_OBJECT
public:
    explicit SerialLink(QObject* parent = nullptr);

    // Open under another name: closed and reopened; an equal name changes nothing.
    void setPortName(const QString& name);
    QString portName() const { return m_name; }

    // Does nothing when already open.
    void open();
    void close();
    bool isOpen() const { return m_writeHook ? m_hookOpen : m_port.isOpen(); }

    // Both return when all bytes are written, or throw when they are not
    // written within 100 ms a byte plus 1 s. Bytes the device takes at once
    // are written without waiting; while they wait for the rest, the thread's
    // events go on (a window is drawn and takes clicks, timers fire); bytes
    // that arrive meanwhile are delivered after the write. A wait that the
    // application's end cuts short returns without an error.
    void writeBytes(const QByteArray& bytes);
    void writeText(const QString& text);
    // A write is waiting for its bytes to leave.
    bool isWriting() const { return m_writeWait != nullptr; }
    // The time spent so far in the device's own write call (the system's
    // share of a write, which any program pays), in nanoseconds.
    qint64 writeCallNs() const { return m_writeCallNs; }

    // The time a write of so many bytes may take.
    static int writeTimeoutMs(qsizetype bytes) { return 100 * int(bytes) + 1000; }

    static constexpr qint32 BaudRate = 115200;

    // For a harness without a device (the fuzz target of the link): while a
    // hook is set no device is touched; open and close only mark the port open
    // or closed, and every write on an open port goes to the hook, which may
    // throw AppError as a failed write does (the port is then closed). The
    // program never sets one.
    using WriteHook = std::function<void(const QByteArray& bytes)>;
    void setWriteHook(WriteHook hook);
    // Where the bytes each way, the errors and a lost port are noted; none by default.
    void setTrace(LinkTrace* trace) { m_trace = trace; }

signals:
    // One delivery: all bytes waiting at the port.
    void bytesArrived(const QByteArray& bytes);
    // The device went away or can no longer be read; the port has been closed.
    void portLost();

private:
    struct WriteWait;
    void onReadyRead();
    void checkWritten();
    static constexpr int WriteLookIntervalMs = 5;
    void waitUntilWritten(qsizetype bytes);
    void onErrorOccurred(QSerialPort::SerialPortError error);
    int errorNumber(QSerialPort::SerialPortError error) const;
    [[noreturn]] void fail(const char* text, QSerialPort::SerialPortError error);
    [[noreturn]] void failWrite(QSerialPort::SerialPortError error);
    static QString errorText(const char* text, int code);

    QSerialPort m_port;
    QString m_name;
    bool m_opening = false;
    bool m_reading = false;
    bool m_readHeld = false;  // bytes came while a write waited
    WriteWait* m_writeWait = nullptr;
    WriteHook m_writeHook;
    bool m_hookOpen = false;
    LinkTrace* m_trace = nullptr;
    qint64 m_writeCallNs = 0;
};
