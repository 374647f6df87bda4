#pragma once

#include "ConfigRecord.h"
#include "LinkTrace.h"
#include "PacketSplitter.h"
#include "SerialLink.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

class LinkHost;

// The programming and read-back exchanges with the module. Lives on the UI
// thread; the window drives it through the two button handlers and is told
// everything through LinkHost. Works on the settings record and the module
// image given at construction.
class LinkExchange : public QObject {
    Q_OBJECT
public:
    static constexpr int ReplyTimeoutMs = 6000;

    LinkExchange(LinkHost& host, TConfigRecord& config, TModuleImage& image, QObject* parent = nullptr);

    void BprogramujClick();
    // A programming run of the record given, as "programuj" runs one, but
    // without the pages: neither they nor Config are stored or checked.
    void ProgramRecord(const TConfigRecord& config);
    void BBloadClick();
    // The splitter's handler: Text is everything it holds.
    void ComDataPacket2CustomStop(const QByteArray& Text);
    void Timer1Timer();

    // Sends the frame of FrameLen - 5 image bytes from FramePos on and enables
    // Timer1. Throws AppError when the write fails or the frame would leave the image.
    void SendDataFrame(int& FramePos, int FrameLen);
    // ModuleImage from the received read-back stream.
    void BytesToImage();

    // Test seam: the reply time-out (6000 ms unless changed).
    void setReplyTimeout(int ms) { Timer1.setInterval(ms); }

    // Time spent handling deliveries from the port, for measurements.
    struct StepTimes {
        int steps = 0;
        qint64 totalNs = 0;
        qint64 maxNs = 0;
    };
    const StepTimes& stepTimes() const { return m_stepTimes; }
    void resetStepTimes() { m_stepTimes = {}; }

    // The last exchanges as they went over the line.
    LinkTrace Trace;
    SerialLink ComPort2;
    PacketSplitter ComDataPacket2;
    QByteArray ReceivedBytes;
    QTimer Timer1;

    int ProgState = 0;  // 0 idle, 1 "*2*1" sent, 2 sending frames, 3 waiting for the final "OK*1"
    int ReadState = 0;  // 0 idle, 2 read-back stream being received
    int FramePos = 0;
    int FrameCount = 0;
    int ProgressIndex = 0;
    QString ProgressBar;

signals:
    // An exchange ended: by success, by the time-out or by an error at its start.
    void exchangeEnded();
    // A programming run ended with the module's final "OK*1" (before exchangeEnded).
    void programmingSucceeded();

private:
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
    // The records the exchanges work on: programming encodes the settings into
    // the image and sends it; a read-back fills the image and decodes it.
    TConfigRecord& Config;
    TModuleImage& ModuleImage;
    StepTimes m_stepTimes;
    bool m_programmingBusy = false;
    bool m_timedOutInWrite = false;
};
