#include "AppError.h"
#include "ImageCodec.h"
#include "LinkExchange.h"
#include "LinkMessages.h"
#include "ModuleReader.h"
#include "ModuleSimulator.h"
#include "RecordingLinkHost.h"
#include "TestBytes.h"
#include "TextCodec.h"
#include "WireFormat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QScopeGuard>
#include <QSerialPort>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include <fcntl.h>
#include <unistd.h>

using Fault = SimulatorOptions::Fault;
Q_DECLARE_METATYPE(SimulatorOptions)

namespace {

// Short enough to keep the suite quick, long enough that a loaded machine
// running the sanitizer build does not miss a reply between two frames.
constexpr int ShortTimeoutMs = 1000;

// The most a read-back may keep at once: the stream's image part and one
// delivery from the port (a pseudo-terminal hands over a few KiB at a time).
constexpr qsizetype KeptReadBackBound = 128 * 1024;

// Settings that exercise the image: defaults, a PIN, numbers, and SMS texts
// holding "*1" so that payload bytes 2A 31 cross the line.
TConfigRecord sampleSettings()
{
    TConfigRecord rec{};
    SetConfigDefaults(rec);
    TextToCounted(QStringLiteral("1234"), rec.SimPin);
    TextToCounted(QStringLiteral("+48601000310"), rec.UserPhone[0]);
    TextToCounted(QStringLiteral("alarm *1 wejście 1"), rec.InputSmsText[0][0]);
    TextToCounted(QStringLiteral("*1*1*1"), rec.SpecialSmsText[5][1]);
    rec.ClipRingTime = 30;
    rec.ExitDelay = 42;
    return rec;
}

// Where the serial port library keeps the lock file of a device: the first
// folder of the usual list that may be written, the temporary one at the last.
QString SerialLockFilePath(const QString& device)
{
    const QStringList folders{QStringLiteral("/var/lock"), QStringLiteral("/etc/locks"),
                              QStringLiteral("/var/spool/locks"), QStringLiteral("/var/spool/uucp"),
                              QStandardPaths::writableLocation(QStandardPaths::TempLocation)};
    const QString name = QStringLiteral("/LCK..") + QFileInfo(device).fileName();
    for (const QString& folder : folders) {
        const QFileInfo info(folder);
        if (info.isReadable() && (QFile::exists(folder + name) || info.isWritable()))
            return folder + name;
    }
    return QDir::tempPath() + name;
}

QStringList expectedProgress()
{
    QStringList lines;
    QString bar;
    for (int frame = 1; frame <= 26; ++frame) {
        bar += QStringLiteral("##");
        lines << LinkMessages::Progress(frame * 100 / 26, bar);
    }
    return lines;
}

SimulatorOptions with(Fault fault, int frame = 0)
{
    SimulatorOptions options;
    options.fault = fault;
    options.faultFrame = frame;
    return options;
}

// One module and one exchange wired to a recording window.
struct Bench {
    explicit Bench(SimulatorOptions options = {})
        : module(options), link(host, host.records.ModuleImage)
    {
        QString error;
        if (!module.start(&error))
            qFatal("simulator: %s", qPrintable(error));
        host.port = module.portPath();
        host.pages = sampleSettings();
        host.watch(link);
        link.setReplyTimeout(ShortTimeoutMs);
    }
    bool waitForEnd(int ms = 15000)
    {
        return ended.count() > 0 || ended.wait(ms);
    }

    ModuleSimulator module;
    RecordingLinkHost host;
    LinkExchange link;
    QSignalSpy ended{&link, &LinkExchange::exchangeEnded};
    // The window's records, as the exchange works on them.
    TConfigRecord& Config = host.records.Config;
    TUserDirectory& Users = host.records.Users;
    TModuleImage& ModuleImage = host.records.ModuleImage;
};

}  // namespace

class TestLinkExchange : public QObject {
    Q_OBJECT
private slots:
    void programmingRun_data()
    {
        QTest::addColumn<SimulatorOptions>("options");
        QTest::addColumn<int>("startRuns");  // handler runs in state 1; -1: as deliveries fall
        QTest::addColumn<int>("writtenFives");

        SimulatorOptions five;
        five.finishWithFive = true;
        SimulatorOptions chunks;
        chunks.chunkSize = 1;
        chunks.chunkGapMs = 2;
        QTest::newRow("final OK*1") << SimulatorOptions{} << 1 << 0;
        QTest::newRow("final X*1 answered with *5*1") << five << 1 << 1;
        QTest::newRow("OK and *1 in two deliveries") << with(Fault::SplitReplies) << 2 << 0;
        QTest::newRow("replies byte by byte") << chunks << -1 << 0;
    }

    void programmingRun()
    {
        QFETCH(SimulatorOptions, options);
        QFETCH(int, startRuns);
        QFETCH(int, writtenFives);

        Bench b(options);
        // Bytes past the programmed part must stay as the module had them.
        b.module.setMemory(QByteArray(2048, char(0xEE)));
        b.host.program(b.link);
        QVERIFY(b.link.programming());
        QVERIFY(b.link.waitingForReply());
        QVERIFY(b.waitForEnd());

        TModuleImage expected;
        EncodeImage(b.host.pages, expected);
        const QByteArray memory = b.module.memory();
        QCOMPARE(memory.left(1195), ImageBytes(expected, 0, 1195));
        QCOMPARE(memory.mid(1195), QByteArray(2048 - 1195, char(0xEE)));

        const auto counters = b.module.counters();
        QCOMPARE(counters.framesInLastRun, 27);
        QCOMPARE(counters.frameLengths.front(), 29);
        QVERIFY(std::all_of(counters.frameLengths.begin() + 1, counters.frameLengths.end(), [](int n) { return n == 49; }));
        // "*2*1", the frames and any "*5*1", nothing more.
        QCOMPARE(counters.bytesIn, 4 + 29 + 26 * 49 + 4 * writtenFives);

        if (startRuns >= 0) {
            QCOMPARE(b.host.added.count(LinkMessages::ProgrammingStarted()), startRuns);
            QCOMPARE(b.host.added.count(LinkMessages::ProgressStart()), startRuns);
        }
        if (startRuns == 1) {
            // The list as the user reads it.
            QCOMPARE(b.host.added, (QStringList{QStringLiteral("Rozpoczęcie programowania."), QStringLiteral("postęp: "),
                                                QStringLiteral("Programowanie zakończone pomyślnie.")}));
            QCOMPARE(b.host.lines, (QStringList{QStringLiteral("Rozpoczęcie programowania."),
                                                QStringLiteral("Postęp: 100% ") + QString(52, QLatin1Char('#')),
                                                QStringLiteral("Programowanie zakończone pomyślnie.")}));
        }
        QCOMPARE(b.host.progress.first(), QStringLiteral("Postęp: 3% ##"));
        QCOMPARE(b.host.progress[12], QStringLiteral("Postęp: 50% ") + QString(26, QLatin1Char('#')));
        QCOMPARE(b.host.progress, expectedProgress());
        QCOMPARE(b.host.progress.last().count(QLatin1Char('#')), 52);
        QCOMPARE(b.host.lines.last(), LinkMessages::ProgrammingDone());
        QVERIFY(b.host.lines.contains(b.host.progress.last()));
        QVERIFY(b.host.lines.size() <= 7);
        QCOMPARE(b.host.busyCalls, (QList<bool>{true, false}));
        QVERIFY(b.host.errors.isEmpty());
        QVERIFY(!b.link.programming());
        QCOMPARE(b.link.framesSent(), 27);
        QCOMPARE(b.link.framesInAll(), 27);
        QVERIFY(!b.link.waitingForReply());
        QVERIFY(b.link.portOpen());
    }

    void numbersNotInternationalSendNothing()
    {
        Bench b;
        TextToCounted(QStringLiteral("600100200"), b.host.pages.UserPhone[1]);
        b.host.program(b.link);
        QCOMPARE(b.host.added, QStringList{LinkMessages::NumbersNotInternational()});
        QCOMPARE(b.host.added.first(), QStringLiteral("numery użytkowników muszą być zapisane w formie "
                                                      "międzynarodowej tzn zawierać numer kierunkowy na kraj"));
        QVERIFY(b.host.busyCalls.isEmpty());
        QVERIFY(!b.link.programming());
        QVERIFY(!b.link.waitingForReply());
        QVERIFY(!b.link.portOpen());
    }

    void moduleThatFailsEndsByTheTimeOut_data()
    {
        QTest::addColumn<SimulatorOptions>("options");
        QTest::addColumn<int>("framesTaken");
        QTest::addColumn<int>("acknowledged");
        QTest::newRow("silent") << with(Fault::Silent) << 0 << 0;
        QTest::newRow("garbage") << with(Fault::Garbage) << 0 << 0;
        QTest::newRow("*1 alone acknowledges nothing") << with(Fault::BareAck) << 1 << 0;
        QTest::newRow("stops after frame 5") << with(Fault::StopAfterFrame, 5) << 5 << 4;
        QTest::newRow("stops after the last frame") << with(Fault::StopAfterFrame, 27) << 27 << 26;
    }

    void moduleThatFailsEndsByTheTimeOut()
    {
        QFETCH(SimulatorOptions, options);
        QFETCH(int, framesTaken);
        QFETCH(int, acknowledged);

        Bench b(options);
        b.host.program(b.link);
        QVERIFY(b.waitForEnd());
        QCOMPARE(b.host.lines.last(), LinkMessages::NoReply());
        QCOMPARE(b.host.lines.last(), QStringLiteral("Brak oprowiedzi z modułu."));
        QCOMPARE(b.module.counters().framesInLastRun, framesTaken);
        QCOMPARE(b.link.framesSent(), framesTaken);
        QCOMPARE(b.host.progress.size(), acknowledged);
        QVERIFY(!b.host.added.contains(LinkMessages::ProgrammingDone()));
        QCOMPARE(b.host.busyCalls, (QList<bool>{true, false}));
        QVERIFY(!b.link.programming());
        QVERIFY(!b.link.waitingForReply());
    }

    void readBack_data()
    {
        QTest::addColumn<SimulatorOptions>("options");
        QTest::addColumn<bool>("stopInsideData");

        SimulatorOptions chunks;
        chunks.chunkSize = 23;  // the closing "*1" is cut in two: 1703 bytes, 74 pieces
        chunks.chunkGapMs = 1;
        SimulatorOptions paced;
        paced.paced = true;
        paced.chunkSize = 16;
        paced.leadByte = '*';
        QTest::newRow("one delivery") << SimulatorOptions{} << false;
        QTest::newRow("one delivery, *1 inside the data") << SimulatorOptions{} << true;
        QTest::newRow("small pieces, *1 inside the data") << chunks << true;
        QTest::newRow("paced at 115200, lead byte *") << paced << true;
        SimulatorOptions flood;
        flood.readBackFlood = 4 * 1024 * 1024;
        QTest::newRow("4 MiB of other bytes before the closing *1") << flood << true;
    }

    void readBack()
    {
        QFETCH(SimulatorOptions, options);
        QFETCH(bool, stopInsideData);

        TConfigRecord settings = sampleSettings();
        TModuleImage image;
        EncodeImage(settings, image);
        QByteArray memory = ImageBytes(image, 0, 2048);
        if (stopInsideData) {
            // "*1" at a piece boundary, and as the very last image bytes.
            memory.replace(1196, 2, "*1");
            memory.replace(1698, 2, "*1");
        }
        memory.replace(1800, 4, "tail");  // beyond the read-back: never taken

        Bench b(options);
        b.module.setMemory(memory);
        std::memset(&b.Users, 0x55, sizeof b.Users);
        const TUserDirectory usersBefore = b.Users;
        // What the read-back keeps between deliveries: the image and one
        // delivery at most, however many bytes the module sends.
        qsizetype keptMost = 0;
        QTimer look;
        connect(&look, &QTimer::timeout, &b.link, [&] { keptMost = std::max(keptMost, b.link.keptCapacity()); });
        look.start(0);
        b.link.readBack();
        QVERIFY(b.link.readingBack());
        QVERIFY(b.host.busyCalls.isEmpty());
        QVERIFY(b.waitForEnd());

        QCOMPARE(b.host.lines.last(), LinkMessages::ReadBackDone());
        QCOMPARE(b.host.lines.last(), QStringLiteral("zaladowane ustawienia z eprom"));
        QVERIFY2(keptMost <= KeptReadBackBound, qPrintable(QString::number(keptMost)));
        QCOMPARE(b.host.loads, 1);
        QCOMPARE(ImageBytes(b.ModuleImage, 0, 1700), memory.left(1700));
        QCOMPARE(ImageBytes(b.ModuleImage, 1700, 348), QByteArray(348, '\0'));
        TConfigRecord expected{};
        DecodeImage(b.ModuleImage, expected);
        QVERIFY(SameBytes(b.host.loadedPages, expected));
        QCOMPARE(CountedToText(b.Config.InputSmsText[0][0]), QStringLiteral("alarm *1 wejście 1"));
        QCOMPARE(b.Config.ExitDelay, std::uint8_t(42));
        QVERIFY(SameBytes(usersBefore, b.Users));
        QVERIFY(!b.link.readingBack());
        QCOMPARE(b.link.keptCapacity(), 0);
        QVERIFY(!b.link.waitingForReply());
    }

    void incompleteReadBackChangesNothing_data()
    {
        QTest::addColumn<SimulatorOptions>("options");
        SimulatorOptions shortStream;
        shortStream.readBackLength = 100;
        QTest::newRow("short stream ending in *1") << shortStream;
        QTest::newRow("silent") << with(Fault::Silent);
        QTest::newRow("garbage") << with(Fault::Garbage);
    }

    void incompleteReadBackChangesNothing()
    {
        QFETCH(SimulatorOptions, options);
        Bench broken(options);
        TModuleImage image;
        EncodeImage(sampleSettings(), image);
        broken.module.setMemory(ImageBytes(image, 0, 2048));
        SetConfigDefaults(broken.Config);
        const TConfigRecord before = broken.Config;
        broken.ModuleImage.fill(0x5A);

        broken.link.readBack();
        QVERIFY(broken.waitForEnd());
        QCOMPARE(broken.host.lines.last(), LinkMessages::NoReply());
        QCOMPARE(broken.host.loads, 0);
        QVERIFY(SameBytes(broken.Config, before));
        QCOMPARE(broken.ModuleImage[0], std::uint8_t(0x5A));
        QVERIFY(!broken.link.readingBack());

        // The next read-back, from a working module, uses only its own stream.
        ModuleSimulator good;
        QVERIFY(good.start());
        good.setMemory(ImageBytes(image, 0, 2048));
        broken.host.port = good.portPath();
        broken.ended.clear();
        broken.link.readBack();
        QVERIFY(broken.waitForEnd());
        QCOMPARE(broken.host.lines.last(), LinkMessages::ReadBackDone());
        QCOMPARE(ImageBytes(broken.ModuleImage, 0, 1700), ImageBytes(image, 0, 1700));
    }

    void portThatCannotBeOpened_data()
    {
        QTest::addColumn<bool>("programming");
        // "": missing port; "lock": missing port whose lock file another program holds
        // at that moment; "device" or "link": the name typed for a busy one
        QTest::addColumn<QString>("held");
        QTest::addColumn<QString>("error");
        const QString missing = QStringLiteral("Unable to open com port (win error code: 2)");
        const QString inUse = QStringLiteral("Unable to open com port (win error code: 16)");
        QTest::newRow("programming, missing port") << true << "" << missing;
        QTest::newRow("programming, missing port, its lock held") << true << "lock" << missing;
        QTest::newRow("programming, busy port") << true << "device" << inUse;
        QTest::newRow("programming, busy port through a link") << true << "link" << inUse;
        QTest::newRow("read-back, missing port") << false << "" << missing;
        QTest::newRow("read-back, missing port, its lock held") << false << "lock" << missing;
        QTest::newRow("read-back, busy port") << false << "device" << inUse;
        QTest::newRow("read-back, busy port through a link") << false << "link" << inUse;
    }

    // A port held by another program is refused whichever name leads to it,
    // also for root, whom the system lets past a terminal's exclusive use.
    void portThatCannotBeOpened()
    {
        QFETCH(bool, programming);
        QFETCH(QString, held);
        QFETCH(QString, error);

        Bench b;
        QTemporaryDir byId;
        QVERIFY(byId.isValid());
        SerialLink other;
        std::optional<QLockFile> lock;
        if (held.isEmpty()) {
            b.host.port = QStringLiteral("/dev/varnel-no-such-port");
        } else if (held == QStringLiteral("lock")) {
            b.host.port = QStringLiteral("/dev/varnel-no-such-port-locked");
            lock.emplace(SerialLockFilePath(b.host.port));
            QVERIFY(lock->tryLock(0));
        } else {
            other.setPortName(b.module.portPath());
            other.open();
            if (held == QStringLiteral("link")) {
                b.host.port = byId.filePath(QStringLiteral("usb-FTDI_FT232R_USB_UART_A10K3-if00-port0"));
                QVERIFY(QFile::link(b.module.portPath(), b.host.port));
            }
        }
        if (programming)
            b.host.program(b.link);
        else
            b.link.readBack();

        QCOMPARE(b.host.errors, QStringList{error});
        QVERIFY(b.host.added.isEmpty());
        QCOMPARE(b.host.busyCalls, programming ? (QList<bool>{true, false}) : QList<bool>{});
        QVERIFY(!b.link.programming());
        QVERIFY(!b.link.readingBack());
        QVERIFY(!b.link.waitingForReply());
        QVERIFY(!b.link.portOpen());
        QCOMPARE(b.ended.count(), 1);
        // The module heard nothing from the refused exchange.
        QCOMPARE(b.module.counters().bytesIn, 0);
    }

    // The module goes away in the middle of a run; the same port name then
    // leads to a working module (a re-plugged adapter), which must be opened afresh.
    void hangUpMidRunThenANewRunWorks()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString device = dir.filePath(QStringLiteral("module"));

        Bench b(with(Fault::HangUpAfterFrame, 3));
        QVERIFY(QFile::link(b.module.portPath(), device));
        b.host.port = device;
        b.host.program(b.link);
        QVERIFY(b.waitForEnd());
        QCOMPARE(b.host.lines.last(), LinkMessages::NoReply());
        QVERIFY(!b.link.programming());
        QCOMPARE(b.host.busyCalls, (QList<bool>{true, false}));
        QVERIFY(!b.link.portOpen());

        ModuleSimulator replugged;
        QVERIFY(replugged.start());
        QVERIFY(QFile::remove(device));
        QVERIFY(QFile::link(replugged.portPath(), device));
        b.ended.clear();
        b.host.program(b.link);
        QVERIFY(b.waitForEnd());
        QCOMPARE(b.host.lines.last(), LinkMessages::ProgrammingDone());
        QCOMPARE(replugged.counters().framesInLastRun, 27);
    }

    // A module that stops taking bytes while the program still holds a pile of
    // its acknowledgements: the write of the next frame (or of "*5*1") fails
    // inside the handler. The run ends there, quietly, and the time-out reports
    // it; the acknowledgements still held send nothing more.
    void writeFailingInsideTheHandlerEndsTheRun_data()
    {
        QTest::addColumn<SimulatorOptions>("options");
        QTest::addColumn<int>("framesTaken");
        QTest::addColumn<int>("acknowledged");

        SimulatorOptions five = with(Fault::FloodThenDeaf, 27);
        five.finishWithFive = true;
        QTest::newRow("the first frame") << with(Fault::FloodThenDeaf, 0) << 0 << 0;
        QTest::newRow("frame 6") << with(Fault::FloodThenDeaf, 5) << 5 << 4;
        QTest::newRow("*5*1 after the last frame") << five << 27 << 26;
    }

    void writeFailingInsideTheHandlerEndsTheRun()
    {
        QFETCH(SimulatorOptions, options);
        QFETCH(int, framesTaken);
        QFETCH(int, acknowledged);

        Bench b(options);
        b.host.program(b.link);
        QVERIFY(b.waitForEnd(30000));
        QCOMPARE(b.ended.count(), 1);
        QCOMPARE(b.host.lines.last(), LinkMessages::NoReply());
        QVERIFY(b.host.errors.isEmpty());
        QVERIFY(!b.host.added.contains(LinkMessages::ProgrammingDone()));
        QCOMPARE(b.module.counters().framesInLastRun, framesTaken);
        // The frame whose write failed is not counted as sent.
        QCOMPARE(b.link.framesSent(), framesTaken);
        QCOMPARE(b.host.progress.size(), acknowledged);
        QCOMPARE(b.host.busyCalls, (QList<bool>{true, false}));
        QVERIFY(!b.link.programming());
        QVERIFY(!b.link.waitingForReply());
        QVERIFY(!b.link.portOpen());
        // Nothing was handed back to be loaded over what the window holds.
        QCOMPARE(b.host.loads, 0);

        // The next run opens the port afresh and works with a module that answers.
        ModuleSimulator good;
        QVERIFY(good.start());
        b.host.port = good.portPath();
        b.ended.clear();
        b.host.program(b.link);
        QVERIFY(b.waitForEnd());
        QCOMPARE(b.host.lines.last(), LinkMessages::ProgrammingDone());
        QCOMPARE(good.counters().framesInLastRun, 27);
    }

    // A module that stops taking bytes: the frame's write waits for its
    // time-out (100 ms a byte and 1 s), and the window's events go on
    // meanwhile. The run ends as it always did: quietly, by one reply
    // time-out after the write failed, with nothing more sent.
    void writeThatWaitsKeepsTheEventsGoing_data()
    {
        QTest::addColumn<int>("deafAfter");  // the frame after which the module stops reading
        QTest::newRow("the first frame, the time-out running") << 0;
        QTest::newRow("frame 4, the time-out stopped") << 3;
    }

    void writeThatWaitsKeepsTheEventsGoing()
    {
        QFETCH(int, deafAfter);

        Bench b(with(Fault::DeafAfterFrame, deafAfter));
        // Turns of the event loop that find the frame still waiting to go out.
        int turnsWhileWriting = 0;
        QTimer tick;
        connect(&tick, &QTimer::timeout, &b.link, [&] {
            if (b.link.programming() && b.link.writing() && b.link.framesSent() == deafAfter && b.ended.isEmpty())
                ++turnsWhileWriting;
        });
        tick.start(50);
        b.host.program(b.link);
        QVERIFY(b.waitForEnd(30000));
        QVERIFY(turnsWhileWriting > 0);

        QCOMPARE(b.host.lines.last(), LinkMessages::NoReply());
        QVERIFY(b.host.errors.isEmpty());
        QCOMPARE(b.module.counters().framesInLastRun, deafAfter);
        QCOMPARE(b.link.framesSent(), deafAfter);
        QCOMPARE(b.host.busyCalls, (QList<bool>{true, false}));
        QVERIFY(!b.link.portOpen());
        // One end and one message, also when the time-out fell due while the write waited.
        QTest::qWait(2 * ShortTimeoutMs);
        QCOMPARE(b.ended.count(), 1);
        QCOMPARE(b.host.added.count(LinkMessages::NoReply()), 1);
        QVERIFY(!b.link.waitingForReply());
    }

    // "programuj" pressed while a read-back runs: the end of the read-back
    // must not take the time-out away from the programming run, or a module
    // that never answers "*2*1" would leave the window busy for good.
    void readBackEndingBesideProgrammingKeepsItsTimeOut()
    {
        Bench b(with(Fault::StopAfterFrame, 0));  // answers "*3*1", not "*2*1"
        b.link.readBack();
        b.host.program(b.link);
        QTRY_COMPARE_WITH_TIMEOUT(b.host.busyCalls.size(), 2, 15000);
        QCOMPARE(b.host.busyCalls, (QList<bool>{true, false}));
        QVERIFY(b.host.added.contains(LinkMessages::ReadBackDone()));
        QCOMPARE(b.host.lines.last(), LinkMessages::NoReply());
        QVERIFY(!b.link.programming());
        QVERIFY(!b.link.readingBack());
        QVERIFY(!b.link.waitingForReply());
    }

    // A write on a port that is not open fails as the error box shows it.
    void writeOnAClosedPortFails()
    {
        SerialLink port;
        try {
            port.writeBytes("*2*1");
            QFAIL("the write did not fail");
        } catch (const AppError& error) {
            QCOMPARE(error.message(), QStringLiteral("WriteFile function failed (win error code: 9)"));
        }
    }

    // A frame written while the line is full (the terminal holds all it can,
    // the other end not reading yet): the write waits with the events going
    // on, and once the other end reads, the frame and the command after it
    // come out whole and in order behind what the line held.
    void frameWrittenOnAFullLineGoesOutWholeInOrder()
    {
        const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        QVERIFY(master >= 0);
        const auto closeMaster = qScopeGuard([master] { ::close(master); });
        QVERIFY(::grantpt(master) == 0 && ::unlockpt(master) == 0);
        const QString slave = QString::fromLocal8Bit(::ptsname(master));
        SerialLink port;
        port.setPortName(slave);
        port.open();

        // Filled through a second hold on the line, so the port's own write finds no room.
        const int filler = ::open(slave.toLocal8Bit().constData(), O_WRONLY | O_NOCTTY | O_NONBLOCK);
        QVERIFY(filler >= 0);
        QByteArray held;
        for (int i = 0;; ++i) {
            const char byte = char('A' + i % 26);
            if (::write(filler, &byte, 1) != 1)
                break;
            held += byte;
        }
        ::close(filler);
        QVERIFY(!held.isEmpty());

        QByteArray received;
        QTimer reader;
        reader.setInterval(1);
        connect(&reader, &QTimer::timeout, &port, [&] {
            char buffer[4096];
            for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;)
                received.append(buffer, n);
        });
        QTimer::singleShot(100, &reader, qOverload<>(&QTimer::start));
        bool readerRanDuringWrite = false;
        connect(&reader, &QTimer::timeout, &port, [&] { readerRanDuringWrite |= port.isWriting(); });

        TModuleImage image;
        for (std::size_t i = 0; i < image.size(); ++i)
            image[i] = quint8(i * 7);
        int framePos = 0;
        const QByteArray frame = Wire::BuildDataFrame(image, framePos, Wire::FirstFrameLen);
        port.writeBytes(frame);
        QVERIFY(readerRanDuringWrite);
        QVERIFY(!port.isWriting());
        port.writeBytes(Wire::FinishProgramming);
        QTRY_COMPARE(received.size(), held.size() + frame.size() + Wire::FinishProgramming.size());
        QCOMPARE(received, held + frame + Wire::FinishProgramming);
    }

    // The reader of the menu "Moduł" keeps no more of a flooded stream than the image.
    void readerKeepsOnlyTheImage()
    {
        SimulatorOptions flood;
        flood.readBackFlood = 4 * 1024 * 1024;
        ModuleSimulator module(flood);
        QVERIFY(module.start());
        const QByteArray memory = QByteArray("*1tail").repeated(400).left(2048);
        module.setMemory(memory);
        SerialLink port;
        ModuleReader reader(port);
        QSignalSpy finished(&reader, &ModuleReader::finished);
        qsizetype keptMost = 0;
        connect(&port, &SerialLink::bytesArrived, &reader, [&] { keptMost = std::max(keptMost, reader.keptCapacity()); });

        QVERIFY(reader.start(module.portPath()));
        QVERIFY(finished.wait(15000));
        QCOMPARE(finished.first().first().value<ModuleReader::Outcome>(), ModuleReader::Outcome::Read);
        QCOMPARE(ImageBytes(reader.image(), 0, 1700), memory.left(1700));
        QVERIFY2(keptMost <= KeptReadBackBound, qPrintable(QString::number(keptMost)));
    }

    // A programming run and then a read-back: the module gives back what it got.
    void programThenReadBack()
    {
        Bench b;
        b.host.program(b.link);
        QVERIFY(b.waitForEnd());
        QCOMPARE(b.host.lines.last(), LinkMessages::ProgrammingDone());

        std::memset(&b.Config, 0, sizeof b.Config);
        b.ended.clear();
        b.link.readBack();
        QVERIFY(b.waitForEnd());
        QCOMPARE(b.host.lines.last(), LinkMessages::ReadBackDone());
        TModuleImage sent;
        EncodeImage(b.host.pages, sent);
        QCOMPARE(ImageBytes(b.ModuleImage, 0, 1195), ImageBytes(sent, 0, 1195));
        QCOMPARE(CountedToText(b.Config.UserPhone[0]), QStringLiteral("+48601000310"));
        QCOMPARE(CountedToText(b.Config.SimPin), QStringLiteral("1234"));
    }
};

QTEST_MAIN(TestLinkExchange)
#include "tst_link_exchange.moc"
