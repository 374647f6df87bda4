#pragma once

// Runs varnel-cli as a process: arguments in, output and exit status out.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

struct CliResult {
    int exitCode = -1;
    QString out;  // standard output, UTF-8
    QString err;  // standard error, UTF-8
    bool finished = false;
};

// `input` goes to the program's standard input, which is then closed.
inline CliResult RunCli(const QStringList& arguments, const QByteArray& input = {})
{
    QProcess process;
    process.setProgram(QStringLiteral(VARNEL_CLI));
    process.setArguments(arguments);
    process.start();
    process.write(input);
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
