#pragma once

#include <QByteArray>
#include <QIODevice>

#include <memory>
#include <sstream>
#include <streambuf>

// Where the commands' standard streams lead: the process's own by default. A
// caller that runs the commands inside its own process (a test) points them
// at buffers for as long as a CapturedStreams lives.
class CapturedStreams {
public:
    // Output and errors are appended to the buffers; standard input (a "-"
    // file and the prompts' answers read from std::cin) is `input`.
    CapturedStreams(QByteArray& out, QByteArray& err, const QByteArray& input = {});
    ~CapturedStreams();
    CapturedStreams(const CapturedStreams&) = delete;
    CapturedStreams& operator=(const CapturedStreams&) = delete;

private:
    friend void WriteStandardOutput(const QByteArray& bytes);
    friend void WriteStandardError(const QByteArray& bytes);
    friend std::unique_ptr<QIODevice> OpenStandardInput();

    CapturedStreams* m_outer;  // the capture this one is inside, if any
    std::istringstream m_input;
    std::streambuf* m_cinBefore;
    QByteArray& m_out;
    QByteArray& m_err;
    QByteArray m_inputBytes;
};

// Bytes on standard output / standard error, flushed at once.
void WriteStandardOutput(const QByteArray& bytes);
void WriteStandardError(const QByteArray& bytes);

// Standard input opened for reading, or null when it cannot be opened.
std::unique_ptr<QIODevice> OpenStandardInput();
