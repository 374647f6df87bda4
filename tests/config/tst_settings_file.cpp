/*
 * Tests reading and writing .orv settings files with SaveSettingsFile and LoadSettingsFile. A file
 * is the zlib-deflated SettingsStream of a config record and user directory. The tests round-trip
 * a sample with reserved bytes and stale slots and check the exact compressed bytes. They also
 * feed empty, foreign, damaged, truncated, oversized, missing, unreadable and non-regular files,
 * each of which must throw AppError with a given message and explanation and leave the caller's
 * record and directory as they were. A failed save must keep the earlier file. All files live in
 * one QTemporaryDir checked in initTestCase.
 */
#include "AppError.h"
#include "ConfigRecord.h"
#include "SettingsFile.h"
#include "TestBytes.h"
#include "TextCodec.h"

#include <QtTest>

#ifdef Q_OS_UNIX
#include "NamedPipe.h"
#endif

#include <zlib.h>

#include <csignal>
#include <memory>
#ifdef Q_OS_UNIX
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace {

// A record and directory with something in every kind of byte: reserved bytes,
// stale slots beyond a string's length, Polish letters.
void FillSample(TConfigRecord& c, TUserDirectory& users)
{
    // Zeroed first, so bytes the defaults do not set are known.
    c = {};
    SetConfigDefaults(c);
    c.Reserved13 = 0x13;
    c.Reserved40 = 0x40;
    std::memset(c.Reserved85, 0x85, 4);
    TextToCounted(QStringLiteral("Alarm w garażu, wejście 1"), c.InputSmsText[0][0]);
    // A shorter text over a longer one leaves the rest of the first as stale slots, which a round
    // trip must keep.
    TextToCounted(QStringLiteral("OK"), c.InputSmsText[0][0]);  // leaves stale slots
    TextToCounted(QStringLiteral("+48601000310"), c.SmsCentre);
    // This reaction has no editor, yet a save must still carry it.
    c.SpecialReactions[3][0] = 0x5A;  // source 4: no editor
    users = {};
    TextToCounted(QStringLiteral("Zenon Żółtowski"), users.Entry[0].Name);
    TextToCounted(QStringLiteral("pierwsza linia\r\ndruga"), users.Entry[3].Note);
    // A slot well past the empty name's length.
    users.Entry[2].Name.Slots[29] = 'z';
}

}  // namespace

class TestSettingsFile : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void roundTripKeepsEveryByte();
    void streamUsesTheFileFormat();
    void replacesExistingFile();
    void refusedFilesChangeNothing_data();
    void refusedFilesChangeNothing();
    void extraBytesAreIgnored_data();
    void extraBytesAreIgnored();
    void missingFileNamesIt();
    void onlyRegularFilesAreRead_data();
    void unreadableFileSaysSo();
    void onlyRegularFilesAreRead();
    void failedSaveKeepsExistingFile();
    void errorBoxText_data();
    void errorBoxText();
    void sampleFileHoldsItsSettings();

private:
    // Removed with its contents when the test object is destroyed.
    QTemporaryDir m_dir;
    QString path(const QString& name) const { return m_dir.filePath(name); }
};

void TestSettingsFile::initTestCase()
{
    // Every test writes under this directory, so an invalid one stops the run here.
    QVERIFY(m_dir.isValid());
}

void TestSettingsFile::roundTripKeepsEveryByte()
{
    TConfigRecord c;
    TUserDirectory u;
    FillSample(c, u);
    QVERIFY(SaveSettingsFile(c, path("a.orv"), u));

    TConfigRecord loaded{};
    TUserDirectory loadedUsers{};
    LoadSettingsFile(path("a.orv"), loaded, loadedUsers);
    // Comparing the streams compares every byte, reserved bytes and stale slots included.
    QCOMPARE(SettingsStream(loaded, loadedUsers), SettingsStream(c, u));
}

void TestSettingsFile::streamUsesTheFileFormat()
{
    TConfigRecord c;
    TUserDirectory u;
    FillSample(c, u);
    SaveSettingsFile(c, path("b.orv"), u);
    const QByteArray file = ReadWholeFile(path("b.orv"));
    // zlib header of a 15-bit window at the default level, and the same
    // stream another program writing these parameters would produce.
    QCOMPARE(file.left(2), QByteArray::fromHex("789c"));
    // Deflate comes from the test helpers; an equal file shows the save uses plain zlib at these
    // settings.
    QCOMPARE(file, Deflate(SettingsStream(c, u)));
}

void TestSettingsFile::replacesExistingFile()
{
    // The old 10000 bytes are longer than the new file, so the exact compare proves nothing of
    // them is left.
    QVERIFY(WriteWholeFile(path("c.orv"), QByteArray(10000, 'q')));
    TConfigRecord c;
    TUserDirectory u;
    FillSample(c, u);
    SaveSettingsFile(c, path("c.orv"), u);
    QCOMPARE(ReadWholeFile(path("c.orv")), Deflate(SettingsStream(c, u)));
}

void TestSettingsFile::refusedFilesChangeNothing_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("explanation");  // the error box's second line

    TConfigRecord c;
    TUserDirectory u;
    FillSample(c, u);
    // A valid file, damaged in different ways below.
    const QByteArray good = Deflate(SettingsStream(c, u));
    const QString damaged = QStringLiteral("Error");
    const QString cut = QStringLiteral("Plik ustawień jest niekompletny: jego zapis urywa się przed końcem.");
    const QString foreign = QStringLiteral("To nie jest plik ustawień: jego początek nie pasuje do pliku .orv.");
    const QString broken = QStringLiteral("Plik ustawień jest uszkodzony: jego spakowanej treści nie da się odczytać.");

    // An empty file counts as incomplete, with its own explanation.
    QTest::newRow("empty file") << QByteArray() << cut << QStringLiteral("Plik jest pusty.");
    QTest::newRow("not zlib") << QByteArray("plain text, not settings") << damaged << foreign;
    QTest::newRow("one byte, not zlib") << QByteArray("p") << damaged << foreign;
    QByteArray badHeader = good;
    // The zlib header's two bytes must form a multiple of 31, and flipping one bit breaks that.
    badHeader[1] = char(badHeader[1] ^ 0x01);
    QTest::newRow("bad header check") << badHeader << damaged << foreign;
    QByteArray badMethod = good;
    // 0x79 puts method 9 in the low nibble of the first byte instead of deflate's 8.
    badMethod[0] = 0x79;
    QTest::newRow("bad header method") << badMethod << damaged << foreign;
    // Cut files have no second line.
    QTest::newRow("cut in the record") << good.left(20) << cut << QString();
    QTest::newRow("cut in the directory") << good.left(good.size() - 40) << cut << QString();
    // The last four bytes of a zlib stream are its Adler-32 check, so this cuts the file just
    // before it.
    QTest::newRow("cut before the trailer") << good.left(good.size() - 4) << cut << QString();
    QByteArray badTrailer = good;
    // Changing the stored check makes the data fail verification.
    badTrailer[badTrailer.size() - 1] = char(badTrailer[badTrailer.size() - 1] ^ 0x55);
    QTest::newRow("wrong check") << badTrailer << damaged << broken;
    QByteArray badData = good;
    badData[good.size() / 2] = char(badData[good.size() / 2] ^ 0xFF);
    QTest::newRow("damaged data") << badData << damaged << broken;
    // The stream inflates cleanly but holds only 2000 bytes; the message gives both counts.
    QTest::newRow("short stream") << Deflate(SettingsStream(c, u).left(2000))
                                  << QStringLiteral("Plik zawiera za mało danych: 2000 z 2356 bajtów ustawień.") << QString();
    // Bytes after a short stream do not count towards the settings.
    QTest::newRow("short stream, bytes after it") << Deflate(QByteArray(100, 'a')) + QByteArray(5000, 'b')
                                                  << QStringLiteral("Plik zawiera za mało danych: 100 z 2356 bajtów ustawień.")
                                                  << QString();
    // 64 MiB of zeros compresses to a small file, so the limit applies to the inflated size.
    QTest::newRow("over the size limit")
        << Deflate(SettingsStream(c, u) + QByteArray(64 * 1024 * 1024, '\0')) << damaged
        << QStringLiteral("Plik jest za duży: po rozpakowaniu ma ponad 64 MiB, a plik ustawień ma 2356 bajtów.");
}

void TestSettingsFile::refusedFilesChangeNothing()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    QFETCH(QString, explanation);
    QVERIFY(WriteWholeFile(path("bad.orv"), content));

    TConfigRecord c;
    TUserDirectory u;
    FillSample(c, u);
    // Marks the caller's values, so that a partly applied load would show.
    c.ExitDelay = 77;
    const QByteArray before = SettingsStream(c, u);
    try {
        LoadSettingsFile(path("bad.orv"), c, u);
        // Reaching here means the load did not throw.
        QFAIL("the file was taken");
    } catch (const AppError& e) {
        QCOMPARE(e.message(), message);
        QCOMPARE(e.explanation(), explanation);
    }
    // A refused file leaves the record and directory exactly as they were.
    QCOMPARE(SettingsStream(c, u), before);
}

void TestSettingsFile::extraBytesAreIgnored_data()
{
    QTest::addColumn<QByteArray>("extraInStream");
    QTest::addColumn<QByteArray>("afterStream");
    QTest::newRow("longer stream") << QByteArray(5000, 'x') << QByteArray();
    QTest::newRow("bytes after the stream") << QByteArray() << QByteArray("trailing garbage");
    QTest::newRow("both") << QByteArray(3, 'y') << QByteArray(1, '\0');
}

void TestSettingsFile::extraBytesAreIgnored()
{
    QFETCH(QByteArray, extraInStream);
    QFETCH(QByteArray, afterStream);
    TConfigRecord c;
    TUserDirectory u;
    FillSample(c, u);
    // Extra bytes inside the stream past the settings, or after the zlib stream, are ignored.
    QVERIFY(WriteWholeFile(path("long.orv"), Deflate(SettingsStream(c, u) + extraInStream) + afterStream));
    TConfigRecord loaded{};
    TUserDirectory loadedUsers{};
    LoadSettingsFile(path("long.orv"), loaded, loadedUsers);
    QCOMPARE(SettingsStream(loaded, loadedUsers), SettingsStream(c, u));
}

void TestSettingsFile::missingFileNamesIt()
{
    TConfigRecord c{};
    TUserDirectory u{};
    const QString missing = path("nothing-here.orv");
    try {
        LoadSettingsFile(missing, c, u);
        QFAIL("no error");
    } catch (const AppError& e) {
#ifdef Q_OS_WIN
        // The system's own words follow the path.
        QVERIFY(e.message().startsWith(QStringLiteral("Cannot open file \"%1\". ").arg(QDir::toNativeSeparators(missing))));
#else
        // Elsewhere the message is exact, and ErrorBoxText adds a full stop to it.
        QCOMPARE(e.message(), QStringLiteral("Cannot open file \"%1\". No such file or directory").arg(missing));
        QCOMPARE(ErrorBoxText(e.message()), e.message() + ".");
#endif
        QCOMPARE(e.explanation(), QStringLiteral("Nie ma takiego pliku."));
    }
}

void TestSettingsFile::onlyRegularFilesAreRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("explanation");
    // Used only in the Unix rows, hence maybe_unused.
    [[maybe_unused]] const QString notRegular = QStringLiteral("To nie jest zwykły plik, tylko potok, gniazdo albo urządzenie.");
#ifdef Q_OS_UNIX
    QTest::newRow("named pipe") << QStringLiteral("pipe") << notRegular;
#endif
    QTest::newRow("folder") << QStringLiteral("folder") << QStringLiteral("To jest folder, a nie plik.");
#ifdef Q_OS_UNIX
    QTest::newRow("device") << QStringLiteral("device") << notRegular;
#endif
}

void TestSettingsFile::onlyRegularFilesAreRead()
{
    QFETCH(QString, kind);
    QFETCH(QString, explanation);
    QString target = path("not-a-file.orv");
#ifdef Q_OS_UNIX
    std::unique_ptr<NamedPipe> pipe;
    if (kind == "pipe") {
        // A named pipe at the target path; made() says whether it was created.
        pipe = std::make_unique<NamedPipe>(target);
        QVERIFY(pipe->made());
    }
#endif
    // A folder takes the target path, and a device case reads /dev/zero, which has no end.
    if (kind == "folder")
        QVERIFY(QDir(m_dir.path()).mkpath(target));
    else if (kind == "device")
        target = QStringLiteral("/dev/zero");

    TConfigRecord c;
    TUserDirectory u;
    FillSample(c, u);
    const QByteArray before = SettingsStream(c, u);
    try {
        LoadSettingsFile(target, c, u);
        QFAIL("the file was taken");
    } catch (const AppError& e) {
        QCOMPARE(e.message(), QStringLiteral("Nie można odczytać ustawień z „%1”: to nie jest zwykły plik.")
                                  .arg(QDir::toNativeSeparators(target)));
        QCOMPARE(e.explanation(), explanation);
    }
#ifdef Q_OS_UNIX
    if (pipe)
        QVERIFY2(!pipe->readerWasStuck(), "the reader waited for a writer on the pipe");
#endif
    QCOMPARE(SettingsStream(c, u), before);
}

void TestSettingsFile::unreadableFileSaysSo()
{
#ifdef Q_OS_UNIX
    // Root reads files whatever their permissions, so no error would come.
    if (geteuid() == 0)
        QSKIP("root may read any file");
#else
    QSKIP("a file without the right to read it is made with Unix permissions");
#endif
    const QString locked = path("locked.orv");
    TConfigRecord c{};
    TUserDirectory u{};
    // A zero record is saved only to create the file.
    SaveSettingsFile(c, locked, u);
    // Leaves only the owner's write right, so reading is refused.
    QVERIFY(QFile::setPermissions(locked, QFileDevice::WriteOwner));
    try {
        LoadSettingsFile(locked, c, u);
        QFAIL("no error");
    } catch (const AppError& e) {
        QVERIFY2(e.message().startsWith(QStringLiteral("Cannot open file \"%1\". ").arg(locked)), qPrintable(e.message()));
        QCOMPARE(e.explanation(), QStringLiteral("Brak uprawnień do odczytu tego pliku."));
    }
}

void TestSettingsFile::failedSaveKeepsExistingFile()
{
    TConfigRecord c;
    TUserDirectory u;
    FillSample(c, u);
    // The parent folder does not exist.
    const QString inMissingDir = path("no-such-folder/x.orv");
    try {
        SaveSettingsFile(c, inMissingDir, u);
        QFAIL("no error");
    } catch (const AppError& e) {
        QVERIFY2(e.message().startsWith(QStringLiteral("Cannot create file \"%1\". ").arg(QDir::toNativeSeparators(inMissingDir))),
                 qPrintable(e.message()));
        QCOMPARE(e.explanation(), QStringLiteral("Nie ma folderu, w którym miałby powstać plik."));
    }

    // A write that fails part-way (the file size limit stands in for a full
    // disk) leaves the file that was there before untouched.
#ifdef Q_OS_UNIX
    const QString kept = path("kept.orv");
    QVERIFY(WriteWholeFile(kept, "old content"));
    // The file size limit is lowered to 8 bytes so the save fails part-way. SIGXFSZ is ignored so
    // the process is not killed and the write returns an error instead.
    struct rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit tiny = saved;
    tiny.rlim_cur = 8;
    setrlimit(RLIMIT_FSIZE, &tiny);
    bool refused = false;
    try {
        SaveSettingsFile(c, kept, u);
    } catch (const AppError& e) {
        refused = e.message().startsWith(QStringLiteral("Cannot write file \"%1\". ").arg(kept))
                  && e.explanation()
                         == QStringLiteral("System nie zdołał zapisać całego pliku (może brak miejsca na dysku).");
    }
    // The limit is restored before any check, since a failing QVERIFY returns at once and would
    // leave it in place for later tests.
    setrlimit(RLIMIT_FSIZE, &saved);
    QVERIFY(refused);
    QCOMPARE(ReadWholeFile(kept), QByteArray("old content"));
    // No temporary or backup file is left beside it, hidden ones included.
    QCOMPARE(QDir(m_dir.path()).entryList({"kept.orv*"}, QDir::Files | QDir::Hidden), QStringList{"kept.orv"});
#endif
}

void TestSettingsFile::errorBoxText_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    // clang-format off
    QTest::newRow("zlib") << "Error" << "Error.";
    QTest::newRow("ends with a full stop") << "Plik." << "Plik.";
    QTest::newRow("ends with a bracket") << "code (2)" << "code (2)";
    QTest::newRow("ends with a digit") << "code 2" << "code 2.";
    QTest::newRow("empty") << "" << "";
    // clang-format on
}

void TestSettingsFile::errorBoxText()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(ErrorBoxText(message), shown);
}

// The sample file kept with the tests, read field by field: the start-up
// values with a SIM card, an SMS centre, input 1's alarm text, periodic
// reports and output 1 switched by SMS and switched off after a time, and one
// user's name. Nothing else differs from the start-up values.
void TestSettingsFile::sampleFileHoldsItsSettings()
{
    TConfigRecord c{};
    TUserDirectory u{};
    LoadSettingsFile(QStringLiteral(VARNEL_TEST_DATA_DIR "/sample.orv"), c, u);

    QCOMPARE(CountedToText(c.SimPin), QStringLiteral("1234"));
    QCOMPARE(CountedToText(c.SmsCentre), QStringLiteral("+48601000310"));
    QCOMPARE(CountedToText(c.InputSmsText[0][0]), QStringLiteral("Alarm wejście 1"));
    // Fifteen characters give length 15, so each character, "ś" included, is one byte.
    QCOMPARE(c.InputSmsText[0][0].Length, std::uint8_t(15));  // "ś" is one byte in the file
    QCOMPARE(int(c.ClipRingTime), 30);
    QCOMPARE(int(c.ClipRejectTime), 10);
    QCOMPARE(int(c.SmsConfirmWait), 60);
    QCOMPARE(int(c.SmsSendAttempts), 3);
    QCOMPARE(int(c.ReportInterval), 12);
    QCOMPARE(int(c.OptionFlags), Output1SmsControl | Output1TimedOff | PeriodicReport);
    QCOMPARE(int(c.OutputOffTime[0]), 0);  // no time stored: the outputs page shows its least, 1 s
    QCOMPARE(int(c.InputReactions[0][0]), 0x80);
    QCOMPARE(int(c.ExitDelay), 1);
    QCOMPARE(CountedToText(u.Entry[0].Name), QStringLiteral("Jan Kowalski"));
    QCOMPARE(CountedToText(u.Entry[0].Note), QString());

    TConfigRecord expected{};
    SetConfigDefaults(expected);
    TextToCounted(QStringLiteral("1234"), expected.SimPin);
    TextToCounted(QStringLiteral("+48601000310"), expected.SmsCentre);
    TextToCounted(QStringLiteral("Alarm wejście 1"), expected.InputSmsText[0][0]);
    expected.ClipRingTime = 30;
    expected.ClipRejectTime = 10;
    expected.SmsConfirmWait = 60;
    expected.SmsSendAttempts = 3;
    expected.ReportInterval = 12;
    expected.OptionFlags = Output1SmsControl | Output1TimedOff | PeriodicReport;
    // A whole-record byte comparison proves that nothing beyond the fields listed differs from the
    // defaults.
    QVERIFY(SameBytes(c, expected));
    TUserDirectory expectedUsers{};
    TextToCounted(QStringLiteral("Jan Kowalski"), expectedUsers.Entry[0].Name);
    QVERIFY(SameBytes(u, expectedUsers));
}

// Builds main without an application object.
QTEST_APPLESS_MAIN(TestSettingsFile)
#include "tst_settings_file.moc"
