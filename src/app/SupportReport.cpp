#include "SupportReport.h"

#include "AppError.h"
#include "SettingsFile.h"

#include <QDir>
#include <QSaveFile>
#include <QSysInfo>

namespace {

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
    const QByteArray archive = BuildZipArchive(SupportReportMembers(report));
    const QString shown = QDir::toNativeSeparators(path);

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw AppError(QStringLiteral("Cannot create file \"%1\". %2").arg(shown, file.errorString()));
    // A size limit can cut a write without an error, so the size is checked
    // before the file takes its place.
    const bool written = file.write(archive) == archive.size() && file.flush() && file.size() == archive.size();
    if (!written || !file.commit()) {
        QString reason = file.errorString();
        if (file.error() == QFileDevice::NoError)
            reason = QStringLiteral("Only part of the file could be written");
        file.cancelWriting();
        throw AppError(QStringLiteral("Cannot write file \"%1\". %2").arg(shown, reason));
    }
}

QString SupportReportFileName(const QDateTime& when)
{
    return QStringLiteral("varnel-raport-%1.zip").arg(when.toString(QStringLiteral("yyyyMMdd-HHmmss")));
}
