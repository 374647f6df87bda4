#pragma once

#include "ConfigRecord.h"
#include "LinkTrace.h"
#include "ModuleReader.h"
#include "PacketSplitter.h"
#include "SerialLink.h"
#include "WireFormat.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

class LinkHost;

// The programming and read-back exchanges with the module. Lives on the UI
// thread; the window (or the command line) starts them and is told everything
// through LinkHost. Works on the settings record and the module image given at
// construction. The port, the reply time-out and the run's place in the image
// are its own: the faces see what they need through the questions below.
class LinkExchange : public QObject {
    Q_OBJECT
public:
    static constexpr int ReplyTimeoutMs = 6000;

    LinkExchange(LinkHost& host, TModuleImage& image, QObject* parent = nullptr);

    // "programuj": the users' numbers of the settings checked (a line in the
    // information list, and nothing sent, when one is not international),
    // then the settings programmed into the module.
    void program(const TConfigRecord& config);
    // A programming run of the record given, as "programuj" runs one, but
    // without the check of the numbers.
    void programRecord(const TConfigRecord& config);
    // "Odczyt ustawień.": the module's settings read; settingsRead hands them over.
    void readBack();

    // A programming run, or a read-back, is under way.
    bool programming() const { return ProgState != 0; }
    bool readingBack() const { return ReadState != 0; }
    bool atRest() const { return !programming() && !readingBack(); }
    // An exchange waits for the module: its reply time-out runs.
    bool waitingForReply() const { return Timer1.isActive(); }
    int replyTimeout() const { return Timer1.interval(); }
    // Test seam: the reply time-out (6000 ms unless changed).
    void setReplyTimeout(int ms) { Timer1.setInterval(ms); }

    // The progress of the programming run: frames written to the module so
    // far, of all the frames a run sends.
    int framesSent() const { return m_framesSent; }
    static constexpr int framesInAll() { return Wire::FramesPerRun; }
    // The room taken by the bytes kept of a read-back stream so far.
    qsizetype keptCapacity() const { return ReceivedBytes.capacity(); }
    // Why the last exchange could not start (the port's error); empty when it started.
    const QString& lastError() const { return m_lastError; }
    // The settings the last programming run encoded and sent.
    const TConfigRecord& programmedSettings() const { return m_programmed; }

    // The port: open (it stays open after an exchange), the name it was last
    // given, and whether a command or a frame still waits to go out.
    bool portOpen() const { return ComPort2.isOpen(); }
    QString portName() const { return ComPort2.portName(); }
    bool writing() const { return ComPort2.isWriting(); }

    // Reads the module into an image of its own on the same port, leaving the
    // settings alone (the menu "Moduł", the command line).
    ModuleReader& reader() { return *m_reader; }
    // Such a read, as every face makes it: the host's port, busy from the
    // start; the read is an exchange of its own in the trace. When it fails,
    // the host is told (a line when the module did not answer; busy given
    // back, then the port's error) before `done`; a read that succeeds
    // leaves the host busy for `done` to go on. False when a read runs
    // already or the port failed at once (`done` has been called then).
    bool readModule(ModuleReader::Done done);

    // The last exchanges as they went over the line.
    LinkTrace& trace() { return Trace; }
    const LinkTrace& trace() const { return Trace; }

    // For a harness without a device (the link's fuzz target): the writes go
    // to the hook (SerialLink::setWriteHook), bytes are handed in as if they
    // had come from the port, and the reply time-out falls due at once.
    void setWriteHook(SerialLink::WriteHook hook) { ComPort2.setWriteHook(std::move(hook)); }
    void deliver(const QByteArray& bytes) { ComDataPacket2.deliver(bytes); }
    void replyTimedOut() { Timer1Timer(); }

    // Time spent handling deliveries from the port, for measurements.
    struct StepTimes {
        int steps = 0;
        qint64 totalNs = 0;
        qint64 maxNs = 0;
        qint64 writeCallNs = 0;  // of totalNs, in the device's write call
    };
    const StepTimes& stepTimes() const { return m_stepTimes; }
    void resetStepTimes() { m_stepTimes = {}; }

signals:
    // An exchange ended: by success, by the time-out or by an error at its start.
    void exchangeEnded();
    // A programming run ended with the module's final "OK*1" (before exchangeEnded).
    void programmingSucceeded();
    // A read-back ended: the image the module sent, whose settings the face
    // decodes over its own (DecodeImage keeps the bytes the image has no
    // place for); before the line "zaladowane ustawienia z eprom" and exchangeEnded.
    void moduleRead(const TModuleImage& image);

private:
    // The splitter's handler: Text is everything it holds.
    void ComDataPacket2CustomStop(const QByteArray& Text);
    // The reply time-out.
    void Timer1Timer();
    // Sends the frame of FrameLen - 5 image bytes from FramePos on and enables
    // Timer1. Throws AppError when the write fails or the frame would leave the image.
    void SendDataFrame(int& FramePos, int FrameLen);
    // ModuleImage from the received read-back stream.
    void BytesToImage();

    void EnableTimer1();
    void onTimer1();
    // Writes to the module; the window goes on meanwhile (SerialLink).
    void write(const QByteArray& bytes);
    // The window is busy from "programuj" until the run ends or times out.
    void setProgrammingBusy(bool busy);
    void onBytesArrived(const QByteArray& bytes);
    void handleSafely(const QByteArray& text);
    bool openPortAndWrite(const QByteArray& command);
    void startProgramming(const TConfigRecord& config);
    void finishProgramming();
    void finishReadBack();

    LinkHost& m_host;
    // The image the exchanges work on: programming encodes the settings into
    // it and sends it; a read-back fills it and decodes it.
    TModuleImage& ModuleImage;

    LinkTrace Trace;
    SerialLink ComPort2;
    PacketSplitter ComDataPacket2;
    QByteArray ReceivedBytes;
    QTimer Timer1;
    // Made after the exchanges' own hold on the port: every delivery reaches
    // them before the reader, so a run the reader's end starts sees only the
    // bytes that come after it.
    std::unique_ptr<ModuleReader> m_reader;

    int ProgState = 0;  // 0 idle, 1 "*2*1" sent, 2 sending frames, 3 waiting for the final "OK*1"
    int ReadState = 0;  // 0 idle, 2 read-back stream being received
    int FramePos = 0;
    int FrameCount = 0;
    int ProgressIndex = 0;
    QString ProgressBar;

    int m_framesSent = 0;
    QString m_lastError;
    TConfigRecord m_programmed{};
    StepTimes m_stepTimes;
    bool m_programmingBusy = false;
    bool m_timedOutInWrite = false;
};
