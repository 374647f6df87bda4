/*
 * Joins one LinkExchange and one ProgrammingSequence and serves as the LinkHost of both, so that
 * what they report comes out as signals. Commands and busy changes call noteState, which works out
 * the state from the sequence, the exchange and the reader. It emits stateChanged only when that
 * state differs from the last one emitted.
 */
#include "ModuleLine.h"

#include "LinkExchange.h"

ModuleLine::ModuleLine(TModuleImage& image, QObject* parent)
    : QObject(parent)
{
    // The LinkHost base is private, so the reference is taken inside the class and handed to the
    // exchange and the sequence.
    LinkHost& host = *this;
    m_exchange = std::make_unique<LinkExchange>(host, image);
    m_sequence = std::make_unique<ProgrammingSequence>(*m_exchange, host);
    connect(m_exchange.get(), &LinkExchange::moduleRead, this, &ModuleLine::settingsRead);
    connect(m_exchange.get(), &LinkExchange::exchangeEnded, this, &ModuleLine::noteState);
    connect(m_sequence.get(), &ProgrammingSequence::stepChanged, this, &ModuleLine::noteState);
    connect(m_sequence.get(), &ProgrammingSequence::finished, this, &ModuleLine::programmed);
    const auto answered = [this] { emit moduleAnswered(m_exchange->portName()); };
    connect(m_exchange.get(), &LinkExchange::programmingSucceeded, this, answered);
    connect(m_exchange.get(), &LinkExchange::moduleRead, this, answered);
    connect(&m_exchange->reader(), &ModuleReader::finished, this, [answered](ModuleReader::Outcome outcome) {
        if (outcome == ModuleReader::Outcome::Read)
            answered();
    });
}

ModuleLine::~ModuleLine()
{
    // The sequence listens to the exchange: it goes first.
    m_sequence.reset();
    m_exchange.reset();
}

void ModuleLine::setPortSource(std::function<QString()> source)
{
    m_portSource = std::move(source);
}

void ModuleLine::setPortName(const QString& name)
{
    m_portSource = [name] { return name; };
}

QString ModuleLine::portName() const
{
    // Without a source, the port name is empty.
    return m_portSource ? m_portSource() : QString();
}

ModuleLine::State ModuleLine::state() const
{
    // The sequence is asked first, so while it runs its check shows as Checking and everything
    // else it does shows as Programming.
    if (m_sequence->running())
        return m_sequence->checking() ? State::Checking : State::Programming;
    if (m_exchange->programming())
        return State::Programming;
    if (m_exchange->readingBack() || m_exchange->reader().isRunning())
        return State::Reading;
    return State::Idle;
}

bool ModuleLine::program(const ProgrammingSequence::Plan& plan, ProgrammingSequence::SettingsSource settings)
{
    const bool started = m_sequence->start(plan, std::move(settings));
    noteState();
    return started;
}

void ModuleLine::readSettings()
{
    m_exchange->readBack();
    noteState();
}

bool ModuleLine::readModule(ReadPurpose purpose)
{
    if (!acceptsCommands())
        return false;
    const bool started = m_exchange->readModule([this, purpose](ModuleReader::Outcome outcome) {
        if (outcome == ModuleReader::Outcome::Read) {
            // A successful read leaves the host busy, so busy is given back here before the state
            // is noted and the reader's image is handed over.
            SetProgrammingBusy(false);
            noteState();
            emit moduleRead(purpose, m_exchange->reader().image());
        } else {
            noteState();
            emit readFailed(purpose, outcome);
        }
    });
    noteState();
    return started;
}

int ModuleLine::AddInfoLine(const QString& text)
{
    emit infoLine(text);
    // The index is a running count of the lines emitted; ReplaceInfoLine ignores it and emits
    // progressLine.
    return m_lines++;
}

void ModuleLine::ReplaceInfoLine(int, const QString& text)
{
    emit progressLine(text);
}

void ModuleLine::SetProgrammingBusy(bool busy)
{
    // A repeated value emits nothing, but the state is still noted.
    if (busy != m_busy) {
        m_busy = busy;
        emit busyChanged(busy);
    }
    noteState();
}

void ModuleLine::ShowLinkError(const QString& text)
{
    emit linkError(text);
}

void ModuleLine::noteState()
{
    const State now = state();
    if (now == m_shownState)
        return;
    m_shownState = now;
    emit stateChanged(now);
}
