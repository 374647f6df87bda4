// The file of unsaved settings: read back as written, refused whole when
// damaged, and shared by running programs without one taking another's.
#include "AppError.h"
#include "SettingsFile.h"
#include "UnsavedSettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// One unsaved-settings value shared by every test: the start-up pair, a time with milliseconds and
// a path, plus two changed bytes.
UnsavedSettings Sample()
{
    // The path holds a newline, so the encoding must keep a line break inside a value from
    // splitting the value.
    UnsavedSettings unsaved{SettingsPair::StartUp(), QDateTime(QDate(2026, 12, 13), QTime(14, 5, 7, 250), Qt::UTC),
                            QStringLiteral("/home/jan/obiekt\nnr 2/ustawienia.orv")};
    // The two bytes move away from their start-up values. A round trip that dropped or reset the
    // settings would then fail.
    RecordBytes(unsaved.settings.config)[17] = 0xA5;
    DirectoryBytes(unsaved.settings.users)[1127] = 0x5A;
    return unsaved;
}

void Put(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // On failure QVERIFY returns from this helper only, so the write is skipped and the calling
    // test carries on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

}  // namespace

class TestUnsavedSettingsFile : public QObject {
    Q_OBJECT

private slots:
    void readBackAsWritten()
    {
        const UnsavedSettings written = Sample();
        const UnsavedSettings read = DecodeUnsavedSettings(EncodeUnsavedSettings(written));
        QCOMPARE(read.time, written.time);
        QCOMPARE(read.filePath, written.filePath);
        // Both records are compared through their compressed form rather than field by field.
        QCOMPARE(CompressSettings(read.settings.config, read.settings.users),
                 CompressSettings(written.settings.config, written.settings.users));
    }

    void damagedIsRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray whole = EncodeUnsavedSettings(Sample());
        const SettingsPair pair = Sample().settings;
        QTest::newRow("empty") << QByteArray();
        // Every row must be refused whole: an empty input, two prefixes, a plain settings file, an
        // unreadable time and one flipped bit.
        QTest::newRow("cut in the lines") << whole.first(25);
        QTest::newRow("cut in the stream") << whole.first(whole.size() - 10);
        QTest::newRow("a settings file") << CompressSettings(pair.config, pair.users);
        // The replacement only bites if EncodeUnsavedSettings writes the time in exactly this ISO
        // form, with milliseconds and a Z.
        QTest::newRow("no time") << QByteArray(whole).replace("2026-12-13T14:05:07.250Z", "wczoraj");
        QByteArray flipped = whole;
        // XOR with 0x40 flips one bit three bytes from the end, inside the stream, so a check over
        // the stream has to catch it.
        flipped[flipped.size() - 3] = char(flipped[flipped.size() - 3] ^ 0x40);
        QTest::newRow("a byte of the stream") << flipped;
    }
    void damagedIsRefused()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY_THROWS_EXCEPTION(AppError, DecodeUnsavedSettings(bytes));
    }

    // Two stores in one process stand for two running programs: a lock held
    // by a running process is not taken over.
    void runningProgramsKeepTheirOwn()
    {
        QTemporaryDir folder;
        // Held by unique_ptr so that its end can be placed exactly, standing for the first program
        // quitting.
        auto first = std::make_unique<UnsavedSettingsStore>(folder.path());
        first->write(Sample());
        UnsavedSettingsStore second(folder.path());
        // Each store has its own file in the shared folder.
        QVERIFY(second.path() != first->path());
        // While the first store lives, its file is held and is not offered to the second.
        QCOMPARE(second.takeLeftOver(), QString());

        // The first ends with its settings not saved: the second finds them,
        // and a third does not while the second offers them.
        const QString left = first->path();
        // Destroying the first store leaves its file on disk but no longer held, so the second can
        // now take it.
        first.reset();
        QCOMPARE(second.takeLeftOver(), left);
        UnsavedSettingsStore third(folder.path());
        // The second store now holds the left-over file, so the third gets nothing.
        QCOMPARE(third.takeLeftOver(), QString());
        // dropLeftOver deletes the file, so afterwards no store finds it.
        second.dropLeftOver();
        QVERIFY(!QFile::exists(left));
        QCOMPARE(third.takeLeftOver(), QString());
    }

    void newestIsOfferedFirst()
    {
        QTemporaryDir folder;
        // Both files are written straight into the folder, outside any store, so no running store
        // holds either of them.
        const QString older = folder.filePath(QStringLiteral("niezapisane-1-1.orv"));
        const QString newer = folder.filePath(QStringLiteral("niezapisane-2-2.orv"));
        Put(older, EncodeUnsavedSettings(Sample()));
        Put(newer, EncodeUnsavedSettings(Sample()));
        QFile aged(older);
        QVERIFY(aged.open(QIODevice::ReadWrite));
        // Only the modification time tells the two apart: the older file's time is set a minute
        // back.
        QVERIFY(aged.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
        aged.close();
        UnsavedSettingsStore store(folder.path());
        QCOMPARE(store.takeLeftOver(), newer);
        // setLeftOverAside moves the offered file to the returned path. The newer name is then
        // gone, and the next offer is the older file.
        const QString aside = store.setLeftOverAside();
        QVERIFY(QFile::exists(aside));
        QVERIFY(!QFile::exists(newer));
        QCOMPARE(store.takeLeftOver(), older);
    }
};

// GUILESS gives a QCoreApplication without widgets, which is all the store and codec need.
QTEST_GUILESS_MAIN(TestUnsavedSettingsFile)
#include "tst_unsaved_settings_file.moc"
