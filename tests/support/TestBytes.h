#pragma once

#include "ConfigRecord.h"

#include <QByteArray>
#include <QString>

#include <cstring>

// Bytes of records, images and files as the tests compare them.

// The raw bytes of a packed record (settings, user directory), as a file
// stores them.
template <typename T>
QByteArray BytesOf(const T& record)
{
    return QByteArray(reinterpret_cast<const char*>(&record), qsizetype(sizeof record));
}

// Byte for byte the same record.
template <typename T>
bool SameBytes(const T& a, const T& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// count bytes of the settings record from the byte at offset from on.
QByteArray RecordSlice(const TConfigRecord& config, int from, int count);

// The whole module image the record encodes to, as the module's memory holds it.
QByteArray EncodedImageBytes(const TConfigRecord& config);

// The image address that carries the first character of the SIM card's PIN
// (where a faulty module is told to store a byte wrongly).
int SimPinImageAddress();

// count bytes of the module image from the byte at offset from on.
QByteArray ImageBytes(const TModuleImage& image, int from = 0, int count = int(ModuleImageSize));

// The settings file's stream before compression: the record, then the directory.
QByteArray SettingsStream(const TConfigRecord& config, const TUserDirectory& users);

// The bytes compressed as one zlib stream (the file format's own compression).
QByteArray Deflate(const QByteArray& plain);

// A whole file; empty when it cannot be read.
QByteArray ReadWholeFile(const QString& path);

// Replaces the file with the bytes; false when that fails.
bool WriteWholeFile(const QString& path, const QByteArray& bytes);
