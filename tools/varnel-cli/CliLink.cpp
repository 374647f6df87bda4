/*
 * Runs the module's read-back and programming exchanges to completion from a command line, each
 * time by spinning a local QEventLoop until the reader or the sequence signals finished. As their
 * host, it turns the exchanges' callbacks into standard-error text. Information lines are printed
 * unless quiet, progress is a bar redrawn with a carriage return only on a terminal, and link
 * errors are always printed with advice.
 */
#include "CliLink.h"

#include "AppError.h"
#include "CliArguments.h"
#include "CliCommand.h"
#include "CliFiles.h"
#include "LinkAdvice.h"
#include "LinkMessages.h"

#include <QEventLoop>

#include <cstdio>
#include <unistd.h>

CliLink::CliLink(QString portName, bool quiet)
    : m_portName(std::move(portName)), m_quiet(quiet), m_terminal(::isatty(STDERR_FILENO) == 1)
{
    // The sequence is built on the link, so the link must exist first.
    m_link = std::make_unique<LinkExchange>(*this, m_records.ModuleImage);
    m_sequence = std::make_unique<ProgrammingSequence>(*m_link, *this);
}

CliLink::~CliLink()
{
    // The sequence, which uses the link, is destroyed before it, the same order the member
    // declarations would give.
    m_sequence.reset();
    m_link.reset();
}

CliLink::Result CliLink::ReadModule(TModuleImage& image)
{
    QEventLoop loop;
    // If start fails, the loop never runs and this default makes the command report that there was
    // no reply.
    ModuleReader::Outcome outcome = ModuleReader::Outcome::NoReply;
    ModuleReader& reader = m_link->reader();
    const auto finished = QObject::connect(&reader, &ModuleReader::finished, &loop, [&](ModuleReader::Outcome o) {
        outcome = o;
        loop.quit();
    });
    if (reader.start(m_portName))
        loop.exec();
    // Disconnected so a later finished signal cannot reach the loop after it goes out of scope.
    QObject::disconnect(finished);
    switch (outcome) {
    case ModuleReader::Outcome::Read:
        image = reader.image();
        return Result::Done;
    case ModuleReader::Outcome::NoReply:
        Say(LinkMessages::NoReply());
        return Result::NoReply;
    case ModuleReader::Outcome::PortFailed:
        break;
    }
    // Only PortFailed reaches this point; the other outcomes return from the switch.
    ShowLinkError(reader.error());
    return Result::PortFailed;
}

ProgrammingOutcome CliLink::ProgramModule(const ProgrammingSequence::Plan& plan, const TConfigRecord& config)
{
    // Each run starts without a bar, so EndProgressLine adds no stray newline.
    m_progressShown = false;
    ProgrammingOutcome outcome;
    bool finished = false;
    QEventLoop loop;
    const auto end = QObject::connect(m_sequence.get(), &ProgrammingSequence::finished, &loop,
                                      [&](const ProgrammingOutcome& o) {
                                          outcome = o;
                                          finished = true;
                                          loop.quit();
                                      });
    // A port that fails at once ends the sequence before start returns.
    if (m_sequence->start(plan, [config] { return config; }) && !finished)
        loop.exec();
    QObject::disconnect(end);
    EndProgressLine();
    return outcome;
}

void CliLink::Say(const QString& text)
{
    if (!m_quiet)
        PrintError(text + u'\n');
}

int CliLink::AddInfoLine(const QString& text)
{
    // The two lines that open the run and the bare progress line show as the bar.
    if (text == LinkMessages::ProgrammingStarted() || text == LinkMessages::ProgressStart())
        return 0;
    EndProgressLine();
    Say(text);
    return 0;
}

// Ignores the index and text and redraws the bar from the link's counters: 3 of 5 frames sent
// gives "[###..] 3/5".
void CliLink::ReplaceInfoLine(int, const QString&)
{
    // On a log or pipe, repeated carriage-return lines would pile up, so nothing is drawn.
    if (m_quiet || !m_terminal)
        return;
    const int frames = m_link->framesSent();
    const int all = m_link->framesInAll();
    const QString bar = QString(frames, u'#') + QString(all - frames, u'.');
    PrintError(QStringLiteral("\r%1: [%2] %3/%4 ramek").arg(m_portName, bar).arg(frames).arg(all));
    m_progressShown = true;
}

void CliLink::EndProgressLine()
{
    // Ends the bar's line only when one was drawn, so the next text starts on a line of its own.
    if (m_progressShown)
        PrintError(QStringLiteral("\n"));
    m_progressShown = false;
}

void CliLink::ShowLinkError(const QString& text)
{
    EndProgressLine();
    // An error is said even with -q, with what to do under it as the window's box says.
    const QString advice = SerialErrorAdvice(text, m_portName);
    PrintError(QStringLiteral("varnel-cli: %1\n").arg(ErrorBoxText(text)) + (advice.isEmpty() ? QString() : advice + u'\n'));
}

QString PortArgument(const CliArguments& args, const QString& command)
{
    // A missing --port is refused with the advice on choosing a port and a pointer to the
    // command's help.
    if (!args.isSet(QStringLiteral("--port")))
        throw CliError(QStringLiteral("%1: brak opcji --port PORT\n%2\nPomoc: varnel-cli %1 --help")
                           .arg(command, NoPortAdvice()));
    return args.value(QStringLiteral("--port"));
}
