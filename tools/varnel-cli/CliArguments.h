#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// An option a command accepts: its names ("-o", "--output") and whether a
// value follows it ("-o OUT.json" or "--output=OUT.json").
struct CliOption {
    QStringList names;
    bool takesValue = false;
    // What to say under "po opcji ... brak ..." when the value is empty; by
    // default the option names a file.
    QString (*emptyValueAdvice)() = nullptr;
};

// The arguments of one command after parsing. Options are found by their first name.
class CliArguments {
public:
    QStringList files;  // the arguments that are no options, in order

    bool isSet(const QString& option) const { return m_values.contains(option); }
    QString value(const QString& option) const { return m_values.value(option); }

    // Throws CliError naming the command on an unknown option, an option
    // without its value, a number of files outside minFiles..maxFiles, or an
    // empty name among the first minFiles.
    static CliArguments Parse(const QString& command, const QStringList& arguments, const QList<CliOption>& options,
                              int minFiles, int maxFiles);

private:
    QHash<QString, QString> m_values;
};
