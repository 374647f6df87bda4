#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// One file in a zip archive: its name inside the archive and its bytes.
struct ZipMember {
    QString name;
    QByteArray bytes;
};

// The members packed into a zip archive in memory, compressed as libzip does
// by default (deflated where that makes them smaller).
// Failures throw AppError.
QByteArray BuildZipArchive(const QList<ZipMember>& members);
