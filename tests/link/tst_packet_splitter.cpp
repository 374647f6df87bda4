/*
 * Tests PacketSplitter's contract. Each delivery appends bytes to the splitter's text and runs the
 * handler on everything since the last cut. Each "*1" stop cuts the text just after it and runs
 * the handler again on the rest. Text of 1024 bytes or more is dropped once its run ends. The
 * table pairs deliveries and a handler behaviour with the runs expected and the text left over,
 * and two further tests cover reset outside the handler and delivery from inside it.
 */
#include "PacketSplitter.h"

#include <QTest>

using Deliveries = QList<QByteArray>;
Q_DECLARE_METATYPE(Deliveries)

// What the handler does with the text it is given.
enum class OnText {
    Nothing,
    Reset,
    // Resets only on a run whose text holds no "*1", so a run that still holds a stop goes on to
    // be cut.
    ResetUnlessStop,
};
Q_DECLARE_METATYPE(OnText)

class TestPacketSplitter : public QObject {
    Q_OBJECT
private slots:
    void contract_data()
    {
        QTest::addColumn<Deliveries>("deliveries");
        QTest::addColumn<OnText>("onText");
        QTest::addColumn<Deliveries>("expectedRuns");
        QTest::addColumn<QByteArray>("textAfter");

        // These two sit on either side of the drop threshold: 1023 bytes stay, 1024 are discarded.
        const QByteArray limit(1024, 'a');
        const QByteArray belowLimit(1023, 'a');

        QTest::newRow("runs without a stop string and keeps the text")
            << Deliveries{"ab"} << OnText::Nothing << Deliveries{"ab"} << QByteArray("ab");
        QTest::newRow("each run sees everything since the last cut")
            << Deliveries{"ab", "cd"} << OnText::Nothing << Deliveries{"ab", "abcd"} << QByteArray("abcd");
        QTest::newRow("cut at the stop, then a run with the empty rest")
            << Deliveries{"OK*1"} << OnText::Nothing << Deliveries{"OK*1", ""} << QByteArray();
        QTest::newRow("the rest after the stop is kept")
            << Deliveries{"OK*1xy"} << OnText::Nothing << Deliveries{"OK*1xy", "xy"} << QByteArray("xy");
        QTest::newRow("every stop in one delivery is cut in turn")
            << Deliveries{"a*1b*1c"} << OnText::Nothing << Deliveries{"a*1b*1c", "b*1c", "c"} << QByteArray("c");
        // "OK*" has no stop and gets a plain run; "1" makes "OK*1", which runs and is then cut,
        // leaving "" for a last run.
        QTest::newRow("a stop split over two deliveries is seen whole")
            << Deliveries{"OK*", "1"} << OnText::Nothing << Deliveries{"OK*", "OK*1", ""} << QByteArray();
        QTest::newRow("a stop alone")
            << Deliveries{"*1"} << OnText::Nothing << Deliveries{"*1", ""} << QByteArray();
        QTest::newRow("1023 characters are kept")
            << Deliveries{belowLimit} << OnText::Nothing << Deliveries{belowLimit} << belowLimit;
        QTest::newRow("1024 characters are dropped after the run")
            << Deliveries{limit} << OnText::Nothing << Deliveries{limit} << QByteArray();
        QTest::newRow("a long rest after a cut is dropped too")
            << Deliveries{"*1" + limit} << OnText::Nothing << Deliveries{"*1" + limit, limit} << QByteArray();
        QTest::newRow("reset: one more run with the empty text, then no more")
            << Deliveries{"ab"} << OnText::Reset << Deliveries{"ab", ""} << QByteArray();
        QTest::newRow("reset before the cut: the stop is gone with the text")
            << Deliveries{"a*1b"} << OnText::Reset << Deliveries{"a*1b", ""} << QByteArray();
        // Trace: "ab" runs, has no stop and resets, giving a run on "". "c*1d" then starts fresh
        // and keeps its stop, and the cut leaves "d". "d" resets and runs "", and "e" does the
        // same.
        QTest::newRow("resetting while the stream goes on ends every time")
            << Deliveries{"ab", "c*1d", "e"} << OnText::ResetUnlessStop
            << Deliveries{"ab", "", "c*1d", "d", "", "e", ""} << QByteArray();
    }

    void contract()
    {
        QFETCH(Deliveries, deliveries);
        QFETCH(OnText, onText);
        QFETCH(Deliveries, expectedRuns);
        QFETCH(QByteArray, textAfter);

        PacketSplitter splitter;
        Deliveries runs;
        splitter.setHandler([&](const QByteArray& text) {
            runs << text;
            // Stops the test if the splitter keeps calling the handler without end.
            QVERIFY2(runs.size() < 100, "the handler keeps running");
            // The handler calls reset on the splitter it belongs to, so it captures the splitter
            // by reference.
            if (onText == OnText::Reset || (onText == OnText::ResetUnlessStop && !text.contains("*1")))
                splitter.reset();
        });
        for (const QByteArray& bytes : deliveries)
            splitter.deliver(bytes);
        QCOMPARE(runs, expectedRuns);
        QCOMPARE(splitter.text(), textAfter);
    }

    void resetOutsideTheHandlerRunsNothing()
    {
        PacketSplitter splitter;
        int runs = 0;
        splitter.setHandler([&](const QByteArray&) { ++runs; });
        splitter.deliver("OK");
        splitter.reset();
        QCOMPARE(runs, 1);
        QCOMPARE(splitter.text(), QByteArray());
        splitter.deliver("*1");
        // The first 1 is the earlier run on "OK", which reset then cleared, so "*1" runs on its
        // own.
        QCOMPARE(runs, 3);  // "*1" alone, then the empty rest: "OK" is gone
    }

    void deliveryFromInsideTheHandlerWaitsForTheRunToEnd()
    {
        PacketSplitter splitter;
        Deliveries runs;
        bool nested = false;
        splitter.setHandler([&](const QByteArray& text) {
            // Asserts the handler is never re-entered. The inner delivery of "b" runs only after
            // this run returns, and it sees "ab".
            QVERIFY(!nested);
            nested = true;
            runs << text;
            if (text == "a")
                splitter.deliver("b");
            nested = false;
        });
        splitter.deliver("a");
        QCOMPARE(runs, (Deliveries{"a", "ab"}));
    }
};

QTEST_MAIN(TestPacketSplitter)
#include "tst_packet_splitter.moc"
