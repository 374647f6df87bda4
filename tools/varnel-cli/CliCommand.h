#pragma once

#include <QString>
#include <QStringList>

// Exit statuses shared by every command (as diff(1) uses them).
constexpr int ExitSuccess = 0;  // done; diff: the files hold the same settings
constexpr int ExitDiffer = 1;   // diff: the files differ
constexpr int ExitFailure = 2;  // wrong arguments, or a file that cannot be read or written

// One command of the program: its name, one line for the program's help, its
// own help text, and the function that runs it. The function gets the
// arguments after the command's name ("--help" never reaches it), prints its
// output on standard output and returns an exit status; it reports an error by
// throwing CliError, which the program prints on standard error and ends with
// ExitFailure.
struct CliCommand {
    QString name;
    QString summary;
    QString help;
    int (*run)(const QStringList& arguments);
};

// The commands, in the order the program's help lists them (CliCommands.cpp).
const QList<CliCommand>& CliCommands();
const CliCommand* FindCliCommand(const QString& name);

// An error that ends a command. `file` is the file it concerns (empty for a
// mistake in the arguments, StandardInputName for what was read from standard
// input); the message is printed after it.
inline const QString StandardInputName = QStringLiteral("standardowe wejście");

class CliError {
public:
    explicit CliError(QString message, QString file = {}) : m_message(std::move(message)), m_file(std::move(file)) {}
    const QString& message() const { return m_message; }
    const QString& file() const { return m_file; }

private:
    QString m_message;
    QString m_file;
};
