/*
 * Drives a Windows COM handle opened for overlapped I/O behind a QIODevice. open() copies the
 * stored line settings into the driver and arms a WaitCommEvent; its event feeds a notifier that
 * calls onCommEvent, which drains every byte the driver holds into m_read and arms the next wait.
 * writeData starts one overlapped WriteFile at a time and gathers later data in queued;
 * finishWrite is reached from the write notifier or waitForBytesWritten, and it checks the result,
 * emits bytesWritten and starts the queued bytes. Every failure goes through setError, which keeps
 * the Win32 number and emits errorOccurred.
 */
#include "WinSerialPort.h"

#include <QMetaObject>
#include <QWinEventNotifier>

#include <windows.h>

#include <utility>

namespace {

// The Win32 error number that stands for a write the driver's time-out cut short.
constexpr DWORD WriteTimedOut = ERROR_TIMEOUT;

HANDLE NewEvent()
{
    // Manual-reset, initially clear and unnamed, so the event stays set after a completion; each
    // caller resets it before starting an overlapped call.
    return CreateEventW(nullptr, TRUE, FALSE, nullptr);
}

QString SystemMessage(DWORD code)
{
    wchar_t* text = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its pointer in
    // text, hence the cast of its address; size is the count of characters, 0 on failure.
    const DWORD size = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
        reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    // trimmed drops surrounding whitespace, such as a closing line break.
    QString message = size > 0 ? QString::fromWCharArray(text, int(size)).trimmed() : QString();
    if (text)
        LocalFree(text);
    // A code with no system text still gets a message: code 12345 gives "Win32 error 12345".
    return message.isEmpty() ? QStringLiteral("Win32 error %1").arg(code) : message;
}

// Waits a little for an operation that was cancelled, so that its buffer is
// no longer in the driver's hands when it is freed.
void WaitCancelled(HANDLE port, OVERLAPPED& overlapped)
{
    DWORD ignored = 0;
    // One second at most; if the event is not set by then, the result is not collected.
    if (WaitForSingleObject(overlapped.hEvent, 1000) == WAIT_OBJECT_0)
        GetOverlappedResult(port, &overlapped, &ignored, FALSE);
}

}  // namespace

// Win32 state kept out of the header: the port handle, one OVERLAPPED for each kind of operation
// with an event of its own, and the notifiers watching the wait and write events. waiting is true
// while a WaitCommEvent is pending on wait.
struct WinSerialPort::Os {
    HANDLE port = INVALID_HANDLE_VALUE;
    OVERLAPPED wait{};
    DWORD eventMask = 0;
    bool waiting = false;
    OVERLAPPED read{};
    OVERLAPPED write{};
    QByteArray writing;  // in the driver's hands until the write completes
    QByteArray queued;   // written after it
    QWinEventNotifier* waitNotifier = nullptr;
    QWinEventNotifier* writeNotifier = nullptr;

    Os()
    {
        wait.hEvent = NewEvent();
        read.hEvent = NewEvent();
        write.hEvent = NewEvent();
    }
    // The event handles live as long as the object; the port handle is closed by closeHandle, not
    // here.
    ~Os()
    {
        CloseHandle(wait.hEvent);
        CloseHandle(read.hEvent);
        CloseHandle(write.hEvent);
    }
};

WinSerialPort::WinSerialPort(QObject* parent) : QIODevice(parent), m_os(std::make_unique<Os>())
{
    // Both notifiers start disabled and are enabled only while their operation is pending, so an
    // event left set fires no handler.
    m_os->waitNotifier = new QWinEventNotifier(m_os->wait.hEvent, this);
    m_os->waitNotifier->setEnabled(false);
    connect(m_os->waitNotifier, &QWinEventNotifier::activated, this, &WinSerialPort::onCommEvent);
    m_os->writeNotifier = new QWinEventNotifier(m_os->write.hEvent, this);
    m_os->writeNotifier->setEnabled(false);
    // A completed write is collected without blocking (wait false).
    connect(m_os->writeNotifier, &QWinEventNotifier::activated, this, [this] { finishWrite(false, 0); });
}

WinSerialPort::WinSerialPort(const QString& name, QObject* parent) : WinSerialPort(parent)
{
    m_name = name;
}

WinSerialPort::~WinSerialPort()
{
    // Pending operations are cancelled and awaited here, before m_os frees the OVERLAPPED
    // structures and buffers they use.
    if (isOpen())
        closeHandle();
}

QString WinSerialPort::DevicePath(const QString& name)
{
    // Paths already in device or long-path form are kept as given; "COM12" becomes "\\.\COM12".
    if (name.startsWith(QLatin1String("\\\\.\\")) || name.startsWith(QLatin1String("\\\\?\\")))
        return name;
    return QStringLiteral("\\\\.\\") + name;
}

bool WinSerialPort::setBaudRate(qint32 baud)
{
    // The value is not checked here; a rate the driver refuses shows up as SetCommState failing in
    // open().
    m_baud = baud;
    return true;
}

bool WinSerialPort::setDataBits(DataBits bits)
{
    m_dataBits = bits;
    return true;
}

bool WinSerialPort::setParity(Parity parity)
{
    m_parity = parity;
    return true;
}

bool WinSerialPort::setStopBits(StopBits bits)
{
    m_stopBits = bits;
    return true;
}

bool WinSerialPort::setFlowControl(FlowControl flow)
{
    // The line to the module has no flow control; nothing else is offered.
    return flow == NoFlowControl;
}

bool WinSerialPort::setDataTerminalReady(bool set)
{
    // Only on an open port; open() sets DTR_CONTROL_DISABLE, so the line can be driven directly.
    return isOpen() && EscapeCommFunction(m_os->port, set ? SETDTR : CLRDTR);
}

bool WinSerialPort::setRequestToSend(bool set)
{
    return isOpen() && EscapeCommFunction(m_os->port, set ? SETRTS : CLRRTS);
}

bool WinSerialPort::open(OpenMode mode)
{
    // A second open is refused, with ERROR_BUSY as the system number.
    if (isOpen()) {
        setError(OpenError, ERROR_BUSY);
        return false;
    }
    // Reset on each attempt, so openFailure names only this attempt's failing step.
    m_openFailure = "Unable to open com port";
    const std::wstring path = DevicePath(m_name).toStdWString();
    // Share mode 0: no other handle to the device while this one is open. FILE_FLAG_OVERLAPPED
    // lets the wait, read and write each run with its own OVERLAPPED.
    const HANDLE port = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_OVERLAPPED, nullptr);
    if (port == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        SerialPortError error = OpenError;
        // A name with no such device gives ERROR_FILE_NOT_FOUND, hence DeviceNotFoundError; any
        // code not named here stays OpenError.
        if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND)
            error = DeviceNotFoundError;
        else if (code == ERROR_ACCESS_DENIED || code == ERROR_SHARING_VIOLATION)
            error = PermissionError;
        setError(error, code);
        return false;
    }
    // Takes GetLastError before CloseHandle can overwrite it, and closes the handle so a
    // half-configured port is not kept.
    const auto fail = [&](const char* call) {
        const DWORD code = GetLastError();
        CloseHandle(port);
        m_openFailure = call;
        setError(OpenError, code);
        return false;
    };
    // Driver input and output buffers of 1024 bytes each.
    if (!SetupComm(port, 1024, 1024))
        return fail("SetupComm function failed");

    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    // The driver's current DCB is the starting point, so fields not set below keep their values.
    if (!GetCommState(port, &dcb))
        return fail("SetCommState function failed");
    dcb.BaudRate = DWORD(m_baud);
    // The DataBits enumerators equal the bit counts: Data7 is 7.
    dcb.ByteSize = BYTE(m_dataBits);
    // The Parity enumerators are mapped one by one rather than cast to the Win32 constants.
    switch (m_parity) {
    case NoParity:
        dcb.Parity = NOPARITY;
        break;
    case EvenParity:
        dcb.Parity = EVENPARITY;
        break;
    case OddParity:
        dcb.Parity = ODDPARITY;
        break;
    case SpaceParity:
        dcb.Parity = SPACEPARITY;
        break;
    case MarkParity:
        dcb.Parity = MARKPARITY;
        break;
    }
    // OneAndHalfStop is 3 in the enum, so it is mapped by name; any other value gives one stop
    // bit.
    dcb.StopBits = m_stopBits == TwoStop ? TWOSTOPBITS : m_stopBits == OneAndHalfStop ? ONE5STOPBITS
                                                                                      : ONESTOPBIT;
    // Windows does not support non-binary transfers, so binary mode is always set.
    dcb.fBinary = TRUE;
    dcb.fParity = m_parity != NoParity;
    dcb.fOutxCtsFlow = FALSE;
    dcb.fOutxDsrFlow = FALSE;
    // DTR and RTS start inactive; setDataTerminalReady and setRequestToSend can raise them later.
    dcb.fDtrControl = DTR_CONTROL_DISABLE;
    dcb.fDsrSensitivity = FALSE;
    dcb.fTXContinueOnXoff = TRUE;
    dcb.fOutX = FALSE;
    dcb.fInX = FALSE;
    dcb.fErrorChar = FALSE;
    dcb.fNull = FALSE;
    dcb.fRtsControl = RTS_CONTROL_DISABLE;
    // With fAbortOnError false, a line error does not halt reads and writes until ClearCommError
    // is called.
    dcb.fAbortOnError = FALSE;
    if (!SetCommState(port, &dcb))
        return fail("SetCommState function failed");

    // A read returns what has arrived; a write gives up after 100 ms a byte plus 1 s.
    COMMTIMEOUTS timeouts{};
    timeouts.ReadIntervalTimeout = 1;
    timeouts.ReadTotalTimeoutMultiplier = 0;
    timeouts.ReadTotalTimeoutConstant = 1;
    // A 50-byte write is allowed 50 × 100 + 1000 = 6000 ms before it ends short.
    timeouts.WriteTotalTimeoutMultiplier = 100;
    timeouts.WriteTotalTimeoutConstant = 1000;
    if (!SetCommTimeouts(port, &timeouts))
        return fail("SetCommTimeouts failed");
    // Only arriving characters end a WaitCommEvent.
    if (!SetCommMask(port, EV_RXCHAR))
        return fail("Unable to open com port");

    // The handle is stored only after every step has succeeded, so a failed open leaves port
    // invalid.
    m_os->port = port;
    m_read.clear();
    m_os->writing.clear();
    m_os->queued.clear();
    // Must come before armWait, which does nothing unless isOpen() is true.
    QIODevice::open(mode);
    armWait();
    return isOpen();
}

void WinSerialPort::close()
{
    if (!isOpen())
        return;
    // The handle is released while isOpen() is still true.
    closeHandle();
    QIODevice::close();
}

void WinSerialPort::closeHandle()
{
    // The notifiers go off first, so the events of cancelled operations fire no handler.
    m_os->waitNotifier->setEnabled(false);
    m_os->writeNotifier->setEnabled(false);
    // Cancels every pending operation on this handle; the cancelled wait and write are then
    // awaited, so their OVERLAPPED and buffer stay valid until the driver lets go.
    CancelIoEx(m_os->port, nullptr);
    if (m_os->waiting)
        WaitCancelled(m_os->port, m_os->wait);
    if (!m_os->writing.isEmpty())
        WaitCancelled(m_os->port, m_os->write);
    m_os->waiting = false;
    CloseHandle(m_os->port);
    m_os->port = INVALID_HANDLE_VALUE;
    m_os->writing.clear();
    m_os->queued.clear();
    m_read.clear();
}

void WinSerialPort::setError(SerialPortError error, quint32 code, const QString& text)
{
    m_error = error;
    m_systemError = code;
    // An empty text takes the system's message for code.
    setErrorString(text.isEmpty() ? SystemMessage(code) : text);
    // Emitted at once, so a connected slot may close the port before the caller continues.
    emit errorOccurred(error);
}

void WinSerialPort::clearError()
{
    // The system's number stays: it is read after the error is cleared.
    m_error = NoError;
}

// Starts an overlapped WaitCommEvent. If it completes at once, a read and a new wait are queued on
// the event loop; if it is pending, waiting is set and the notifier enabled; any other result is a
// ResourceError and leaves no wait armed.
void WinSerialPort::armWait()
{
    if (isOpen()) {
        // The manual-reset event must be cleared, or the notifier would fire at once for the
        // previous completion.
        ResetEvent(m_os->wait.hEvent);
        m_os->eventMask = 0;
        if (WaitCommEvent(m_os->port, &m_os->eventMask, &m_os->wait)) {
            // Bytes are announced from the event loop, never from inside open().
            QMetaObject::invokeMethod(
                this,
                [this] {
                    readWaiting();
                    // readWaiting may have closed the port through an error slot, and a wait armed
                    // in the meantime is not armed twice.
                    if (isOpen() && !m_os->waiting)
                        armWait();
                },
                Qt::QueuedConnection);
            return;
        }
        const DWORD code = GetLastError();
        if (code != ERROR_IO_PENDING) {
            setError(ResourceError, code);
            return;
        }
        // Set before the notifier is enabled, because onCommEvent ignores activations while
        // waiting is false.
        m_os->waiting = true;
        m_os->waitNotifier->setEnabled(true);
        // Bytes that arrived before the wait began raise no event of their own.
        COMSTAT status{};
        DWORD errors = 0;
        if (ClearCommError(m_os->port, &errors, &status) && status.cbInQue > 0)
            QMetaObject::invokeMethod(this, &WinSerialPort::readWaiting, Qt::QueuedConnection);
        return;
    }
}

// Called on the wait event's activation or from waitForReadyRead: collects the wait's result
// without blocking, reads whatever is waiting and arms the next wait.
void WinSerialPort::onCommEvent()
{
    // Activations after close, or after the wait was already collected, do nothing.
    if (!isOpen() || !m_os->waiting)
        return;
    DWORD ignored = 0;
    if (!GetOverlappedResult(m_os->port, &m_os->wait, &ignored, FALSE)) {
        const DWORD code = GetLastError();
        // Not finished yet: the notifier stays enabled and fires again.
        if (code == ERROR_IO_INCOMPLETE)
            return;
        m_os->waiting = false;
        m_os->waitNotifier->setEnabled(false);
        // A wait that ends as cancelled while the port is open (Wine ends its
        // waits so when bytes arrive) is a look at the port and a new wait;
        // any other failure means the port is gone.
        if (code != ERROR_OPERATION_ABORTED) {
            setError(ResourceError, code);
            return;
        }
        readWaiting();
        if (isOpen() && !m_os->waiting)
            armWait();
        return;
    }
    m_os->waiting = false;
    m_os->waitNotifier->setEnabled(false);
    readWaiting();
    if (isOpen() && !m_os->waiting)
        armWait();
}

// Asks the driver how many bytes are queued (cbInQue) and reads exactly that many in one ReadFile,
// so the read time-outs never wait for more.
void WinSerialPort::readWaiting()
{
    if (!isOpen())
        return;
    COMSTAT status{};
    DWORD errors = 0;
    if (!ClearCommError(m_os->port, &errors, &status)) {
        setError(ResourceError, GetLastError());
        return;
    }
    // Nothing queued, for example because an earlier call already took the bytes: no readyRead.
    if (status.cbInQue == 0)
        return;
    QByteArray bytes(qsizetype(status.cbInQue), Qt::Uninitialized);
    DWORD got = 0;
    ResetEvent(m_os->read.hEvent);
    if (!ReadFile(m_os->port, bytes.data(), status.cbInQue, &got, &m_os->read)) {
        // A pending read is waited for (bWait TRUE); with cbInQue bytes already present, it ends
        // almost at once.
        if (GetLastError() != ERROR_IO_PENDING || !GetOverlappedResult(m_os->port, &m_os->read, &got, TRUE)) {
            setError(ReadError, GetLastError());
            return;
        }
    } else {
        // Completed at once: the count is taken from the OVERLAPPED result.
        GetOverlappedResult(m_os->port, &m_os->read, &got, FALSE);
    }
    if (got == 0)
        return;
    // If 20 bytes were announced and 18 read, the buffer shrinks to 18 before it is appended.
    bytes.truncate(qsizetype(got));
    m_read += bytes;
    emit readyRead();
}

qint64 WinSerialPort::bytesAvailable() const
{
    return m_read.size() + QIODevice::bytesAvailable();
}

qint64 WinSerialPort::readData(char* data, qint64 maxSize)
{
    // Takes bytes from the front of m_read: with maxSize 10 and 4 bytes waiting, it returns 4 and
    // empties the buffer.
    const qint64 n = qMin<qint64>(maxSize, m_read.size());
    memcpy(data, m_read.constData(), size_t(n));
    m_read.remove(0, qsizetype(n));
    return n;
}

qint64 WinSerialPort::bytesToWrite() const
{
    return m_os->writing.size() + m_os->queued.size();
}

qint64 WinSerialPort::writeData(const char* data, qint64 maxSize)
{
    if (!isOpen()) {
        setError(NotOpenError, ERROR_INVALID_HANDLE);
        return -1;
    }
    // Appended first, so while a write is pending the call only queues, and all maxSize bytes
    // count as taken.
    m_os->queued.append(data, qsizetype(maxSize));
    if (!m_os->writing.isEmpty())
        return maxSize;
    // No write is pending, so everything queued, including this call's data, becomes the one
    // buffer given to WriteFile; it must not change until finishWrite.
    m_os->writing = std::exchange(m_os->queued, {});
    ResetEvent(m_os->write.hEvent);
    DWORD written = 0;
    // Completed at once or pending, the event is set when it is done.
    if (!WriteFile(m_os->port, m_os->writing.constData(), DWORD(m_os->writing.size()), &written, &m_os->write) && GetLastError() != ERROR_IO_PENDING) {
        const DWORD code = GetLastError();
        m_os->writing.clear();
        setError(WriteError, code);
        return -1;
    }
    m_os->writeNotifier->setEnabled(true);
    return maxSize;
}

// Collects the pending write. With wait true it blocks for up to msecs (a negative value means no
// limit); from the notifier it only looks. It returns true only when every byte has left, and then
// emits bytesWritten and starts the queued bytes.
bool WinSerialPort::finishWrite(bool wait, int msecs)
{
    if (!isOpen() || m_os->writing.isEmpty())
        return false;
    // On a time-out the write stays pending and writing stays intact, so the notifier can still
    // finish it.
    if (wait && WaitForSingleObject(m_os->write.hEvent, msecs < 0 ? INFINITE : DWORD(msecs)) != WAIT_OBJECT_0) {
        setError(TimeoutError, WriteTimedOut);
        return false;
    }
    DWORD written = 0;
    if (!GetOverlappedResult(m_os->port, &m_os->write, &written, FALSE)) {
        const DWORD code = GetLastError();
        if (code == ERROR_IO_INCOMPLETE)
            return false;
        m_os->writeNotifier->setEnabled(false);
        m_os->writing.clear();
        // A failed write also drops what was queued behind it.
        m_os->queued.clear();
        setError(WriteError, code);
        return false;
    }
    m_os->writeNotifier->setEnabled(false);
    // 300 bytes allowed 300 × 100 + 1000 = 31000 ms, with 120 written when that ran out, give
    // whole false.
    const bool whole = qsizetype(written) == m_os->writing.size();
    m_os->writing.clear();
    if (!whole) {
        // The driver's write time-out ran out before every byte had left.
        m_os->queued.clear();
        setError(WriteError, WriteTimedOut);
        return false;
    }
    emit bytesWritten(qint64(written));
    if (!m_os->queued.isEmpty() && isOpen()) {
        const QByteArray next = std::exchange(m_os->queued, {});
        // writing is empty now, so writeData starts a new WriteFile for all the queued bytes.
        writeData(next.constData(), next.size());
    }
    return true;
}

bool WinSerialPort::waitForBytesWritten(int msecs)
{
    return finishWrite(true, msecs);
}

// Bytes already drained count at once. Otherwise it blocks on the wait event for up to msecs, then
// goes through onCommEvent to collect, read and re-arm; it returns true only if bytes reached
// m_read.
bool WinSerialPort::waitForReadyRead(int msecs)
{
    if (!isOpen())
        return false;
    if (!m_read.isEmpty())
        return true;
    if (m_os->waiting && WaitForSingleObject(m_os->wait.hEvent, msecs < 0 ? INFINITE : DWORD(msecs)) != WAIT_OBJECT_0) {
        // The system number recorded is WAIT_TIMEOUT.
        setError(TimeoutError, WAIT_TIMEOUT);
        return false;
    }
    onCommEvent();
    return !m_read.isEmpty();
}
