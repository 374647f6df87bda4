#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What the program is asked for on its command line: to run (and perhaps to
// open a settings file at start), to print its help or its version, or nothing
// because the line is wrong.
struct CommandLine {
    enum class Request {
        Run,
        Help,
        Version,
        Error,
    };

    Request request = Request::Run;
    QString file;   // the settings file to open at start, as an absolute path; empty for none
    QString error;  // what is wrong with the line, for Request::Error
};

// Reads the arguments, the program's name first. The options that the
// application object takes for itself (-platform, -style, ...) are accepted and
// otherwise ignored, whether that object has removed them yet or not.
CommandLine ParseCommandLine(const QStringList& arguments);

// The texts printed for --help and for --version.
QString CommandLineHelp();
QString VersionText();

// Answers --help, --version and a wrong line straight from the program's
// arguments, before any application object or display exists. Returns the
// exit status when the program is to end at once (0, or 2 for a wrong line),
// nothing otherwise.
std::optional<int> AnswerWithoutDisplay(int argc, char* argv[]);

// Prints what is wrong with the line and where to find the help; returns the
// exit status for a wrong line (2).
int ReportCommandLineError(const CommandLine& line);
