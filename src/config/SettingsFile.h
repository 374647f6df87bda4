#pragma once

#include "ConfigRecord.h"

#include <QByteArray>
#include <QString>

// A settings file is one zlib stream of 2356 bytes: the settings record, then
// the user directory, byte for byte.
constexpr std::size_t SettingsStreamSize = ConfigRecordSize + UserDirectorySize;

// A stream that inflates to more than this is refused without reading on.
constexpr std::size_t MaxInflatedSettingsBytes = 64 * 1024 * 1024;

// Writes the record and the directory to the file. The file is replaced only
// when the whole stream has been written; an existing file is replaced without
// a question. Failures throw AppError. Returns true.
bool SaveSettingsFile(TConfigRecord config, const QString& path, const TUserDirectory& users);

// Reads a file into the caller's record and into the directory. Only a complete
// stream with a good check changes them, both together; otherwise AppError is
// thrown and both stay as they were, byte for byte. Anything that is not a
// regular file (a named pipe, a folder, a device) is refused before it is
// opened.
void LoadSettingsFile(const QString& path, TConfigRecord& config, TUserDirectory& users);

// The same two steps on bytes in memory.
QByteArray CompressSettings(const TConfigRecord& config, const TUserDirectory& users);
void DecompressSettings(const QByteArray& fileBytes, TConfigRecord& config, TUserDirectory& users);
