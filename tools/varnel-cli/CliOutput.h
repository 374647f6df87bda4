#pragma once

#include <QByteArray>
#include <QIODevice>

#include <QString>

#include <memory>

// Where the commands' standard streams lead: the process's own by default. A
// caller that runs the commands inside its own process (a test) points them
// at buffers for as long as a CapturedStreams lives.
class CapturedStreams {
public:
    // Output and errors are appended to the buffers; standard input (a "-"
    // file and the prompts' answers) is `input`.
    CapturedStreams(QByteArray& out, QByteArray& err, const QByteArray& input = {});
    ~CapturedStreams();
    CapturedStreams(const CapturedStreams&) = delete;
    CapturedStreams& operator=(const CapturedStreams&) = delete;

private:
    friend void WriteStandardOutput(const QByteArray& bytes);
    friend void WriteStandardError(const QByteArray& bytes);
    friend std::unique_ptr<QIODevice> OpenStandardInput();
    friend bool ReadAnswerLine(QString& line);

    CapturedStreams* m_outer;  // the capture this one is inside, if any
    QByteArray& m_out;
    QByteArray& m_err;
    QByteArray m_inputBytes;
    qsizetype m_inputRead = 0;  // how much of it the answers have taken
};

// Bytes on standard output / standard error, flushed at once.
void WriteStandardOutput(const QByteArray& bytes);
void WriteStandardError(const QByteArray& bytes);

// The next line a person typed on standard input (UTF-8, without its line
// end); false at the end of the input.
bool ReadAnswerLine(QString& line);

// Standard input opened for reading, or null when it cannot be opened.
std::unique_ptr<QIODevice> OpenStandardInput();

// The program's standard streams, as a table: a plug-in of
// the program writes and reads through the program's own (a test's buffers too).
struct CliStreams {
    void (*writeOut)(const QByteArray& bytes);
    void (*writeError)(const QByteArray& bytes);
    bool (*readAnswerLine)(QString& line);
    std::unique_ptr<QIODevice> (*openInput)();
};

// In a plug-in: the program's streams in place of the plug-in's own copy of
// the functions above, from now on; null goes back to the process's streams.
void UseProgramStreams(const CliStreams* streams);
