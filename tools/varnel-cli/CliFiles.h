#pragma once

#include "SettingsPair.h"

#include <QByteArray>
#include <QString>

// Reading and writing the files of a command, and its output. Every failure
// throws CliError with the file's name.

// A settings file (.orv); a refused one is explained in the words the window
// gives as its error box's second line.
SettingsPair ReadSettings(const QString& path);

// A settings file written as the window saves it: all or nothing. A named
// pipe or a device of that name is refused, not replaced.
void WriteSettings(const SettingsPair& pair, const QString& path);

// A settings file after -o: to standard output for "-", else as WriteSettings.
void WriteSettingsOutput(const SettingsPair& pair, const QString& output);

// Throws as WriteSettings or WriteOutput would when they could not create the
// file (no such folder, a folder of that name, a pipe or a device, a name too
// long, no right to write there), before anything is done whose result would
// then be lost.
// Creates nothing.
void CheckOutputCanBeCreated(const QString& path);

// Throws when the output is the very file the command reads (under this name
// or another): the result, of another kind than what was read, would take its
// place. Standard input and output are never the same file.
void RefuseOutputOverInput(const QString& output, const QString& input);

// A whole file of any kind, at most `limit` bytes; "-" is standard input.
QByteArray ReadWholeFile(const QString& path, qint64 limit);

// How an error names what ReadWholeFile read: StandardInputName for "-". A
// command that takes "-" as a file's name elsewhere names the file "-".
QString ReadFileName(const QString& path);

// Bytes written to a file, which is replaced only once they are all written,
// or to standard output when the path is empty or "-". A named pipe or a
// device of that name is refused, as in WriteSettings.
void WriteOutput(const QString& path, const QByteArray& bytes);

// UTF-8 to standard output / standard error.
void PrintOut(const QByteArray& bytes);
void PrintOut(const QString& text);
void PrintError(const QString& text);
