#pragma once

#include "ZipWriterPlugin.h"

#include <QByteArray>
#include <QList>

// The members packed into a zip archive in memory, compressed as libzip does
// by default (deflated where that makes them smaller), by the zip plug-in,
// which is loaded the first time. Failures, a plug-in that cannot be loaded
// too, throw AppError.
QByteArray BuildZipArchive(const QList<ZipMember>& members);
