/*
 * Packs zip members in memory through the zip plug-in, turning a missing plug-in or a build error
 * into AppError.
 */
#include "ZipArchive.h"

#include "AppError.h"
#include "ProgramPlugins.h"

QByteArray BuildZipArchive(const QList<ZipMember>& members)
{
    QString problem;
    auto* zip = LoadPluginAs<ZipWriterPlugin>(ZipWriterPluginName, &problem);
    if (!zip)
        throw AppError(QStringLiteral("Nie można wczytać części programu, która tworzy archiwa zip"),
                       problem + QStringLiteral("\nZainstaluj program ponownie."));
    QString error;
    QByteArray archive = zip->buildArchive(members, &error);
    // Failure is judged by the error text, not by the archive being empty.
    if (!error.isEmpty())
        throw AppError(error);
    return archive;
}
