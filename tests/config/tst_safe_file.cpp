/*
 * Drives WriteFileSafely through a whole replacement and through a set of obstacles, on Unix
 * raised with rlimits, permissions and a named pipe. For each obstacle it checks the
 * FileWriteError thrown: its message, whether it reports the file as created, and its explanation.
 * It also checks that the folder listing and the old file are left exactly as before. Rows that
 * fail before creation are also run through CheckFileCanBeCreated, which must give the same
 * explanation.
 */
#include "FileProblems.h"
#include "SafeFile.h"
#include "TestBytes.h"

#include <QtTest>

#include <csignal>
#ifdef Q_OS_UNIX
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

// Every file the program writes goes through one writer: these are its ways
// to fail, each of which must leave the folder as it was.
class TestSafeFile : public QObject {
    Q_OBJECT

    enum Obstacle {
        None,
        ReadOnlyFolder,
        SizeLimit,      // stands in for a full disk: the write is cut short
        FailingWriter,  // the content could not be made (a PDF that cannot be drawn)
        PipeInPlace,    // a named pipe stands where the file goes (a device such as /dev/null alike)
    };

    // One temporary folder is shared by every slot and row, so each row must undo what it adds
    // before the next snapshot is taken.
    QTemporaryDir m_dir;

    QString path(const QString& name) const { return m_dir.filePath(name); }

    // Lists every entry below the folder, recursively and hidden ones included, as sorted relative
    // paths, so that any leftover file, such as a temporary one, makes two listings differ.
    QStringList everything() const
    {
        QStringList names;
        QDirIterator it(m_dir.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext())
            names << QDir(m_dir.path()).relativeFilePath(it.next());
        names.sort();
        return names;
    }

private slots:
    void writesAndReplacesWhole()
    {
        const QString target = path("plik.bin");
        WriteFileSafely(target, QByteArray("first, longer content"));
        // The writer returns true only when all 6 bytes went out. A shorter content replacing a
        // longer one shows the file is replaced whole rather than overwritten in place.
        WriteFileSafely(target, [](QIODevice& device) { return device.write("second") == 6; });
        QCOMPARE(ReadWholeFile(target), QByteArray("second"));
        // Expects nothing but plik.bin, which holds because QtTest runs slots in declaration
        // order, before the folders made by the next slot exist.
        QCOMPARE(everything(), QStringList{"plik.bin"});
        QFile::remove(target);
    }

    void failuresLeaveNothingBehind_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("obstacle");
        QTest::addColumn<bool>("created");
        QTest::addColumn<int>("problem");

        QTest::newRow("folder missing") << "brak/plik.bin" << int(None) << false << int(FileProblem::NoFolder);
        QTest::newRow("target is a folder") << "folder" << int(None) << false << int(FileProblem::Folder);
        // 304 characters in one name is longer than a single path component may be.
        QTest::newRow("name too long") << QString(300, u'd') + ".bin" << int(None) << false << int(FileProblem::NameTooLong);
#ifndef Q_OS_WIN
        // Linux counts the bytes of the name: 200 such letters are 400.
        QTest::newRow("name too long in Polish letters")
            << QString(200, u'ż') + ".bin" << int(None) << false << int(FileProblem::NameTooLong);
#endif
#ifdef Q_OS_UNIX
        QTest::newRow("read-only folder") << "tylko-odczyt/plik.bin" << int(ReadOnlyFolder) << false
                                          << int(FileProblem::NoWritePermission);
        QTest::newRow("cut short") << "plik.bin" << int(SizeLimit) << true << int(FileProblem::WriteFailed);
        QTest::newRow("a named pipe in its place") << "potok" << int(PipeInPlace) << false << int(FileProblem::NotRegular);
#endif
        QTest::newRow("writer fails") << "plik.bin" << int(FailingWriter) << true << int(FileProblem::WriteFailed);
    }
    void failuresLeaveNothingBehind()
    {
        QFETCH(QString, target);
        QFETCH(int, obstacle);
        QFETCH(bool, created);
        QFETCH(int, problem);

        // Recreated for every row; mkpath succeeds when the folder already exists, and the old
        // content is written again.
        QVERIFY(QDir(m_dir.path()).mkpath("folder"));
        QVERIFY(QDir(m_dir.path()).mkpath("tylko-odczyt"));
        QVERIFY(WriteWholeFile(path("plik.bin"), "old content"));
#ifdef Q_OS_UNIX
        // The pipe is made before the snapshot, so it counts as part of the folder's original
        // state.
        if (obstacle == PipeInPlace)
            QCOMPARE(::mkfifo(QFile::encodeName(path("potok")).constData(), 0600), 0);
#endif
        const QStringList before = everything();
        const QString file = path(target);
        const QByteArray bytes(4096, 'x');

#ifdef Q_OS_UNIX
        if (obstacle == ReadOnlyFolder) {
            // Root ignores permission bits, so the write would succeed and the row would prove
            // nothing.
            if (::geteuid() == 0)
                QSKIP("root may write into a read-only folder");
            QVERIFY(QFile::setPermissions(path("tylko-odczyt"), QFile::ReadOwner | QFile::ExeOwner));
        }
        struct rlimit saved;
        getrlimit(RLIMIT_FSIZE, &saved);
        if (obstacle == SizeLimit) {
            // When the size limit is exceeded, SIGXFSZ would end the whole test process by
            // default; ignoring it makes the write return an error instead.
            signal(SIGXFSZ, SIG_IGN);
            struct rlimit tiny = saved;
            // 64 bytes is well under the 4096 written, so the write is cut short after the file
            // exists.
            tiny.rlim_cur = 64;
            setrlimit(RLIMIT_FSIZE, &tiny);
        }
#endif
        QString message;
        QString explanation;
        // Starts at the opposite of the expected value, so a call that throws nothing fails the
        // comparison below.
        bool thrownCreated = !created;
        try {
            if (obstacle == FailingWriter)
                WriteFileSafely(file, [](QIODevice& device) {
                    device.write("part");
                    return false;
                });
            else
                WriteFileSafely(file, bytes);
        } catch (const FileWriteError& error) {
            message = error.message();
            explanation = error.explanation();
            thrownCreated = error.created();
        }
#ifdef Q_OS_UNIX
        // Restored before any check, because a failing QVERIFY returns at once and would leave the
        // limit and the read-only folder to later rows and to the folder's removal.
        setrlimit(RLIMIT_FSIZE, &saved);
        QFile::setPermissions(path("tylko-odczyt"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
#endif
        // The message shows the path in the platform's form, with backslashes on Windows.
        const QString shown = QDir::toNativeSeparators(file);
        QVERIFY2(message.startsWith((created ? QStringLiteral("Cannot write file \"%1\". ")
                                             : QStringLiteral("Cannot create file \"%1\". "))
                                        .arg(shown)),
                 qPrintable(message));
        QCOMPARE(thrownCreated, created);
        QCOMPARE(explanation, FileProblemText(FileProblem(problem)));
        QCOMPARE(everything(), before);
        QCOMPARE(ReadWholeFile(path("plik.bin")), QByteArray("old content"));
        // The pipe must still stand there, not replaced by a regular file.
        if (obstacle == PipeInPlace)
            QVERIFY(!QFileInfo(file).isFile());

        // The check before a long command refuses what the writing would.
        if (!created) {
            // Stays empty if the check throws nothing, which then fails the comparison with the
            // expected explanation.
            QString checked;
            try {
                CheckFileCanBeCreated(file);
            } catch (const FileWriteError& error) {
                checked = error.explanation();
            }
            QCOMPARE(checked, explanation);
            QCOMPARE(everything(), before);
        }
        // Without this, the next pipe row's mkfifo would find the name taken and fail.
        QFile::remove(path("potok"));
    }
};

QTEST_GUILESS_MAIN(TestSafeFile)
#include "tst_safe_file.moc"
