#pragma once

#include "ConfigRecord.h"
#include "ZipArchive.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// A report for technical support: one zip file with everything that helps to
// see what happened at an installer's machine.
struct SupportReport {
    TConfigRecord config{};  // the settings as the window holds them
    TUserDirectory users{};
    QString trace;          // what went over the line in the last exchanges
    QStringList infoLines;  // the information list
    QStringList ports;      // the ports with what the system knows of them
};

// The names of the report's files.
namespace SupportReportFiles {
inline const QString Settings = QStringLiteral("ustawienia.orv");
inline const QString Trace = QStringLiteral("przebieg_lacza.txt");
inline const QString Info = QStringLiteral("informacje.txt");
inline const QString Versions = QStringLiteral("wersje.txt");
inline const QString Ports = QStringLiteral("porty.txt");
}  // namespace SupportReportFiles

// The program's, Qt's and the system's versions, one a line.
QString VersionsText();

// The report's files: the settings file, the trace, the information list,
// the versions and the ports, texts in UTF-8.
QList<ZipMember> SupportReportMembers(const SupportReport& report);

// Writes the report as a zip file. The file appears only when it is whole: it
// is written beside its place under another name and renamed at the end, so a
// failure leaves nothing behind and an existing file as it was. Failures throw
// AppError.
void WriteSupportReport(const QString& path, const SupportReport& report);

// The name proposed for a report made at the time.
QString SupportReportFileName(const QDateTime& when);
