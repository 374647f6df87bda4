// The zip plug-in: the support report's archive, made with libzip.
#include "ZipWriterPlugin.h"

#include <QObject>

#include <zip.h>

#include <memory>

namespace {

// Ends the packing; caught at the plug-in's boundary.
struct ZipFailure {
    // The full text handed to the caller: what failed, a colon, and libzip's reason.
    QString message;
};

[[noreturn]] void Fail(const QString& what, zip_error_t* error)
{
    const QString reason = QString::fromLocal8Bit(zip_error_strerror(error));
    throw ZipFailure{QStringLiteral("%1: %2").arg(what, reason)};
}

// For codes read from an archive about to be discarded: a temporary error is built from the code,
// and its text is copied into a QString before zip_error_fini releases it.
[[noreturn]] void Fail(const QString& what, int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString reason = QString::fromLocal8Bit(zip_error_strerror(&error));
    zip_error_fini(&error);
    throw ZipFailure{QStringLiteral("%1: %2").arg(what, reason)};
}

// Lets a unique_ptr release a source with zip_source_free, which drops one reference rather than
// destroying a source still in use.
struct SourceFree {
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};
using Source = std::unique_ptr<zip_source_t, SourceFree>;

// The archive's bytes held by a buffer source after the archive was closed.
QByteArray SourceBytes(zip_source_t* source)
{
    // Opening the buffer source again reads the finished archive from its first byte.
    if (zip_source_open(source) < 0)
        Fail(QStringLiteral("Nie można odczytać archiwum zip"), zip_source_error(source));
    QByteArray bytes;
    char chunk[16384];
    zip_int64_t n = 0;
    // Reads 16 KiB at a time until zip_source_read returns 0 at the end or a negative value on
    // error.
    while ((n = zip_source_read(source, chunk, sizeof chunk)) > 0)
        bytes.append(chunk, qsizetype(n));
    // The outcome is recorded first so that the source is closed on both paths before any throw.
    const bool failed = n < 0;
    zip_source_close(source);
    if (failed)
        Fail(QStringLiteral("Nie można odczytać archiwum zip"), zip_source_error(source));
    return bytes;
}

QByteArray BuildArchive(const QList<ZipMember>& members)
{
    zip_error_t error;
    zip_error_init(&error);
    // An empty buffer source that grows as the archive is written into it.
    Source buffer(zip_source_buffer_create(nullptr, 0, 0, &error));
    if (!buffer)
        Fail(QStringLiteral("Nie można utworzyć archiwum zip"), &error);
    // The archive, once closed, leaves its bytes in the buffer kept here.
    zip_source_keep(buffer.get());
    // ZIP_TRUNCATE starts an empty archive. Because zip_source_keep added a reference, the buffer
    // outlives zip_close, which drops the archive's reference; the Source pointer drops the last
    // one on return or throw.
    zip_t* archive = zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error);
    if (!archive) {
        zip_source_free(buffer.get());  // the reference the archive did not take
        Fail(QStringLiteral("Nie można utworzyć archiwum zip"), &error);
    }

    for (const ZipMember& member : members) {
        // The data stay in members until the archive is closed below.
        zip_source_t* data = zip_source_buffer(archive, member.bytes.constData(), zip_uint64_t(member.bytes.size()), 0);
        const QByteArray name = member.name.toUtf8();
        // Two members with the same name do not fail: ZIP_FL_OVERWRITE lets the later one replace
        // the earlier. The name is flagged as UTF-8 to match toUtf8.
        if (!data || zip_file_add(archive, name.constData(), data, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
            // A source that zip_file_add did not take is still owned here.
            if (data)
                zip_source_free(data);
            // The code is copied before zip_discard frees the archive together with its error.
            const int code = zip_error_code_zip(zip_get_error(archive));
            zip_discard(archive);
            Fail(QStringLiteral("Nie można dodać pliku %1 do archiwum zip").arg(member.name), code);
        }
    }
    // zip_close compresses and writes every member into the buffer; on failure the archive is
    // still open and must be discarded.
    if (zip_close(archive) < 0) {
        const int code = zip_error_code_zip(zip_get_error(archive));
        zip_discard(archive);
        Fail(QStringLiteral("Nie można zamknąć archiwum zip"), code);
    }
    return SourceBytes(buffer.get());
}

}  // namespace

class ZipWriterModule : public QObject, public ZipWriterPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ZipWriterPlugin_iid)
    Q_INTERFACES(ZipWriterPlugin)

public:
    // Any failure gives an empty array; the message is stored only when the caller passed
    // somewhere to put it.
    QByteArray buildArchive(const QList<ZipMember>& members, QString* error) override
    {
        // Nothing thrown leaves the plug-in.
        try {
            return BuildArchive(members);
        } catch (const ZipFailure& failure) {
            if (error)
                *error = failure.message;
        } catch (const std::exception& failure) {
            if (error)
                *error = QStringLiteral("Nie można utworzyć archiwum zip: %1").arg(QString::fromLocal8Bit(failure.what()));
        }
        return {};
    }
};

#include "ZipWriterModule.moc"
