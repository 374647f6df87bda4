#include "SettingsFile.h"

#include "AppError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <zlib.h>

#include <cstring>
#include <vector>

namespace {

// A settings file is a few kilobytes; nothing larger is read or inflated.
constexpr qint64 MaxFileBytes = 16 * 1024 * 1024;
constexpr std::size_t MaxStreamBytes = 64 * 1024 * 1024;

QString NativePath(const QString& path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

// zlib reports a damaged stream in one word, as the file's users know it.
[[noreturn]] void ThrowStreamError()
{
    throw AppError(QStringLiteral("Error"));
}

}  // namespace

QByteArray CompressSettings(const TConfigRecord& config, const TUserDirectory& users)
{
    unsigned char plain[SettingsStreamSize];
    std::memcpy(plain, RecordBytes(config), ConfigRecordSize);
    std::memcpy(plain + ConfigRecordSize, DirectoryBytes(users), UserDirectorySize);

    z_stream zs{};
    if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        ThrowStreamError();
    QByteArray out(static_cast<qsizetype>(deflateBound(&zs, SettingsStreamSize)), '\0');
    zs.next_in = plain;
    zs.avail_in = SettingsStreamSize;
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    const int rc = deflate(&zs, Z_FINISH);
    const auto written = static_cast<qsizetype>(zs.total_out);
    deflateEnd(&zs);
    if (rc != Z_STREAM_END)
        ThrowStreamError();
    out.truncate(written);
    return out;
}

void DecompressSettings(const QByteArray& fileBytes, TConfigRecord& config, TUserDirectory& users)
{
    unsigned char plain[SettingsStreamSize];
    std::size_t gathered = 0;
    std::size_t total = 0;

    z_stream zs{};
    if (inflateInit2(&zs, 15) != Z_OK)
        ThrowStreamError();
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(fileBytes.constData()));
    zs.avail_in = static_cast<uInt>(fileBytes.size());

    // Inflate to the end of the stream so that its check is verified; bytes
    // after the first record and directory are counted and dropped.
    std::vector<unsigned char> spill(16384);
    int rc = Z_OK;
    while (rc == Z_OK) {
        if (gathered < SettingsStreamSize) {
            zs.next_out = plain + gathered;
            zs.avail_out = static_cast<uInt>(SettingsStreamSize - gathered);
        } else {
            zs.next_out = spill.data();
            zs.avail_out = static_cast<uInt>(spill.size());
        }
        const uInt before = zs.avail_out;
        rc = inflate(&zs, Z_NO_FLUSH);
        const std::size_t produced = before - zs.avail_out;
        if (gathered < SettingsStreamSize)
            gathered += produced;
        total += produced;
        if (total > MaxStreamBytes)
            rc = Z_DATA_ERROR;
        if (rc == Z_BUF_ERROR && zs.avail_in == 0)
            break;  // the input ended inside the stream
    }
    inflateEnd(&zs);

    if (rc == Z_STREAM_END) {
        if (gathered < SettingsStreamSize)
            throw AppError(QStringLiteral("Plik zawiera za mało danych: %1 z %2 bajtów ustawień.")
                               .arg(gathered)
                               .arg(SettingsStreamSize));
    } else if (rc == Z_BUF_ERROR || rc == Z_OK) {
        throw AppError(QStringLiteral("Plik ustawień jest niekompletny: jego zapis urywa się przed końcem."));
    } else {
        ThrowStreamError();
    }

    std::memcpy(RecordBytes(config), plain, ConfigRecordSize);
    std::memcpy(DirectoryBytes(users), plain + ConfigRecordSize, UserDirectorySize);
}

bool SaveSettingsFile(TConfigRecord config, const QString& path, const TUserDirectory& users)
{
    const QByteArray stream = CompressSettings(config, users);

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw AppError(QStringLiteral("Cannot create file \"%1\". %2").arg(NativePath(path), file.errorString()));
    // A short write is not always reported as an error (a size limit cuts the
    // file silently), so the written size is checked before the file replaces
    // the old one.
    const bool written = file.write(stream) == stream.size() && file.flush() && file.size() == stream.size();
    if (!written || !file.commit()) {
        QString reason = file.errorString();
        if (file.error() == QFileDevice::NoError)
            reason = QStringLiteral("Only part of the file could be written");
        file.cancelWriting();
        throw AppError(QStringLiteral("Cannot write file \"%1\". %2").arg(NativePath(path), reason));
    }
    return true;
}

void LoadSettingsFile(const QString& path, TConfigRecord& config, TUserDirectory& users)
{
    // A pipe or a device would block the reading or never end; a folder keeps
    // the platform's own message.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile() && !info.isDir())
        throw AppError(QStringLiteral("\"%1\" nie jest zwykłym plikiem.").arg(NativePath(path)));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("Cannot open file \"%1\". %2").arg(NativePath(path), file.errorString()));
    const QByteArray bytes = file.read(MaxFileBytes);
    if (file.error() != QFileDevice::NoError)
        throw AppError(QStringLiteral("Cannot read file \"%1\". %2").arg(NativePath(path), file.errorString()));
    DecompressSettings(bytes, config, users);
}
