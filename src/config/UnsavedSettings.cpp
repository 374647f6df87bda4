#include "UnsavedSettings.h"

#include "AppError.h"
#include "SafeFile.h"
#include "SettingsFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

#include <atomic>

namespace {

// The first line of the file; then the time, the file's path (percent-encoded,
// one line whatever it holds), and the stream of a settings file.
const QByteArray Mark = QByteArrayLiteral("varnel-niezapisane 1");
const QString Prefix = QStringLiteral("niezapisane-");
const QString Suffix = QStringLiteral(".orv");
const QString AsideSuffix = QStringLiteral(".uszkodzony");

QString LockPath(const QString& path)
{
    return path + QStringLiteral(".lock");
}

// A lock that a program which ended without letting it go does not keep: it
// is taken over once that program no longer runs, however long it has held it.
std::unique_ptr<QLockFile> TryLock(const QString& path)
{
    auto lock = std::make_unique<QLockFile>(LockPath(path));
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return nullptr;
    return lock;
}

AppError Damaged()
{
    return AppError(QStringLiteral("To nie jest plik niezapisanych ustawień albo jest uszkodzony"));
}

}  // namespace

QByteArray EncodeUnsavedSettings(const UnsavedSettings& unsaved)
{
    QByteArray bytes = Mark + '\n';
    bytes += unsaved.time.toUTC().toString(Qt::ISODateWithMs).toLatin1() + '\n';
    bytes += unsaved.filePath.toUtf8().toPercentEncoding() + '\n';
    bytes += CompressSettings(unsaved.settings.config, unsaved.settings.users);
    return bytes;
}

UnsavedSettings DecodeUnsavedSettings(const QByteArray& bytes)
{
    const qsizetype first = bytes.indexOf('\n');
    const qsizetype second = first < 0 ? -1 : bytes.indexOf('\n', first + 1);
    const qsizetype third = second < 0 ? -1 : bytes.indexOf('\n', second + 1);
    if (third < 0 || bytes.first(first) != Mark)
        throw Damaged();
    UnsavedSettings unsaved;
    unsaved.time = QDateTime::fromString(QString::fromLatin1(bytes.mid(first + 1, second - first - 1)), Qt::ISODateWithMs);
    if (!unsaved.time.isValid())
        throw Damaged();
    unsaved.filePath = QString::fromUtf8(QByteArray::fromPercentEncoding(bytes.mid(second + 1, third - second - 1)));
    SettingsPair settings;
    try {
        DecompressSettings(bytes.mid(third + 1), settings.config, settings.users);
    } catch (const AppError&) {
        throw Damaged();
    }
    unsaved.settings = settings;
    return unsaved;
}

QString DefaultUnsavedFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/niezapisane");
}

UnsavedSettingsStore::UnsavedSettingsStore(QString folder) : m_folder(std::move(folder))
{
    QDir().mkpath(m_folder);
    // Two stores made in the same millisecond by one process get names of their own.
    static std::atomic<int> made{0};
    const QString name = QStringLiteral("%1-%2").arg(QCoreApplication::applicationPid()).arg(QDateTime::currentMSecsSinceEpoch());
    const int serial = made++;
    m_path = QDir(m_folder).filePath(Prefix + name + (serial ? QStringLiteral("-%1").arg(serial) : QString()) + Suffix);
    m_lock = TryLock(m_path);
}

UnsavedSettingsStore::~UnsavedSettingsStore() = default;

void UnsavedSettingsStore::write(const UnsavedSettings& unsaved)
{
    QDir().mkpath(m_folder);
    WriteFileSafely(m_path, EncodeUnsavedSettings(unsaved));
}

void UnsavedSettingsStore::clear()
{
    QFile::remove(m_path);
}

QString UnsavedSettingsStore::takeLeftOver()
{
    const QFileInfoList files =
        QDir(m_folder).entryInfoList({Prefix + QStringLiteral("*") + Suffix}, QDir::Files, QDir::Time);
    for (const QFileInfo& file : files) {
        const QString path = file.absoluteFilePath();
        if (path == QFileInfo(m_path).absoluteFilePath() || path == m_leftOver)
            continue;
        if (auto lock = TryLock(path)) {
            // Gone while the lock was taken: another program took it and let it go.
            if (!QFileInfo::exists(path))
                continue;
            dropLeftOverLock();
            m_leftOver = path;
            m_leftOverLock = std::move(lock);
            return path;
        }
    }
    return {};
}

void UnsavedSettingsStore::dropLeftOver()
{
    if (!m_leftOver.isEmpty())
        QFile::remove(m_leftOver);
    dropLeftOverLock();
}

QString UnsavedSettingsStore::setLeftOverAside()
{
    QString aside = m_leftOver + AsideSuffix;
    for (int serial = 2; QFileInfo::exists(aside); ++serial)
        aside = m_leftOver + QStringLiteral(".%1").arg(serial) + AsideSuffix;
    QFile::rename(m_leftOver, aside);
    dropLeftOverLock();
    return aside;
}

void UnsavedSettingsStore::dropLeftOverLock()
{
    m_leftOverLock.reset();
    m_leftOver.clear();
}
