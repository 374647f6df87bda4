/*
 * Checks the byte format spoken to the module: building data frames from the module image,
 * recognising acknowledgement and ready replies, finding the end of a read-back stream, and
 * copying a read-back into an image. Frames are built one at a time from a shared position that
 * each call advances, so a run is a loop that passes the same position through successive calls.
 * The read-back end is checked on whole buffers and also incrementally, with the count of bytes
 * already examined passed in, as a receiver appending deliveries would call it.
 */
#include "TestBytes.h"
#include "WireFormat.h"

#include <QTest>

#include <numeric>

using Deliveries = QList<QByteArray>;
Q_DECLARE_METATYPE(Deliveries)

namespace {

// Fills the image with i*7+3 kept to its low byte, so neighbouring bytes differ and a frame taken
// from the wrong offset fails to compare; byte 0 is 3, byte 1 is 10, and byte 37 wraps from 262 to
// 6.
TModuleImage countingImage()
{
    TModuleImage image;
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = std::uint8_t(i * 7 + 3);
    return image;
}

}  // namespace

class TestWireFormat : public QObject {
    Q_OBJECT
private slots:
    void firstAndSecondFrames()
    {
        TModuleImage image = countingImage();
        image[3] = 0x2A;  // "*" and "1" inside the payload travel unchanged
        image[4] = 0x31;
        int pos = 0;
        const QByteArray first = Wire::BuildDataFrame(image, pos, Wire::FirstFrameLen);
        // A frame is its payload wrapped in "*0" and "*1": 25 payload bytes plus 4 give 29.
        QCOMPARE(first.size(), 29);
        QCOMPARE(first, "*0" + ImageBytes(image, 0, 25) + "*1");
        // The position moves past exactly the bytes sent, ready for the next frame.
        QCOMPARE(pos, 25);

        const QByteArray second = Wire::BuildDataFrame(image, pos, Wire::NextFrameLen);
        QCOMPARE(second.size(), 49);
        QCOMPARE(second, "*0" + ImageBytes(image, 25, 45) + "*1");
        // 25 plus 45 payload bytes: the second frame ends at 70.
        QCOMPARE(pos, 70);
    }

    void aWholeRunSends1195BytesIn27Frames()
    {
        const TModuleImage image = countingImage();
        int pos = 0;
        QByteArray payloads;
        int frames = 0;
        // The first frame carries 25 bytes and each later one 45, so after 27 frames 25 + 26 x 45
        // = 1195 bytes have been sent; the loop stops once the position passes LastFrameStart.
        for (int len = Wire::FirstFrameLen; pos <= Wire::LastFrameStart; len = Wire::NextFrameLen, ++frames)
            payloads += Wire::BuildDataFrame(image, pos, len).mid(2).chopped(2);
        QCOMPARE(frames, Wire::FramesPerRun);
        QCOMPARE(pos, Wire::ProgrammedBytes);
        QCOMPARE(payloads, ImageBytes(image, 0, 1195));
    }

    void framesOnlyFromInsideTheImage_data()
    {
        QTest::addColumn<int>("framePos");
        QTest::addColumn<int>("frameLen");
        QTest::addColumn<bool>("built");
        // The image holds 2048 bytes: a 45-byte payload starting 45 before the end just fits,
        // while one starting 44 before would need byte 2048.
        QTest::newRow("the last 45 bytes") << 2048 - 45 << Wire::NextFrameLen << true;
        QTest::newRow("one byte past the end") << 2048 - 44 << Wire::NextFrameLen << false;
        QTest::newRow("far past the end") << 25 + 300 * 45 << Wire::NextFrameLen << false;
        QTest::newRow("before the start") << -1 << Wire::FirstFrameLen << false;
        // FrameOverhead as the length leaves no payload, and such a frame is refused.
        QTest::newRow("no payload") << 0 << Wire::FrameOverhead << false;
    }

    void framesOnlyFromInsideTheImage()
    {
        QFETCH(int, framePos);
        QFETCH(int, frameLen);
        QFETCH(bool, built);
        const TModuleImage image = countingImage();
        int pos = framePos;
        const QByteArray frame = Wire::BuildDataFrame(image, pos, frameLen);
        if (built) {
            // A built frame carries frameLen - 5 payload bytes, 45 for the second frame above; a
            // refused frame comes back empty and leaves pos as it was.
            QCOMPARE(frame, "*0" + ImageBytes(image, framePos, frameLen - 5) + "*1");
            QCOMPARE(pos, framePos + frameLen - 5);
        } else {
            QVERIFY(frame.isEmpty());
            QCOMPARE(pos, framePos);
        }
    }

    void replies_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("acknowledges");
        QTest::addColumn<bool>("ready");
        QTest::newRow("OK*1") << QByteArray("OK*1") << true << true;
        // Any byte before *1 counts as an acknowledgement, while ready also needs the OK.
        QTest::newRow("one letter and *1") << QByteArray("X*1") << true << false;
        // A bare *1 with nothing before it does not acknowledge.
        QTest::newRow("*1 alone") << QByteArray("*1") << false << false;
        QTest::newRow("*1 twice") << QByteArray("*1*1") << true << false;
        QTest::newRow("OK without *1") << QByteArray("OK") << false << false;
        // The length is given because the text starts with a zero byte, and without it the array
        // would stop there.
        QTest::newRow("OK*1 after noise") << QByteArray("\x00zOK*1", 6) << true << true;
    }

    void replies()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, acknowledges);
        QFETCH(bool, ready);
        QCOMPARE(Wire::AcknowledgesFrame(text), acknowledges);
        QCOMPARE(Wire::HoldsReady(text), ready);
    }

    void readBackEnd_data()
    {
        QTest::addColumn<QByteArray>("received");
        QTest::addColumn<bool>("complete");
        // A read-back is a lead byte and 1700 data bytes, 1701 in all, so a closing *1 counts only
        // from index 1701 on.
        const QByteArray data = QByteArray(1, 'L') + QByteArray(1700, 'd');
        QByteArray withStopInside = data;
        // Puts *1 at 500, well inside the data, where it must not end the stream.
        withStopInside.replace(500, 2, "*1");
        QByteArray stopAtDataEnd = data;
        // *1 at 1699 and 1700 fills the last two data bytes, so it is still inside the data.
        stopAtDataEnd.replace(1699, 2, "*1");

        QTest::newRow("lead, 1700 bytes, *1") << data + "*1" << true;
        QTest::newRow("bytes after the closing *1") << data + "*1xyz" << true;
        QTest::newRow("noise between data and *1") << data + "ab*1" << true;
        QTest::newRow("closing * not yet followed by 1") << data + "*" << false;
        QTest::newRow("*1 inside the data only") << withStopInside << false;
        QTest::newRow("*1 inside the data, then closing *1") << withStopInside + "*1" << true;
        QTest::newRow("*1 as the last data bytes only") << stopAtDataEnd << false;
        // The last data byte is itself *, so "**1" ends the data at index 1700 and the closing *1
        // starts at 1701.
        QTest::newRow("last data byte * then closing *1") << data.chopped(1) + "**1" << true;
        // Too short to hold 1700 data bytes, so its *1 is data, not the end.
        QTest::newRow("short stream with *1") << QByteArray("L12345*1") << false;
        QTest::newRow("nothing") << QByteArray() << false;
    }

    void readBackEnd()
    {
        QFETCH(QByteArray, received);
        QFETCH(bool, complete);
        QCOMPARE(Wire::ReadBackComplete(received), complete);
    }

    // The stream as the exchange sees it, delivery after delivery, each call
    // told how much it has already looked at.
    void readBackEndAcrossDeliveries_data()
    {
        QTest::addColumn<Deliveries>("deliveries");
        QTest::addColumn<int>("completeAt");  // the delivery that completes it; -1: none
        const QByteArray data = QByteArray(1, 'L') + QByteArray(1700, 'd');
        QByteArray stopInside = data;
        // *1 at 999 and 1000: the first 1000-byte delivery ends on the *, and the next begins with
        // the 1.
        stopInside.replace(999, 2, "*1");
        const QByteArray flood(1000, 'f');

        QTest::newRow("closing *1 in one delivery") << Deliveries{data + "*1"} << 0;
        QTest::newRow("closing *1 split over two deliveries") << Deliveries{data + "*", "1"} << 1;
        // An empty delivery between the * and the 1 must not lose the *, so the end is found at
        // the fourth delivery, index 3.
        QTest::newRow("closing *1 split after a long wait")
            << Deliveries{data, "*", "", "1zz"} << 3;
        QTest::newRow("*1 inside the data split over two deliveries")
            << Deliveries{stopInside.left(1000), stopInside.mid(1000)} << -1;
        QTest::newRow("*1 inside the data, closing *1 later")
            << Deliveries{stopInside.left(1000), stopInside.mid(1000), "*1"} << 2;
        // The * closing the first delivery is the last data byte, so the 1 after it is data and
        // only the later *1 ends the stream.
        QTest::newRow("last data byte * and a 1 in the next delivery")
            << Deliveries{data.chopped(1) + "*", "1", "*1"} << 2;
        Deliveries flooded{data};
        for (int i = 0; i < 300; ++i)
            flooded << flood;
        flooded << "*"
                << "1";
        // The data, 300 floods, then the * at index 301 and the 1 at 302; the end lies 300000
        // bytes past the data.
        QTest::newRow("a flood of bytes, then *1 split") << flooded << 302;
    }

    void readBackEndAcrossDeliveries()
    {
        QFETCH(Deliveries, deliveries);
        QFETCH(int, completeAt);
        QByteArray received;
        int completed = -1;
        for (int i = 0; i < deliveries.size() && completed < 0; ++i) {
            // Everything received before this delivery has already been looked at, so only the new
            // delivery and the byte before it need searching.
            const qsizetype lookedAt = received.size();
            received += deliveries[i];
            if (Wire::ReadBackComplete(received, lookedAt))
                completed = i;
        }
        QCOMPARE(completed, completeAt);
    }

    // Bytes already looked at are not searched again; a "*1" whose second
    // byte is new still counts.
    void onlyNewBytesAreLookedAt_data()
    {
        QTest::addColumn<int>("lookedAt");
        QTest::addColumn<bool>("complete");
        QTest::newRow("nothing looked at yet") << 0 << true;
        // received is 1713 bytes with the closing *1 at 1701 and 1702; at 1702 the * was seen but
        // the 1 is new, and the search steps back one byte so the pair still counts.
        QTest::newRow("the * looked at, the 1 new") << 1702 << true;
        // At 1703 both bytes were seen, so no new *1 is found and the result is false.
        QTest::newRow("the whole *1 looked at") << 1703 << false;
        QTest::newRow("everything looked at") << 1713 << false;
    }

    void onlyNewBytesAreLookedAt()
    {
        QFETCH(int, lookedAt);
        QFETCH(bool, complete);
        const QByteArray received = QByteArray(1, 'L') + QByteArray(1700, 'd') + "*1" + QByteArray(10, 'f');
        QCOMPARE(Wire::ReadBackComplete(received, lookedAt), complete);
    }

    void bytesToImageTakesBytes1To1700AndZeroesTheRest()
    {
        TModuleImage image;
        // The image is prefilled with 0xEE, so bytes left unwritten would show instead of the
        // expected zeros.
        image.fill(0xEE);
        QByteArray received(1, 'L');
        for (int i = 0; i < 1700; ++i)
            received += char(i % 251 + 1);
        received += "*1tail";
        QByteArray stream = received;
        Wire::BytesToImage(stream, image);
        // BytesToImage consumes the stream, the trailing bytes after *1 included.
        QVERIFY(stream.isEmpty());
        // Received bytes 1 to 1700 land in image bytes 0 to 1699, with the lead byte dropped.
        QCOMPARE(ImageBytes(image, 0, 1700), received.mid(1, 1700));
        QVERIFY(std::all_of(image.begin() + 1700, image.end(), [](std::uint8_t b) { return b == 0; }));
    }
};

QTEST_MAIN(TestWireFormat)
#include "tst_wire_format.moc"
