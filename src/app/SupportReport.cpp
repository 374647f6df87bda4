/*
 * Gathers a support report into five zip members: the compressed settings file, the exchange
 * trace, the information list, the versions text and the port list, texts as UTF-8. An empty trace
 * or port list is replaced by a Polish sentence saying so. The archive is then written in one
 * step.
 */
#include "SupportReport.h"

#include "SafeFile.h"
#include "SettingsFile.h"

#include <QSysInfo>

namespace {

// Ends every line, the last one too, with a newline; an empty list gives an empty array rather
// than a lone newline.
QByteArray Lines(const QStringList& lines)
{
    return lines.isEmpty() ? QByteArray() : (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
}

}  // namespace

QString VersionsText()
{
    const QStringList lines{
        QStringLiteral("Varnel %1").arg(QStringLiteral(VARNEL_VERSION)),
        QStringLiteral("Qt %1 (zbudowany z Qt %2)").arg(QString::fromLatin1(qVersion()), QStringLiteral(QT_VERSION_STR)),
        QStringLiteral("System: %1").arg(QSysInfo::prettyProductName()),
        QStringLiteral("Jądro: %1 %2").arg(QSysInfo::kernelType(), QSysInfo::kernelVersion()),
        QStringLiteral("Procesor: %1 (program dla %2)").arg(QSysInfo::currentCpuArchitecture(), QSysInfo::buildAbi()),
    };
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QList<ZipMember> SupportReportMembers(const SupportReport& report)
{
    const QString trace = report.trace.isEmpty()
                              ? QStringLiteral("Od uruchomienia programu nie było wymiany z modułem.\n")
                              : report.trace;
    const QByteArray ports = report.ports.isEmpty() ? QByteArrayLiteral("System nie zna żadnego portu szeregowego.\n")
                                                    : Lines(report.ports);
    return {
        {SupportReportFiles::Settings, CompressSettings(report.config, report.users)},
        {SupportReportFiles::Trace, trace.toUtf8()},
        {SupportReportFiles::Info, Lines(report.infoLines)},
        {SupportReportFiles::Versions, VersionsText().toUtf8()},
        {SupportReportFiles::Ports, ports},
    };
}

void WriteSupportReport(const QString& path, const SupportReport& report)
{
    // The archive is built whole in memory first, so a zip failure throws before the file is
    // touched.
    WriteFileSafely(path, BuildZipArchive(SupportReportMembers(report)));
}

QString SupportReportFileName(const QDateTime& when)
{
    // Digits only, from year to second, so names sort by time and hold no colons.
    return QStringLiteral("varnel-raport-%1.zip").arg(when.toString(QStringLiteral("yyyyMMdd-HHmmss")));
}
