#include "LinkExchange.h"

#include "AppError.h"
#include "ImageCodec.h"
#include "LinkHost.h"
#include "LinkMessages.h"
#include "SettingsModel.h"
#include "WireFormat.h"

#include <QElapsedTimer>
#include <QScopeGuard>

#include <utility>

LinkExchange::LinkExchange(LinkHost& host, TModuleImage& image, QObject* parent)
    : QObject(parent), m_host(host), ModuleImage(image)
{
    ComPort2.setTrace(&Trace);
    connect(this, &LinkExchange::exchangeEnded, this, [this] { Trace.ended(); });
    Timer1.setInterval(ReplyTimeoutMs);
    connect(&Timer1, &QTimer::timeout, this, &LinkExchange::onTimer1);
    ComDataPacket2.setStopString(Wire::Stop);
    ComDataPacket2.setHandler([this](const QByteArray& text) { handleSafely(text); });
    connect(&ComPort2, &SerialLink::bytesArrived, this, &LinkExchange::onBytesArrived);
    m_reader = std::make_unique<ModuleReader>(ComPort2);
}

void LinkExchange::program(const TConfigRecord& config)
{
    // A click that comes while a command waits to be written is not taken.
    if (ComPort2.isWriting())
        return;
    if (!UsersNumbersInternational(config)) {
        m_host.AddInfoLine(LinkMessages::NumbersNotInternational());
        return;
    }
    programRecord(config);
}

void LinkExchange::programRecord(const TConfigRecord& config)
{
    Trace.begin(QStringLiteral("programowanie"), m_host.PortName());
    setProgrammingBusy(true);
    startProgramming(config);
}

void LinkExchange::startProgramming(const TConfigRecord& config)
{
    m_programmed = config;
    m_framesSent = 0;
    EncodeImage(config, ModuleImage);
    if (!openPortAndWrite(Wire::StartProgramming))
        return;
    EnableTimer1();
}

void LinkExchange::readBack()
{
    if (ComPort2.isWriting())
        return;
    Trace.begin(QStringLiteral("odczyt ustawień"), m_host.PortName());
    ComPort2.close();
    if (!openPortAndWrite(Wire::StartReadBack))
        return;
    EnableTimer1();
}

bool LinkExchange::readModule(ModuleReader::Done done)
{
    if (m_reader->isRunning())
        return false;
    m_host.SetProgrammingBusy(true);
    const QString port = m_host.PortName();
    Trace.begin(QStringLiteral("odczyt modułu"), port);
    return m_reader->start(port, [this, done = std::move(done)](ModuleReader::Outcome outcome) {
        if (outcome == ModuleReader::Outcome::NoReply)
            Trace.timedOut();
        Trace.ended();
        if (outcome != ModuleReader::Outcome::Read) {
            if (outcome == ModuleReader::Outcome::NoReply)
                m_host.AddInfoLine(LinkMessages::NoReply());
            // The port's error box stands over a window at rest.
            m_host.SetProgrammingBusy(false);
            if (outcome == ModuleReader::Outcome::PortFailed)
                m_host.ShowLinkError(m_reader->error());
        }
        if (done)
            done(outcome);
    });
}

// Opens the port named in the port field and writes the start command. The
// state is set before the write, so that a reply that arrives while the write
// completes finds the exchange started. On failure the exchange is put back
// at rest (its state, and for programming the buttons and the cursor) before
// the error box is shown, so the box never stands over a busy window.
bool LinkExchange::openPortAndWrite(const QByteArray& command)
{
    // A new exchange looks only at the replies that come after its command.
    ComDataPacket2.reset();
    m_lastError.clear();
    try {
        ComPort2.setPortName(m_host.PortName());
        ComPort2.open();
        if (command == Wire::StartProgramming) {
            FramePos = 0;
            ProgState = 1;
        } else {
            ReceivedBytes.clear();
            ReadState = 2;
        }
        write(command);
        return true;
    } catch (const AppError& error) {
        m_lastError = error.message();
        if (command == Wire::StartProgramming) {
            ProgState = 0;
            setProgrammingBusy(false);
        } else {
            ReadState = 0;
        }
        emit exchangeEnded();
        m_host.ShowLinkError(error.message());
        return false;
    }
}

void LinkExchange::ComDataPacket2CustomStop(const QByteArray& Text)
{
    if (ProgState == 1) {
        m_host.AddInfoLine(LinkMessages::ProgrammingStarted());
        ProgressIndex = m_host.AddInfoLine(LinkMessages::ProgressStart());
        ProgressBar.clear();
        ProgressBar.reserve(2 * Wire::FramesPerRun);
        if (Wire::HoldsReady(Text)) {
            ProgState = 2;
            FrameCount = 0;
            SendDataFrame(FramePos, Wire::FirstFrameLen);
            return;
        }
    }
    if (ProgState == 2 && Wire::AcknowledgesFrame(Text)) {
        Timer1.stop();
        SendDataFrame(FramePos, Wire::NextFrameLen);
        ++FrameCount;
        ProgressBar += QLatin1String("##");
        m_host.ReplaceInfoLine(ProgressIndex, LinkMessages::Progress(FrameCount * 100 / 26, ProgressBar));
        if (FramePos > Wire::LastFrameStart)
            ProgState = 3;
    } else if (ProgState == 3 && Wire::HoldsReady(Text)) {
        finishProgramming();
    } else if (ProgState == 3 && Wire::HoldsStop(Text)) {
        write(Wire::FinishProgramming);
    } else if (ReadState == 2) {
        if (Wire::AppendReadBack(ReceivedBytes, Text))
            finishReadBack();
        else
            // The stream goes on: the next run sees only the bytes that come next.
            ComDataPacket2.reset();
    }
}

void LinkExchange::finishProgramming()
{
    ProgState = 0;
    m_host.AddInfoLine(LinkMessages::ProgrammingDone());
    setProgrammingBusy(false);
    // A read-back started before this run still needs the time-out.
    if (ReadState == 0)
        Timer1.stop();
    emit programmingSucceeded();
    emit exchangeEnded();
}

void LinkExchange::finishReadBack()
{
    BytesToImage();
    ReadState = 0;
    emit moduleRead(ModuleImage);
    m_host.AddInfoLine(LinkMessages::ReadBackDone());
    // A programming run started beside the read-back still needs the time-out,
    // also one that has failed and waits for it to give the window back.
    if (!m_programmingBusy)
        Timer1.stop();
    emit exchangeEnded();
}

void LinkExchange::onTimer1()
{
    // The window goes on while a write waits, but the exchange does not: the
    // time-out is taken when the write is done, as the reply's would be.
    if (ComPort2.isWriting()) {
        m_timedOutInWrite = true;
        return;
    }
    Trace.timedOut();
    Timer1Timer();
}

void LinkExchange::write(const QByteArray& bytes)
{
    const auto afterWrite = qScopeGuard([this] {
        if (std::exchange(m_timedOutInWrite, false))
            QTimer::singleShot(0, this, [this] {
                if (Timer1.isActive())
                    onTimer1();
            });
    });
    ComPort2.writeBytes(bytes);
}

void LinkExchange::Timer1Timer()
{
    m_host.AddInfoLine(LinkMessages::NoReply());
    Timer1.stop();
    ProgState = 0;
    ReadState = 0;
    setProgrammingBusy(false);
    emit exchangeEnded();
}

void LinkExchange::SendDataFrame(int& FramePos, int FrameLen)
{
    const QByteArray frame = Wire::BuildDataFrame(ModuleImage, FramePos, FrameLen);
    if (frame.isEmpty())
        throw AppError(QStringLiteral("Ramka wykracza poza obraz pamięci modułu."));
    write(frame);
    ++m_framesSent;
    EnableTimer1();
}

void LinkExchange::BytesToImage()
{
    Wire::BytesToImage(ReceivedBytes, ModuleImage);
}

void LinkExchange::setProgrammingBusy(bool busy)
{
    m_programmingBusy = busy;
    m_host.SetProgrammingBusy(busy);
}

void LinkExchange::EnableTimer1()
{
    // Enabling a running timer does not restart its interval.
    if (!Timer1.isActive())
        Timer1.start();
}

void LinkExchange::onBytesArrived(const QByteArray& bytes)
{
    const qint64 writeCallBefore = ComPort2.writeCallNs();
    QElapsedTimer clock;
    clock.start();
    ComDataPacket2.deliver(bytes);
    const qint64 ns = clock.nsecsElapsed();
    m_stepTimes.writeCallNs += ComPort2.writeCallNs() - writeCallBefore;
    ++m_stepTimes.steps;
    m_stepTimes.totalNs += ns;
    m_stepTimes.maxNs = std::max(m_stepTimes.maxNs, ns);
}

void LinkExchange::handleSafely(const QByteArray& text)
{
    try {
        ComDataPacket2CustomStop(text);
    } catch (const AppError&) {
        // A write inside the handler failed. The programming run is over at
        // once: the replies still held or still coming send nothing more. The
        // port is closed, so the next exchange opens it afresh; the reply
        // time-out reports the end and gives the buttons and the cursor back.
        ProgState = 0;
        ComPort2.close();
        EnableTimer1();
    }
}
