#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <memory>

// A COM port of Windows with the part of QSerialPort's interface that the link
// uses (Qt Serial Port is not built for Windows here). The device "\\.\COMn"
// is opened exclusively and overlapped; the driver gets 1024-byte buffers, the
// line settings in a DCB (DTR and RTS held inactive) and time-outs under which
// a read returns what has arrived and a write gives up after 100 ms a byte
// plus 1 s. Arriving bytes are announced on the thread that opened the port:
// a pending WaitCommEvent is made known to the event loop, and then all bytes
// waiting are read at once and readyRead is emitted. A write is overlapped:
// bytesWritten is emitted when it has completed, waitForBytesWritten waits
// for it. Every failure keeps the Win32 error number (systemError).
class WinSerialPort : public QIODevice {
    Q_OBJECT
public:
    enum SerialPortError {
        NoError,
        DeviceNotFoundError,
        PermissionError,
        OpenError,
        WriteError,
        ReadError,
        ResourceError,
        UnsupportedOperationError,
        UnknownError,
        TimeoutError,
        NotOpenError
    };
    Q_ENUM(SerialPortError)
    enum DataBits { Data5 = 5,
                    Data6 = 6,
                    Data7 = 7,
                    Data8 = 8 };
    enum Parity { NoParity = 0,
                  EvenParity = 2,
                  OddParity = 3,
                  SpaceParity = 4,
                  MarkParity = 5 };
    enum StopBits { OneStop = 1,
                    OneAndHalfStop = 3,
                    TwoStop = 2 };
    enum FlowControl { NoFlowControl,
                       HardwareControl,
                       SoftwareControl };

    explicit WinSerialPort(QObject* parent = nullptr);
    explicit WinSerialPort(const QString& name, QObject* parent = nullptr);
    ~WinSerialPort() override;

    // A COM name ("COM7") or a whole device path ("\\.\COM7").
    void setPortName(const QString& name) { m_name = name; }
    QString portName() const { return m_name; }
    // Taken when the port is next opened.
    bool setBaudRate(qint32 baud);
    bool setDataBits(DataBits bits);
    bool setParity(Parity parity);
    bool setStopBits(StopBits bits);
    bool setFlowControl(FlowControl flow);
    bool setDataTerminalReady(bool set);
    bool setRequestToSend(bool set);

    bool open(OpenMode mode) override;
    void close() override;
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;
    qint64 bytesToWrite() const override;
    bool waitForBytesWritten(int msecs) override;
    bool waitForReadyRead(int msecs) override;

    SerialPortError error() const { return m_error; }
    void clearError();
    // The Win32 error number of the last failure; 0 when none.
    quint32 systemError() const { return m_systemError; }
    // The Win32 call that failed to open the port, in the words of the
    // system's own messages: "Unable to open com port", "SetupComm function
    // failed", "SetCommState function failed" or "SetCommTimeouts failed".
    const char* openFailure() const { return m_openFailure; }

    // The device path of a port name: "\\.\" before a bare name.
    static QString DevicePath(const QString& name);

signals:
    void errorOccurred(WinSerialPort::SerialPortError error);

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;

private:
    struct Os;
    void setError(SerialPortError error, quint32 code, const QString& text = {});
    void armWait();
    void onCommEvent();
    void readWaiting();
    bool finishWrite(bool wait, int msecs);
    void closeHandle();

    std::unique_ptr<Os> m_os;
    QString m_name;
    qint32 m_baud = 9600;
    DataBits m_dataBits = Data8;
    Parity m_parity = NoParity;
    StopBits m_stopBits = OneStop;
    QByteArray m_read;
    qint64 m_writing = 0;
    SerialPortError m_error = NoError;
    quint32 m_systemError = 0;
    const char* m_openFailure = "Unable to open com port";
};
