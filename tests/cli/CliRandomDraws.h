#pragma once

// The draws of the command line's random search (tst_cli_random): one command
// line of varnel-cli with the files it is given, made in a folder of its own,
// and what the program must then do. Files are read and made with the
// program's own library.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// Beyond this a run counts as hung (a sheet starts a second process).
constexpr int HungAfterMs = 20000;

// One run of the program as a process.
struct Run {
    bool ended = false;    // by itself, within HungAfterMs
    bool crashed = false;  // by a signal
    int status = -1;
    QByteArray out;
    QByteArray err;
    qint64 ms = 0;
};

// The program in `folder` as its working folder, `input` on its standard input.
Run RunIn(const QString& folder, const QStringList& arguments, const QByteArray& input);

// One command line, what it is given and what it must do.
struct Draw {
    QString command;
    QStringList arguments;  // after the program's name
    QByteArray input;       // standard input
    QStringList files;      // how each file of the folder was made
    // Why the program must refuse the line (status 2), empty when it must not.
    QString refusal;
    // The names as given of which the message must name one (empty: any message).
    QStringList named;
    bool onPort = false;  // a module command: status 3 unless refused
    QString port;
    int done = 0;     // the status of a success (diff: 1 when the files differ)
    QByteArray json;  // what import is given
    // A module command may also refuse its file (status 2) when the message names it.
    QStringList mayRefuse;
    // The file a success writes, relative to the folder; empty for none.
    QString output;
    // What a success must have done; an empty answer when it did.
    std::function<QString(const Run&)> sound;
    bool repeatable = true;  // the same run again gives the same bytes
    bool help = false;       // -h or --help before any "--": the command's help, status 0

    void refuse(const QString& why, const QStringList& names = {})
    {
        if (refusal.isEmpty()) {
            refusal = why;
            named = names;
        } else if (!names.isEmpty() && !named.isEmpty()) {
            named += names;  // the program may name any file it found at fault
        } else {
            named.clear();  // an argument's fault may be told first
        }
    }
};

// Draw `n` of a seed, its files made in `folder`; the checks of a success may
// use `scratch`. `hugeStream` is a zlib stream of 65 MiB, made once.
Draw MakeDraw(quint32 seed, quint32 n, const QString& folder, const QString& scratch, const QByteArray& hugeStream);

// An argument as a shell takes it.
QString Quoted(const QString& argument);
