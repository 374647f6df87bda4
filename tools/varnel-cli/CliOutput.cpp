/*
 * Routes the commands' standard output, error and input to one of three places, checked in this
 * order: the program's function table set by UseProgramStreams (inside a plug-in), the innermost
 * live CapturedStreams (a test's buffers), or the process's own streams. Captures form a stack
 * through m_outer. Constructing one pushes it and destroying it pops back to the one before, so
 * captures must end in reverse order of creation.
 */
#include "CliOutput.h"

#include <QBuffer>
#include <QFile>
#include <QString>

#include <cstdio>
#include <string>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#endif

namespace {

// The innermost capture in force, if any.
CapturedStreams* Capture = nullptr;
// The program's streams, in a plug-in.
const CliStreams* Program = nullptr;

// Writes the bytes and flushes at once, so the output keeps its order with other writers. On
// Windows, a stream attached to a console (GetConsoleMode succeeds) is flushed first so that
// earlier buffered bytes come out before this text. The UTF-8 is then turned into UTF-16 and
// written with WriteConsoleW, past the C stream. Any other stream gets the raw bytes.
void Write(std::FILE* stream, const QByteArray& bytes)
{
#ifdef Q_OS_WIN
    // A console shows every Polish letter when it is handed wide characters,
    // whatever its code page; a pipe or a file gets the UTF-8 bytes as they are.
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode = 0;
    if (handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode)) {
        std::fflush(stream);
        const std::wstring text = QString::fromUtf8(bytes).toStdWString();
        DWORD written = 0;
        WriteConsoleW(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        return;
    }
#endif
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
    std::fflush(stream);
}

}  // namespace

// Pushes this capture, remembering the one in force so the destructor can restore it. The output
// buffers are held by reference and must outlive this object; the input is kept as its own
// QByteArray.
CapturedStreams::CapturedStreams(QByteArray& out, QByteArray& err, const QByteArray& input)
    : m_outer(Capture), m_out(out), m_err(err), m_inputBytes(input)
{
    Capture = this;
}

CapturedStreams::~CapturedStreams()
{
    Capture = m_outer;
}

// Inside the plug-in, Program outranks any capture in the plug-in's own globals. Its writes then
// land wherever the program's would, including a capture set up in the program.
void UseProgramStreams(const CliStreams* streams)
{
    Program = streams;
}

void WriteStandardOutput(const QByteArray& bytes)
{
    if (Program)
        Program->writeOut(bytes);
    else if (Capture)
        Capture->m_out += bytes;
    else
        Write(stdout, bytes);
}

void WriteStandardError(const QByteArray& bytes)
{
    if (Program)
        Program->writeError(bytes);
    else if (Capture)
        Capture->m_err += bytes;
    else
        Write(stderr, bytes);
}

// With a capture, each call builds a new read-only QBuffer over the capture's input. Every opened
// device starts at byte 0, and none moves m_inputRead, which only ReadAnswerLine uses. Otherwise
// stdin is wrapped in a QFile, or null comes back if that fails. The caller owns the device.
std::unique_ptr<QIODevice> OpenStandardInput()
{
    if (Program)
        return Program->openInput();
    if (Capture) {
        auto buffer = std::make_unique<QBuffer>();
        buffer->setData(Capture->m_inputBytes);
        buffer->open(QIODevice::ReadOnly);
        return buffer;
    }
    auto file = std::make_unique<QFile>();
    if (!file->open(stdin, QIODevice::ReadOnly))
        return nullptr;
    return file;
}

bool ReadAnswerLine(QString& line)
{
    if (Program)
        return Program->readAnswerLine(line);
    QByteArray bytes;
    if (Capture) {
        const QByteArray& input = Capture->m_inputBytes;
        if (Capture->m_inputRead >= input.size())
            return false;
        // Takes the bytes from m_inputRead up to the next '\n'; a last line without one runs to
        // the end. E.g. input "y\nn" (size 3) gives "y" with m_inputRead 0→2, then "n" with 2→4,
        // then false because 4 >= 3.
        qsizetype end = input.indexOf('\n', Capture->m_inputRead);
        if (end < 0)
            end = input.size();
        bytes = input.mid(Capture->m_inputRead, end - Capture->m_inputRead);
        Capture->m_inputRead = end + 1;
    } else {
        // fgets gives at most 255 bytes at a time, so a longer line is gathered in pieces until
        // one ends in '\n' or the input ends. A final line without '\n' still counts. Only '\n' is
        // chopped here and in the capture branch, so a '\r' stays in the line.
        char chunk[256];
        bool any = false;
        while (std::fgets(chunk, sizeof chunk, stdin)) {
            any = true;
            bytes += chunk;
            if (bytes.endsWith('\n'))
                break;
        }
        if (!any)
            return false;
        if (bytes.endsWith('\n'))
            bytes.chop(1);
    }
    line = QString::fromUtf8(bytes);
    return true;
}
