#include "SettingsFile.h"

#include "AppError.h"
#include "FileProblems.h"
#include "SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <zlib.h>

#include <cstring>
#include <vector>

namespace {

// A settings file is a few kilobytes; nothing larger is read or inflated.
constexpr qint64 MaxFileBytes = 16 * 1024 * 1024;

QString NativePath(const QString& path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

// zlib reports a damaged stream in one word, as the file's users know it; the
// explanation says what is wrong with the file.
[[noreturn]] void ThrowStreamError(FileProblem problem = FileProblem::Damaged)
{
    throw AppError(QStringLiteral("Error"), FileProblemText(problem));
}

// A zlib stream begins with two bytes: the method deflate with a window of at
// most 32 KiB, a check that makes them a multiple of 31, and no preset
// dictionary (a settings file never has one).
bool BeginsAsZlibStream(const QByteArray& bytes)
{
    if (bytes.size() < 2)
        return bytes.isEmpty() || static_cast<unsigned char>(bytes[0]) == 0x78;
    const unsigned cmf = static_cast<unsigned char>(bytes[0]);
    const unsigned flg = static_cast<unsigned char>(bytes[1]);
    return (cmf & 0x0F) == Z_DEFLATED && (cmf >> 4) <= 7 && (cmf * 256 + flg) % 31 == 0 && !(flg & 0x20);
}

}  // namespace

QByteArray CompressSettings(const TConfigRecord& config, const TUserDirectory& users)
{
    unsigned char plain[SettingsStreamSize];
    std::memcpy(plain, RecordBytes(config), ConfigRecordSize);
    std::memcpy(plain + ConfigRecordSize, DirectoryBytes(users), UserDirectorySize);

    z_stream zs{};
    if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw AppError(QStringLiteral("Error"));
    QByteArray out(static_cast<qsizetype>(deflateBound(&zs, SettingsStreamSize)), '\0');
    zs.next_in = plain;
    zs.avail_in = SettingsStreamSize;
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    const int rc = deflate(&zs, Z_FINISH);
    const auto written = static_cast<qsizetype>(zs.total_out);
    deflateEnd(&zs);
    if (rc != Z_STREAM_END)
        throw AppError(QStringLiteral("Error"));
    out.truncate(written);
    return out;
}

void DecompressSettings(const QByteArray& fileBytes, TConfigRecord& config, TUserDirectory& users)
{
    unsigned char plain[SettingsStreamSize];
    std::size_t gathered = 0;
    std::size_t total = 0;

    if (!BeginsAsZlibStream(fileBytes))
        ThrowStreamError(FileProblem::Foreign);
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
        if (total > MaxInflatedSettingsBytes)
            break;
        if (rc == Z_BUF_ERROR && zs.avail_in == 0)
            break;  // the input ended inside the stream
    }
    inflateEnd(&zs);

    if (total > MaxInflatedSettingsBytes)
        ThrowStreamError(FileProblem::TooLarge);
    if (rc == Z_STREAM_END) {
        if (gathered < SettingsStreamSize)
            throw AppError(QStringLiteral("Plik zawiera za mało danych: %1 z %2 bajtów ustawień.")
                               .arg(gathered)
                               .arg(SettingsStreamSize));
    } else if (rc == Z_BUF_ERROR || rc == Z_OK) {
        throw AppError(QStringLiteral("Plik ustawień jest niekompletny: jego zapis urywa się przed końcem."),
                       fileBytes.isEmpty() ? FileProblemText(FileProblem::Empty) : QString());
    } else {
        ThrowStreamError(rc == Z_NEED_DICT ? FileProblem::Foreign : FileProblem::Damaged);
    }

    std::memcpy(RecordBytes(config), plain, ConfigRecordSize);
    std::memcpy(DirectoryBytes(users), plain + ConfigRecordSize, UserDirectorySize);
}

bool SaveSettingsFile(TConfigRecord config, const QString& path, const TUserDirectory& users)
{
    WriteFileSafely(path, CompressSettings(config, users));
    return true;
}

void LoadSettingsFile(const QString& path, TConfigRecord& config, TUserDirectory& users)
{
    // Opening a named pipe waits until something writes to it, and a folder or
    // a device holds no settings: only a regular file is read.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        throw AppError(QStringLiteral("Nie można odczytać ustawień z „%1”: to nie jest zwykły plik.").arg(NativePath(path)),
                       FileProblemText(ReadProblem(path)));

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("Cannot open file \"%1\". %2").arg(NativePath(path), file.errorString()),
                       FileProblemText(ReadProblem(path)));
    const QByteArray bytes = file.read(MaxFileBytes);
    if (file.error() != QFileDevice::NoError)
        throw AppError(QStringLiteral("Cannot read file \"%1\". %2").arg(NativePath(path), file.errorString()),
                       FileProblemText(FileProblem::ReadFailed));
    DecompressSettings(bytes, config, users);
}
