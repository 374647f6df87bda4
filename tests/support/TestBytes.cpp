/*
 * Builds the byte strings the tests compare. It takes slices of a settings record's raw bytes and
 * encodes a record into a module image. It makes the settings file stream both before and after
 * zlib compression, and reads or writes whole files through QFile. SimPinImageAddress finds the
 * image offset of the PIN's first character by encoding two records that differ only there.
 */
#include "TestBytes.h"

#include "ImageCodec.h"
#include "TextCodec.h"

#include <QFile>

#include <zlib.h>

QByteArray RecordSlice(const TConfigRecord& config, int from, int count)
{
    return BytesOf(config).mid(from, count);
}

QByteArray ImageBytes(const TModuleImage& image, int from, int count)
{
    // No bounds check: from + count must stay within the image's ModuleImageSize bytes.
    return QByteArray(reinterpret_cast<const char*>(image.data()) + from, count);
}

QByteArray EncodedImageBytes(const TConfigRecord& config)
{
    TModuleImage image;
    EncodeImage(config, image);
    return ImageBytes(image);
}

int SimPinImageAddress()
{
    TConfigRecord a{};
    SetConfigDefaults(a);
    TConfigRecord b = a;
    TextToCounted(QStringLiteral("1"), a.SimPin);
    TextToCounted(QStringLiteral("2"), b.SimPin);
    // Both images are ModuleImageSize bytes long, so indexing y by x's offsets stays in range.
    const QByteArray x = EncodedImageBytes(a);
    const QByteArray y = EncodedImageBytes(b);
    for (int i = 0; i < x.size(); ++i)
        if (x[i] != y[i])
            return i;
    // Only reached when the two encodings come out identical.
    return -1;
}

QByteArray SettingsStream(const TConfigRecord& config, const TUserDirectory& users)
{
    return BytesOf(config) + BytesOf(users);
}

QByteArray Deflate(const QByteArray& plain)
{
    z_stream zs{};
    // Window bits 15 select the zlib format with its header and checksum, rather than raw deflate
    // or gzip.
    deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives the worst-case output size, so the single Z_FINISH call below can finish
    // the stream into this buffer.
    QByteArray out(qsizetype(deflateBound(&zs, uLong(plain.size()))), '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.constData()));
    zs.avail_in = uInt(plain.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = uInt(out.size());
    deflate(&zs, Z_FINISH);
    // Cuts the buffer to the bytes deflate actually produced.
    out.truncate(qsizetype(zs.total_out));
    deflateEnd(&zs);
    return out;
}

QByteArray ReadWholeFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteWholeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}
