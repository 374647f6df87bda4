/*
 * Reads the arguments into a CommandLine value with QCommandLineParser and builds the help and
 * version texts. AnswerWithoutDisplay is the entry point before any application object exists: it
 * converts argv, parses it, and either prints help or version to stdout, prints an error to
 * stderr, or returns nothing so the caller can go on and run. The toolkit's own options are
 * registered as hidden, so the parser accepts them instead of reporting them as unknown.
 */
#include "CommandLine.h"

#include "ProjectInfo.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace {

const QString ProgramName = QStringLiteral("varnel");

// Each call builds a fresh option, so the parser and CommandLineHelp share the same names and
// descriptions.
QCommandLineOption HelpOption()
{
    return {{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("wyświetla tę pomoc i kończy")};
}

QCommandLineOption VersionOption()
{
    return {{QStringLiteral("v"), QStringLiteral("version")}, QStringLiteral("wyświetla wersję programu i kończy")};
}

// The options that the application object takes for itself, with whether a
// value follows. The line is read before that object exists (to answer
// without a display), so they are known here too, and left to it.
const QList<QCommandLineOption>& ToolkitOptions()
{
    // Built once, on the first call. Options in the first list take a value (they have a value
    // name); those in the second are flags. Hiding them affects only the parser's own help, which
    // CommandLineHelp does not use.
    static const QList<QCommandLineOption> options = [] {
        QList<QCommandLineOption> list;
        for (const char* name : {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
                                 "qwindowicon", "qwindowtitle", "session", "display", "geometry", "title", "icon",
                                 "name", "style", "stylesheet", "qmljsdebugger"})
            list << QCommandLineOption(QString::fromLatin1(name), QString(), QStringLiteral("wartość"));
        for (const char* name : {"reverse", "widgetcount", "nograb", "dograb", "sync", "testability"})
            list << QCommandLineOption(QString::fromLatin1(name));
        for (QCommandLineOption& option : list)
            option.setFlags(QCommandLineOption::HiddenFromHelp);
        return list;
    }();
    return options;
}

const QString FileArgument = QStringLiteral("plik.orv");
const QString FileDescription = QStringLiteral("plik ustawień otwierany przy starcie, jak poleceniem \"Odczytaj ...\"");

// One-letter names get one dash and longer names two: {"h", "help"} becomes "-h, --help".
QString OptionNames(const QCommandLineOption& option)
{
    QStringList names;
    for (const QString& name : option.names())
        names << (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
    return names.join(QStringLiteral(", "));
}

// Writes UTF-8 whatever the locale, and flushes at once.
void Print(std::FILE* stream, const QString& text)
{
    std::fputs(text.toUtf8().constData(), stream);
    std::fflush(stream);
}

}  // namespace

CommandLine ParseCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    // A single dash starts a long option, as in Qt's own -platform or -style,
    // so that such an option is never read as a row of one-letter options.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help = HelpOption();
    const QCommandLineOption version = VersionOption();
    parser.addOption(help);
    parser.addOption(version);
    parser.addOptions(ToolkitOptions());
    parser.addPositionalArgument(FileArgument, FileDescription, QStringLiteral("[%1]").arg(FileArgument));
    // The parse result is checked only after help and version, so either of them, once recognised,
    // wins over an error elsewhere on the line.
    const bool parsed = parser.parse(arguments);

    CommandLine line;
    if (parser.isSet(help)) {
        line.request = CommandLine::Request::Help;
        return line;
    }
    if (parser.isSet(version)) {
        line.request = CommandLine::Request::Version;
        return line;
    }
    // Error is set in advance, so each early return below reports it with its own message.
    line.request = CommandLine::Request::Error;
    if (!parsed) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            const QString& name = unknown.constFirst();
            // Only the first unknown name is reported, and its dashes are chosen by length: "x"
            // gives "-x" and "foo" gives "--foo".
            line.error = QStringLiteral("nieznana opcja %1%2").arg(name.size() == 1 ? "-" : "--", name);
        } else {
            // Failures other than unknown options, such as a value option given no value, use the
            // parser's own message.
            line.error = parser.errorText();
        }
        return line;
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        line.error = QStringLiteral("można podać tylko jeden plik ustawień");
        return line;
    }
    // An explicitly empty argument such as "" is rejected here rather than resolved to the working
    // directory.
    if (!files.isEmpty() && files.constFirst().isEmpty()) {
        line.error = QStringLiteral("pusta nazwa pliku");
        return line;
    }
    line.request = CommandLine::Request::Run;
    if (!files.isEmpty())
        line.file = QDir::cleanPath(QFileInfo(files.constFirst()).absoluteFilePath());
    return line;
}

QString CommandLineHelp()
{
    // Only help and version are listed; the toolkit's options get one sentence at the end.
    const QList<QCommandLineOption> options{HelpOption(), VersionOption()};
    // The first column is as wide as its longest entry: "plik.orv" is 8, "-h, --help" is 10 and
    // "-v, --version" is 13, so descriptions start at column 17 (2 + 13 + 2).
    qsizetype width = FileArgument.size();
    for (const QCommandLineOption& option : options)
        width = std::max(width, OptionNames(option).size());
    auto row = [width](const QString& name, const QString& description) {
        return QStringLiteral("  %1  %2\n").arg(name.leftJustified(width), description);
    };

    QString text = QStringLiteral("Użycie: %1 [opcje] [%2]\n\n").arg(ProgramName, FileArgument);
    text += QStringLiteral("Varnel przygotowuje ustawienia modułu zdalnego sterowania GSM, programuje je\n"
                           "w module, odczytuje je z modułu oraz zapisuje je w plikach .orv i otwiera je.\n\n");
    text += QStringLiteral("Argumenty:\n") + row(FileArgument, FileDescription) + QLatin1Char('\n');
    text += QStringLiteral("Opcje:\n");
    for (const QCommandLineOption& option : options)
        text += row(OptionNames(option), option.description());
    text += QStringLiteral("\nProgram przyjmuje też ogólne opcje biblioteki Qt, na przykład -platform lub -style.\n");
    return text;
}

QString VersionText()
{
    // The notice macro has to be a string literal, since it is joined to the format at compile
    // time; only %1 is replaced, by the version.
    return QStringLiteral("Varnel %1\n" VARNEL_LICENCE_NOTICE).arg(QStringLiteral(VARNEL_VERSION));
}

std::optional<int> AnswerWithoutDisplay(int argc, char* argv[])
{
    QStringList arguments;
    // argv[0] is kept because the parser takes the first argument as the program's name.
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine line = ParseCommandLine(arguments);
    switch (line.request) {
    case CommandLine::Request::Help:
        Print(stdout, CommandLineHelp());
        return 0;
    case CommandLine::Request::Version:
        Print(stdout, VersionText());
        return 0;
    case CommandLine::Request::Error:
        return ReportCommandLineError(line);
    case CommandLine::Request::Run:
        break;
    }
    // Reached only for Run, so the caller goes on to create the application.
    return std::nullopt;
}

int ReportCommandLineError(const CommandLine& line)
{
    // %1 appears twice: it names the program in the error and in the --help hint.
    Print(stderr, QStringLiteral("%1: %2\nWięcej: %1 --help\n").arg(ProgramName, line.error));
    return 2;
}
