#pragma once

#include "ConfigRecord.h"

#include <QByteArray>

// The bytes exchanged with the module on the serial line.
namespace Wire {

inline const QByteArray StartProgramming = QByteArrayLiteral("*2*1");
inline const QByteArray FinishProgramming = QByteArrayLiteral("*5*1");
inline const QByteArray StartReadBack = QByteArrayLiteral("*3*1");
inline const QByteArray Stop = QByteArrayLiteral("*1");
inline const QByteArray Ready = QByteArrayLiteral("OK*1");

constexpr int FirstFrameLen = 30;     // 25 image bytes
constexpr int NextFrameLen = 50;      // 45 image bytes
constexpr int FrameOverhead = 5;      // "*0", "*1" and one byte never sent
constexpr int LastFrameStart = 1153;  // a position above it ends the sending
constexpr int FramesPerRun = 27;
constexpr int ProgrammedBytes = 1195;

constexpr int ReadBackImageBytes = 1700;
// One lead byte, then the image bytes.
constexpr int ReadBackDataBytes = 1 + ReadBackImageBytes;

// "*0", FrameLen - 5 image bytes from framePos on (advancing it), "*1":
// FrameLen - 1 bytes. Payload bytes are sent as they are. A frame that would
// not lie wholly inside the image is not built: the result is empty and
// framePos stays as it was.
QByteArray BuildDataFrame(const TModuleImage& image, int& framePos, int frameLen);

// A reply acknowledges a frame when "*1" stands after its first byte.
bool AcknowledgesFrame(const QByteArray& text);
bool HoldsReady(const QByteArray& text);
bool HoldsStop(const QByteArray& text);

// The read-back stream is complete when the lead byte and all image bytes have
// arrived and a "*1" follows them; a "*1" among the image bytes does not count.
// lookedAt: how many of the received bytes an earlier call has already found
// incomplete; only the bytes after them, and the one byte before them that may
// start a "*1", are looked at, so a long stream costs nothing per delivery.
bool ReadBackComplete(const QByteArray& received, qsizetype lookedAt = 0);

// The most of a read-back stream that is kept: the lead byte, the image bytes
// and the one byte after them that may start the closing "*1".
constexpr int ReadBackKeptBytes = ReadBackDataBytes + 1;

// Appends one delivery of a read-back stream to the bytes kept of it and says
// whether the stream is now complete (ReadBackComplete). While it is not, only
// ReadBackKeptBytes are kept: a module that floods the line with bytes after
// the image costs no memory beyond one delivery.
bool AppendReadBack(QByteArray& kept, const QByteArray& delivery);

// Image bytes 0..1699 from received bytes 1..1700, the rest of the image zero;
// empties the received bytes. Callers pass only a complete stream
// (ReadBackComplete); missing bytes would read as zero.
void BytesToImage(QByteArray& received, TModuleImage& image);

}  // namespace Wire
