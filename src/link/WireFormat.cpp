/*
 * Builds outgoing data frames and assembles the module's read-back stream. Frames cut the image by
 * position, and the read-back bytes are kept bounded until the closing stop marker arrives, then
 * copied into an image.
 */
#include "WireFormat.h"

#include <algorithm>
#include <cstring>

namespace Wire {

QByteArray BuildDataFrame(const TModuleImage& image, int& framePos, int frameLen)
{
    const int payload = frameLen - FrameOverhead;
    // For example, a frame of length 30 has a payload of 25, so framePos may be at most the image
    // size minus 25.
    if (payload <= 0 || framePos < 0 || framePos > int(image.size()) - payload)
        return {};
    QByteArray frame;
    frame.reserve(frameLen - 1);
    frame += "*0";
    frame.append(reinterpret_cast<const char*>(image.data()) + framePos, payload);
    framePos += payload;
    frame += Stop;
    return frame;
}

bool AcknowledgesFrame(const QByteArray& text) { return text.indexOf(Stop, 1) >= 0; }
bool HoldsReady(const QByteArray& text) { return text.contains(Ready); }
bool HoldsStop(const QByteArray& text) { return text.contains(Stop); }

bool ReadBackComplete(const QByteArray& received, qsizetype lookedAt)
{
    // The search starts one byte before the new bytes, so a marker split across deliveries is
    // found, but never inside the lead byte and image bytes.
    const qsizetype from = std::max<qsizetype>(ReadBackDataBytes, lookedAt - (Stop.size() - 1));
    return received.indexOf(Stop, from) >= 0;
}

bool AppendReadBack(QByteArray& kept, const QByteArray& delivery)
{
    const qsizetype lookedAt = kept.size();
    kept += delivery;
    if (ReadBackComplete(kept, lookedAt))
        return true;
    if (kept.size() > ReadBackKeptBytes) {
        // Drops the bytes after the image beyond the one that may start the marker, so exactly
        // ReadBackKeptBytes remain.
        kept.remove(ReadBackDataBytes, kept.size() - ReadBackKeptBytes);
        // A large delivery leaves a large buffer behind: give it back.
        if (kept.capacity() > 4 * ReadBackKeptBytes)
            kept.squeeze();
    }
    return false;
}

void BytesToImage(QByteArray& received, TModuleImage& image)
{
    image.fill(0);
    const int available = std::clamp(int(received.size()) - 1, 0, ReadBackImageBytes);
    if (available > 0)
        std::memcpy(image.data(), received.constData() + 1, available);
    received.clear();
}

}  // namespace Wire
