#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtPlugin>

// One file in a zip archive: its name inside the archive and its bytes.
struct ZipMember {
    QString name;
    QByteArray bytes;
};

// The zip plug-in (libzip): packs files into an archive in memory.
class ZipWriterPlugin {
public:
    virtual ~ZipWriterPlugin() = default;
    // The members packed, compressed as libzip does by default (deflated
    // where that makes them smaller). On failure an empty array, and the
    // error's message (what failed, in Polish, and libzip's reason).
    virtual QByteArray buildArchive(const QList<ZipMember>& members, QString* error) = 0;
};

#define ZipWriterPlugin_iid "org.varnel.ZipWriterPlugin/1"
Q_DECLARE_INTERFACE(ZipWriterPlugin, ZipWriterPlugin_iid)

// The plug-in's name (its file: varnel-zip.so, varnel-zip.dll).
inline const QString ZipWriterPluginName = QStringLiteral("varnel-zip");
