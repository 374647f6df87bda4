#pragma once

#include <QList>
#include <QString>

// Advice for a serial port that failed: a line in Polish that tells the user
// what to do, shown under the error's own text. Empty when the cause is not
// one of those known here.

// A program that holds a device open.
struct DeviceHolder {
    qint64 pid = 0;
    QString program;  // its command name, as the system keeps it
};

// The programs that hold the port's device open, found through the open file
// descriptors of the processes the user may look at (procRoot is the system's
// /proc unless a test gives another). This program itself is left out.
QList<DeviceHolder> ProgramsHoldingPort(const QString& port, const QString& procRoot = QStringLiteral("/proc"));

// The advice when no port was named: choose one, and where adapters show up.
QString NoPortAdvice();

// The system error number carried by a serial error text, "... (win error
// code: N)"; -1 when the text carries none.
int SerialErrorNumber(const QString& errorText);

// The advice for a serial error text about the port: no port chosen (an empty
// name), no permission, a port in use by another program (named when the
// system can tell) or a missing port. The holders are looked up only for a
// busy port. Every face that reports a port's error adds it under the error.
QString SerialErrorAdvice(const QString& errorText, const QString& port);

// The same with the holders given, for callers that already know them.
QString SerialErrorAdvice(const QString& errorText, const QString& port, const QList<DeviceHolder>& holders);
