/*
 * Drives the window's ModuleLine without a window, synchronously. Each blocking call connects to
 * the line's ending signals, starts the operation, runs a local QEventLoop until one of them
 * fires, and then disconnects. The line's info, progress and error signals are routed to standard
 * error. The progress bar is drawn in place only when the program is not quiet and standard error
 * is a terminal. Any open bar line is ended with a newline before other text is written.
 * PortOption and PortArgument give every module command the same --port handling.
 */
#include "CliLink.h"

#include "AppError.h"
#include "CliArguments.h"
#include "CliCommand.h"
#include "CliFiles.h"
#include "LinkAdvice.h"
#include "LinkExchange.h"
#include "LinkMessages.h"

#include <QEventLoop>

#include <cstdio>
#include <unistd.h>

// m_line is built on m_image, which is declared before it and so is already constructed. The
// terminal test is made once, here.
CliLink::CliLink(QString portName, bool quiet)
    : m_portName(std::move(portName)), m_quiet(quiet), m_terminal(::isatty(STDERR_FILENO) == 1), m_line(m_image)
{
    m_line.setPortName(m_portName);
    connect(&m_line, &ModuleLine::infoLine, this, &CliLink::AddLine);
    connect(&m_line, &ModuleLine::progressLine, this, &CliLink::ShowProgress);
    connect(&m_line, &ModuleLine::linkError, this, &CliLink::ShowLinkError);
}

CliLink::Result CliLink::ReadModule(TModuleImage& image, ModuleLine::ReadPurpose purpose)
{
    QEventLoop loop;
    bool ended = false;
    Result result = Result::NoReply;
    // The lambdas capture locals by reference. They are removed before returning, so a later read
    // never writes into a dead frame.
    const auto read = connect(&m_line, &ModuleLine::moduleRead, &loop, [&](ModuleLine::ReadPurpose, const TModuleImage& got) {
        image = got;
        result = Result::Done;
        ended = true;
        loop.quit();
    });
    const auto failed = connect(&m_line, &ModuleLine::readFailed, &loop, [&](ModuleLine::ReadPurpose, ModuleReader::Outcome outcome) {
        // Every outcome other than NoReply counts as a port failure.
        result = outcome == ModuleReader::Outcome::NoReply ? Result::NoReply : Result::PortFailed;
        ended = true;
        loop.quit();
    });
    // A port that fails at once ends the read before readModule returns.
    if (m_line.readModule(purpose) && !ended)
        loop.exec();
    disconnect(read);
    disconnect(failed);
    return result;
}

// Clears any bar left from an earlier run. This first connection only catches a run that ends
// inside program(); otherwise WaitForProgramming waits with its own loop. The config is copied
// into the lambda, so the record can be read after this call's argument has gone.
ProgrammingOutcome CliLink::ProgramModule(const ProgrammingSequence::Plan& plan, const TConfigRecord& config)
{
    m_progressShown = false;
    ProgrammingOutcome outcome;
    bool finished = false;
    const auto end = connect(&m_line, &ModuleLine::programmed, this, [&](const ProgrammingOutcome& o) {
        outcome = o;
        finished = true;
    });
    // A port that fails at once ends the sequence before program returns.
    if (m_line.program(plan, [config] { return config; }) && !finished)
        outcome = WaitForProgramming();
    // The context here is this, which outlives the call, so without this disconnect a later run's
    // signal would write through dangling references.
    disconnect(end);
    return outcome;
}

ProgrammingOutcome CliLink::WaitForProgramming()
{
    ProgrammingOutcome outcome;
    QEventLoop loop;
    const auto end = connect(&m_line, &ModuleLine::programmed, &loop, [&](const ProgrammingOutcome& o) {
        outcome = o;
        loop.quit();
    });
    // An already idle line has nothing to wait for and gives a default outcome.
    if (!m_line.idle())
        loop.exec();
    disconnect(end);
    EndProgressLine();
    return outcome;
}

void CliLink::Say(const QString& text)
{
    if (!m_quiet)
        PrintError(text + u'\n');
}

void CliLink::AddLine(const QString& text)
{
    // The two lines that open the run and the bare progress line show as the bar.
    if (text == LinkMessages::ProgrammingStarted() || text == LinkMessages::ProgressStart())
        return;
    EndProgressLine();
    Say(text);
}

void CliLink::ShowProgress()
{
    if (m_quiet || !m_terminal)
        return;
    // With 10 of 27 frames sent, the bar is 10 '#' and 17 '.'; "\r" redraws it over the same line.
    const int frames = m_line.exchange().framesSent();
    const int all = LinkExchange::framesInAll();
    const QString bar = QString(frames, u'#') + QString(all - frames, u'.');
    PrintError(QStringLiteral("\r%1: [%2] %3/%4 ramek").arg(m_portName, bar).arg(frames).arg(all));
    m_progressShown = true;
}

void CliLink::EndProgressLine()
{
    // Closes the bar's line so the next message starts on its own line.
    if (m_progressShown)
        PrintError(QStringLiteral("\n"));
    m_progressShown = false;
}

void CliLink::ShowLinkError(const QString& text)
{
    EndProgressLine();
    // An error is said even with -q, with what to do under it as the window's box says.
    const QString advice = SerialErrorAdvice(text, m_portName);
    // The advice line is added only when SerialErrorAdvice returns text.
    PrintError(QStringLiteral("varnel-cli: %1\n").arg(ErrorBoxText(text)) + (advice.isEmpty() ? QString() : advice + u'\n'));
}

CliOption PortOption()
{
    // --port takes a value; NoPortAdvice is given with the option for an empty value.
    return {{QStringLiteral("--port"), QStringLiteral("-p")}, true, NoPortAdvice};
}

QString PortArgument(const CliArguments& args, const QString& command)
{
    // Fails before any port is opened when --port is absent.
    if (!args.isSet(QStringLiteral("--port")))
        throw CliError(QStringLiteral("%1: brak opcji --port PORT\n%2\nPomoc: varnel-cli %1 --help")
                           .arg(command, NoPortAdvice()));
    return args.value(QStringLiteral("--port"));
}
