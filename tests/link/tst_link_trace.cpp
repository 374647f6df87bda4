// The trace of the line, recorded by the exchanges against the module
// simulator on a pseudo-terminal.
#include "LinkExchange.h"
#include "LinkTrace.h"
#include "ModuleSimulator.h"
#include "RecordingLinkHost.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

using Fault = SimulatorOptions::Fault;

namespace {

struct Bench {
    explicit Bench(SimulatorOptions options = {})
        : module(options), link(host, host.records.ModuleImage)
    {
        QString error;
        if (!module.start(&error))
            qFatal("simulator: %s", qPrintable(error));
        host.port = module.portPath();
        SetConfigDefaults(host.pages);
        link.setReplyTimeout(1000);
    }
    bool run(bool programming)
    {
        ended.clear();
        if (programming)
            host.program(link);
        else
            link.readBack();
        return ended.count() > 0 || ended.wait(15000);
    }
    QStringList lines() const { return link.trace().text().split('\n', Qt::SkipEmptyParts); }

    ModuleSimulator module;
    RecordingLinkHost host;
    LinkExchange link;
    QSignalSpy ended{&link, &LinkExchange::exchangeEnded};
};

SimulatorOptions with(Fault fault, int frame = 0)
{
    SimulatorOptions options;
    options.fault = fault;
    options.faultFrame = frame;
    return options;
}

// The lines that mark events (not the hex lines under them), without their times.
QStringList events(const QStringList& lines)
{
    static const QRegularExpression event(QStringLiteral("^\\s*\\d+ ms  (.*)$"));
    QStringList found;
    for (const QString& line : lines) {
        const auto match = event.match(line);
        if (match.hasMatch())
            found << match.captured(1);
    }
    return found;
}

QList<qint64> times(const QStringList& lines)
{
    static const QRegularExpression event(QStringLiteral("^\\s*(\\d+) ms  "));
    QList<qint64> found;
    for (const QString& line : lines) {
        const auto match = event.match(line);
        if (match.hasMatch())
            found << match.captured(1).toLongLong();
    }
    return found;
}

}  // namespace

class TestLinkTrace : public QObject {
    Q_OBJECT
private slots:
    void hexDump_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        // clang-format off
        QTest::newRow("command") << QByteArray("*2*1")
                                 << QStringList{"  2A 32 2A 31" + QString(37, ' ') + "|*2*1|"};
        QTest::newRow("unprintable bytes as dots")
            << QByteArray("\x00\xff" "OK\x7f\x1f", 6)
            << QStringList{"  00 FF 4F 4B 7F 1F" + QString(31, ' ') + "|..OK..|"};
        QTest::newRow("sixteen a line")
            << QByteArray("0123456789abcdefXY")
            << QStringList{"  30 31 32 33 34 35 36 37 38 39 61 62 63 64 65 66 |0123456789abcdef|",
                           "  58 59" + QString(43, ' ') + "|XY|"};
        QTest::newRow("nothing") << QByteArray() << QStringList{};
        // clang-format on
    }
    void hexDump()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QCOMPARE(HexDumpLines(bytes, "  "), lines);
    }

    // A whole run: the command and its reply, 27 frames each with its reply,
    // the final reply and the end, every byte there and the times in order.
    void programmingRun()
    {
        Bench b;
        QVERIFY(b.run(true));
        QCOMPARE(b.host.lines.last(), QString("Programowanie zakończone pomyślnie."));

        const QStringList lines = b.lines();
        QVERIFY2(lines.first().startsWith("=== Wymiana 1: programowanie, port " + b.module.portPath() + ", początek "),
                 qPrintable(lines.first()));
        const QStringList marked = events(lines);
        QCOMPARE(marked.first(), QString("-> polecenie *2*1 (początek programowania), 4 B"));
        QCOMPARE(marked.filter(QRegularExpression("^-> ramka \\d+ ")).size(), 27);
        QCOMPARE(marked.filter("-> ramka 1 (25 bajtów danych), 29 B").size(), 1);
        QCOMPARE(marked.filter("-> ramka 27 (45 bajtów danych), 49 B").size(), 1);
        QCOMPARE(marked.last(), QString("== koniec wymiany"));
        QVERIFY(marked.filter("!!").isEmpty());

        // Every byte each way: the received ones add up to what the module sent.
        qint64 sentBytes = 0, receivedBytes = 0;
        for (const QString& line : marked) {
            static const QRegularExpression size(", (\\d+) B$|odebrano (\\d+) B$");
            const auto match = size.match(line);
            if (line.startsWith("->"))
                sentBytes += match.captured(1).toLongLong();
            else if (line.startsWith("<-"))
                receivedBytes += match.captured(2).toLongLong();
        }
        const auto counters = b.module.counters();
        QCOMPARE(sentBytes, counters.bytesIn);
        QCOMPARE(receivedBytes, counters.bytesOut);
        // The module's first reply, in hex and as text.
        QVERIFY(lines.contains("              4F 4B 2A 31" + QString(37, ' ') + "|OK*1|"));
        // The first frame starts with "*0" and the image header FF FF.
        const int frame = int(lines.indexOf(QRegularExpression(".*-> ramka 1 .*")));
        QVERIFY(lines[frame + 1].trimmed().startsWith("2A 30 FF FF"));

        const QList<qint64> at = times(lines);
        QVERIFY(std::is_sorted(at.begin(), at.end()));
    }

    // A silent module: the command, then the time-out as a line of its own.
    void timeOut()
    {
        Bench b(with(Fault::Silent));
        QVERIFY(b.run(false));
        const QStringList marked = events(b.lines());
        QCOMPARE(marked, (QStringList{"-> polecenie *3*1 (odczyt ustawień), 4 B",
                                      "!! brak odpowiedzi: upłynął czas oczekiwania", "== koniec wymiany"}));
        const QList<qint64> at = times(b.lines());
        QVERIFY2(at[1] >= 900, qPrintable(QString::number(at[1])));
    }

    // Port errors and a port that goes away mid-run are lines of their own.
    void portErrorsAndALostPort()
    {
        Bench b(with(Fault::HangUpAfterFrame, 3));
        b.host.port = "/dev/varnel-no-such-port";
        QVERIFY(b.run(false));
        QCOMPARE(events(b.lines()), (QStringList{"!! błąd portu: Unable to open com port (win error code: 2)",
                                                 "== koniec wymiany"}));

        b.host.port = b.module.portPath();
        QVERIFY(b.run(true));
        b.link.trace().exchangeCount();
        const QStringList marked = events(b.link.trace().exchangeText(1).split('\n', Qt::SkipEmptyParts));
        QVERIFY2(marked.contains("!! port zniknął (odłączony kabel lub urządzenie)"), qPrintable(marked.join('\n')));
        QCOMPARE(marked.last(), QString("== koniec wymiany"));
    }

    // Only the last ten exchanges are kept, numbered from the program's start.
    void keepsTheLastTen()
    {
        Bench b;
        b.host.port = "/dev/varnel-no-such-port";
        for (int i = 0; i < 12; ++i)
            QVERIFY(b.run(i % 2 == 0));
        QCOMPARE(b.link.trace().exchangeCount(), 10);
        QVERIFY(b.link.trace().exchangeText(0).startsWith("=== Wymiana 3: programowanie"));
        QVERIFY(b.link.trace().exchangeText(9).startsWith("=== Wymiana 12: odczyt ustawień"));
        QCOMPARE(b.link.trace().text().count("=== Wymiana"), 10);
    }

    // Every write is named: the closing command, and bytes that are no
    // command or frame; writes before any exchange get one of their own.
    void namesEveryWrite()
    {
        LinkTrace trace;
        trace.sent("*5*1");
        trace.sent("AT");
        const QStringList lines = trace.text().split('\n', Qt::SkipEmptyParts);
        QVERIFY2(lines.first().startsWith("=== Wymiana 1: bez wymiany, port -, początek "), qPrintable(lines.first()));
        QCOMPARE(events(lines), (QStringList{"-> polecenie *5*1 (zakończenie programowania), 4 B", "-> zapis, 2 B"}));
    }

    // A flood of bytes is cut at the limit and the cut is said.
    void floodIsCut()
    {
        LinkTrace trace;
        trace.begin("odczyt ustawień", "/dev/ttyUSB0");
        const QByteArray chunk(64 * 1024, 'x');
        for (int i = 0; i < 10; ++i)
            trace.received(chunk);
        trace.timedOut();
        const QString text = trace.text();
        QCOMPARE(text.count("<- odebrano 65536 B"), int(LinkTrace::ByteLimit / chunk.size()));
        QVERIFY(text.contains("!! brak odpowiedzi"));
        QVERIFY(text.contains("(dalsze bajty pominięte"));
    }
};

QTEST_MAIN(TestLinkTrace)
#include "tst_link_trace.moc"
