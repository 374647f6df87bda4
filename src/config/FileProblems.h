#pragma once

#include <QString>

// Why a file could not be read or written, said plainly for the one who chose
// it: the second line of the window's error box and the message of the
// command line. Every face takes the words from here.
enum class FileProblem {
    Missing,            // no file of that name
    NoPermission,       // the file may not be read
    Folder,             // a folder, not a file
    NotRegular,         // a named pipe, a socket or a device
    ReadFailed,         // the system could not read it
    Empty,              // a file of no bytes
    Foreign,            // does not begin as a settings file
    Damaged,            // a settings file whose compressed data are broken
    TooLarge,           // unpacks to more than a settings file could hold
    NoFolder,           // saving: the folder does not exist
    NameTooLong,        // saving: a longer name than the file system takes
    NoWritePermission,  // saving: the file or its folder may not be written
    WriteFailed,        // saving: the system could not write it all
};

QString FileProblemText(FileProblem problem);

// Why a file that could not be opened for reading was refused, from what the
// system knows of the path.
FileProblem ReadProblem(const QString& path);

// Why a file could not be created or written.
FileProblem WriteProblem(const QString& path);
