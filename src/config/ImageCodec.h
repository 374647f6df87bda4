#pragma once

#include "ConfigRecord.h"

// The module keeps its settings in another layout than the record: framed
// numbers, a checksum, one value with an offset and one stored twice.
// Image bytes 0..1192 hold everything; the rest is zero after encoding.

void ResetImage(TModuleImage& image);

// Builds the image from the record.
void EncodeImage(const TConfigRecord& config, TModuleImage& image);

// Rebuilds the record from the image. Bytes with no place in the image, and
// string slots beyond each new length, keep what they held.
void DecodeImage(const TModuleImage& image, TConfigRecord& config);

constexpr int ImageChecksumIndex = 41;
// Sum of image bytes 2..40, inverted.
std::uint8_t ImageChecksum(const TModuleImage& image);
