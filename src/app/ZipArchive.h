#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// One file in a zip archive: its name inside the archive and its bytes.
struct ZipMember {
    QString name;
    QByteArray bytes;
};

// The members packed into a zip archive in memory (deflated, dated now).
// Failures throw AppError.
QByteArray BuildZipArchive(const QList<ZipMember>& members);
