/*
 * Parses one command's arguments against its table of options, splitting them into file names and
 * option values keyed by each option's first name. Options and files may be mixed, "--" ends the
 * options, and a lone "-" is a file name. Any mistake throws CliError carrying the command's name
 * and a pointer to its --help.
 */
#include "CliArguments.h"

#include "CliCommand.h"

namespace {

[[noreturn]] void Refuse(const QString& command, const QString& what)
{
    // Every refusal has the form "command: what" followed by a line naming "varnel-cli command
    // --help".
    throw CliError(QStringLiteral("%1: %2\nPomoc: varnel-cli %1 --help").arg(command, what));
}

const CliOption* OptionNamed(const QList<CliOption>& options, const QString& name)
{
    for (const CliOption& option : options)
        if (option.names.contains(name))
            return &option;
    return nullptr;
}

}  // namespace

CliArguments CliArguments::Parse(const QString& command, const QStringList& arguments,
                                 const QList<CliOption>& options, int minFiles, int maxFiles)
{
    CliArguments parsed;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        // "-" is kept as a file name, since it stands for standard input or output.
        if (optionsEnded || argument == QLatin1String("-") || !argument.startsWith(u'-')) {
            parsed.files << argument;
            continue;
        }
        if (argument == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        // Only long options are split at "=": "--output=a.json" gives the name "--output" and the
        // value "a.json". "-o=a" is looked up whole and is unknown.
        const qsizetype equals = argument.startsWith(QLatin1String("--")) ? argument.indexOf(u'=') : -1;
        const QString name = equals < 0 ? argument : argument.left(equals);
        const CliOption* option = OptionNamed(options, name);
        if (!option)
            Refuse(command, QStringLiteral("nieznana opcja %1").arg(name));
        QString value;
        if (option->takesValue) {
            if (equals >= 0)
                value = argument.mid(equals + 1);
            else if (i + 1 < arguments.size())
                value = arguments.at(++i);
            if (value.isEmpty() && option->emptyValueAdvice)
                Refuse(command, QStringLiteral("po opcji %1 brak nazwy portu\n%2").arg(name, option->emptyValueAdvice()));
            if (value.isEmpty())
                Refuse(command, QStringLiteral("po opcji %1 brak nazwy pliku").arg(name));
        } else if (equals >= 0) {
            Refuse(command, QStringLiteral("opcja %1 nie przyjmuje wartości").arg(name));
        }
        // An option given twice keeps its last value; an option without a value is stored as
        // empty, which isSet still finds.
        parsed.m_values.insert(option->names.first(), value);
    }
    if (parsed.files.size() < minFiles)
        Refuse(command, minFiles == 1 ? QStringLiteral("brak nazwy pliku")
                                      : QStringLiteral("potrzebne są nazwy %1 plików").arg(minFiles));
    // The files a command needs come first; an empty one names no file.
    for (qsizetype i = 0; i < minFiles; ++i)
        if (parsed.files.at(i).isEmpty())
            Refuse(command, QStringLiteral("brak nazwy pliku"));
    if (parsed.files.size() > maxFiles)
        Refuse(command, QStringLiteral("za dużo nazw plików: %1").arg(parsed.files.mid(maxFiles).join(u' ')));
    return parsed;
}
