#pragma once

// Runs varnel-cli as a process: arguments in, output and exit status out.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>

struct CliResult {
    int exitCode = -1;
    QString out;  // standard output, UTF-8
    QString err;  // standard error, UTF-8
    bool finished = false;
};

// `input` goes to the program's standard input, which is then closed. With
// `pieces` the input goes in that many parts with a pause after each, as a
// slow pipe delivers it.
inline CliResult RunCli(const QStringList& arguments, const QByteArray& input = {}, int pieces = 1)
{
    QProcess process;
    process.setProgram(QStringLiteral(VARNEL_CLI));
    process.setArguments(arguments);
    process.start();
    const qsizetype step = input.size() / std::max(pieces, 1) + 1;
    for (qsizetype at = 0; at < input.size(); at += step) {
        process.write(input.mid(at, step));
        process.waitForBytesWritten(10000);
        if (pieces > 1)
            QThread::msleep(100);
    }
    process.closeWriteChannel();
    CliResult result;
    result.finished = process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit;
    if (!result.finished)
        process.kill();
    result.exitCode = process.exitCode();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

// Whether the whole text matches the pattern, a dot matching line ends too.
inline bool WhollyMatches(const QString& text, const QString& pattern)
{
    const QRegularExpression expected(QRegularExpression::anchoredPattern(pattern),
                                      QRegularExpression::DotMatchesEverythingOption);
    return expected.match(text).hasMatch();
}

inline QString TestData(const QString& name)
{
    return QStringLiteral(VARNEL_TEST_DATA_DIR "/") + name;
}

inline QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
