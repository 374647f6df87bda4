#pragma once

// Lists a zip file with libzip, for the tests of the support report.

#include <QByteArray>
#include <QList>
#include <QString>

#include <zip.h>

struct ZipEntry {
    QString name;
    QByteArray bytes;
};

// The entries of the archive in its order; empty with error set when libzip
// refuses it.
inline QList<ZipEntry> ListZip(const QString& path, QString* error)
{
    QList<ZipEntry> entries;
    int code = 0;
    zip_t* archive = zip_open(path.toLocal8Bit().constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!archive) {
        *error = QStringLiteral("zip_open: %1").arg(code);
        return entries;
    }
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t info;
        zip_stat_init(&info);
        zip_file_t* file = nullptr;
        if (zip_stat_index(archive, zip_uint64_t(i), 0, &info) < 0
            || !(file = zip_fopen_index(archive, zip_uint64_t(i), 0))) {
            *error = QString::fromLocal8Bit(zip_strerror(archive));
            zip_discard(archive);
            return {};
        }
        ZipEntry entry;
        entry.name = QString::fromUtf8(info.name);
        entry.bytes.resize(qsizetype(info.size));
        const zip_int64_t read = zip_fread(file, entry.bytes.data(), info.size);
        zip_fclose(file);
        if (read != zip_int64_t(info.size)) {
            *error = QStringLiteral("short read of %1").arg(entry.name);
            zip_discard(archive);
            return {};
        }
        entries << entry;
    }
    zip_discard(archive);
    return entries;
}
