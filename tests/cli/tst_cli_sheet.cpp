// varnel-cli sheet as a process: the PDF of a file with every field filled,
// read back with poppler-utils, without a display; its mistakes and errors.
#include "CliRun.h"
#include "sheet/FullSettings.h"
#include "sheet/PdfTools.h"

#include "SettingsDescription.h"
#include "SettingsFile.h"

#include <QtTest>

namespace {

// Built beside varnel-cli.
QString HelperPath()
{
    // The helper is looked for in the directory that holds the VARNEL_CLI binary; only the
    // directory part of VARNEL_CLI is used.
    return QFileInfo(QStringLiteral(VARNEL_CLI)).dir().filePath(QStringLiteral("varnel-cli-sheet"));
}

}  // namespace

// Runs varnel-cli and its helper as separate processes and checks their status, both streams and
// the PDFs they leave. QtTest calls the slots in declaration order, so a test can rely on files
// made or removed by an earlier one.
class TestCliSheet : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Path of the settings file with every field filled. It is written once in initTestCase and
    // read by most tests below.
    QString m_full;

    // Every file the tests write goes under the temporary directory, which is removed together
    // with the QTemporaryDir.
    QString path(const QString& name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // A QSKIP inside initTestCase skips the whole test case, since every check below reads the
        // PDF back through poppler-utils.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("poppler-utils is not installed (scripts/install-deps.sh installs it)");
        // No display, and a platform that would need one: the command must not care.
        qunsetenv("DISPLAY");
        qunsetenv("WAYLAND_DISPLAY");
        // Processes started with QProcess inherit this environment by default, so the commands
        // below run under xcb with no display to connect to.
        qputenv("QT_QPA_PLATFORM", "xcb");
        // FullSettings is called again later to derive the expected values, so the file and the
        // expectations come from one source.
        const SettingsPair pair = FullSettings();
        // The name, comma and space included, is expected back verbatim in the sheet's "Plik:"
        // line and in the PDF Title.
        m_full = path(QStringLiteral("Nowak, brama.orv"));
        SaveSettingsFile(pair.config, m_full, pair.users);
    }

    void writesTheSheet()
    {
        // The PDF goes to the -o file, so success means an empty stdout as well as an empty stderr
        // and status 0.
        const CliResult r = RunCli({QStringLiteral("sheet"), m_full, QStringLiteral("-o"), path(QStringLiteral("karta.pdf"))});
        QVERIFY(r.finished);
        QCOMPARE(r.err, QString());
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QString());

        const QString pdf = path(QStringLiteral("karta.pdf"));
        const QString text = PdfText(pdf);
        const SettingsPair pair = FullSettings();
        for (const SettingEntry& e : SettingsCatalog()) {
            // For users.* keys, every value except the .note ones must appear; for any other key,
            // only settings of kind Code and the .sms_text keys must. Entries without an editor
            // are skipped as well.
            const bool wanted = e.key.startsWith(QLatin1String("users.")) ? !e.key.endsWith(QLatin1String(".note"))
                                                                          : e.kind == SettingKind::Code
                                                                                || e.key.endsWith(QLatin1String(".sms_text"));
            if (!e.hasEditor || !wanted)
                continue;
            // DescribeValue gives the text the sheet is expected to print; simplified() collapses
            // its runs of whitespace to single spaces before the search.
            const QString value = DescribeValue(e, pair).simplified();
            // The failure message names the key and the value, so a miss points straight at one
            // setting.
            QVERIFY2(text.contains(value), qPrintable(e.key + QStringLiteral(": ") + value));
        }
        QVERIFY(text.contains(QStringLiteral("Plik: Nowak, brama.orv")));
        // Title is the file name without its directory. Creator is "Varnel " followed by
        // VARNEL_VERSION_TEXT, joined at compile time.
        QCOMPARE(PdfInfo(pdf, QStringLiteral("Title")), QStringLiteral("Nowak, brama.orv"));
        QCOMPARE(PdfInfo(pdf, QStringLiteral("Creator")), QStringLiteral("Varnel " VARNEL_VERSION_TEXT));
        const int pages = PdfInfo(pdf, QStringLiteral("Pages")).toInt();
        // At least two pages are needed: the reaction overview takes the last page alone, and the
        // page before it is checked too.
        QVERIFY(pages >= 2);
        // The footers read "Strona N z M": with 3 pages, the first must contain "Strona 1 z 3" and
        // the last "Strona 3 z 3".
        QVERIFY(PdfPageText(pdf, 1).contains(QStringLiteral("Strona 1 z %1").arg(pages)));
        QVERIFY(PdfPageText(pdf, pages).contains(QStringLiteral("Strona %1 z %1").arg(pages)));
        // The reaction overview has the last page to itself.
        const QString last = PdfPageText(pdf, pages);
        QVERIFY2(last.startsWith(QStringLiteral("Przegląd reakcji ")), qPrintable(last));
        QVERIFY(last.contains(QStringLiteral("Wejście sabotażowe, załaczenie")));
        // The heading must not reach the page before the last; given the check above, pages - 1 is
        // at least 1.
        QVERIFY(!PdfPageText(pdf, pages - 1).contains(QStringLiteral("Przegląd reakcji")));
    }

    // A value outside its box's range: the sheet shows what programming the
    // file sends, with the file's own value beside it.
    void showsWhatTheModuleWillHold()
    {
        SettingsPair pair = FullSettings();
        // The box's range is 10–255 s, so 0 is out of range. The sheet must show 10 s, the value
        // programming sends, with the file's 0 s beside it.
        SetSettingNumber(*FindSetting(QStringLiteral("basic.sms_confirm_wait")), pair, 0);
        const QString file = path(QStringLiteral("poza-zakresem.orv"));
        SaveSettingsFile(pair.config, file, pair.users);
        const QString pdf = path(QStringLiteral("poza-zakresem.pdf"));
        const CliResult r = RunCli({QStringLiteral("sheet"), file, QStringLiteral("-o"), pdf});
        QCOMPARE(r.exitCode, 0);
        // Simplified here so that a line break in the extracted text cannot split the expected
        // phrase.
        const QString text = PdfText(pdf).simplified();
        QVERIFY2(text.contains(QStringLiteral("10 s (w pliku: 0 s, poza zakresem 10–255 s)")), qPrintable(text));
        // Rules out the form that shows only the file's own value, marked out of range.
        QVERIFY(!text.contains(QStringLiteral("0 s (poza zakresem 10–255 s)")));
    }

    void toStandardOutput()
    {
        // A QProcess is used directly, rather than RunCli, because the PDF arrives on stdout and
        // must be read as raw bytes; "-o -" selects standard output.
        QProcess process;
        process.start(QStringLiteral(VARNEL_CLI), {QStringLiteral("sheet"), m_full, QStringLiteral("-o"), QStringLiteral("-")});
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), 0);
        const QByteArray pdf = process.readAllStandardOutput();
        // Every PDF starts with "%PDF-". The bytes are saved to a file afterwards because PdfText
        // reads from a path.
        QVERIFY(pdf.startsWith("%PDF-"));
        QVERIFY(WriteBytes(path(QStringLiteral("stdout.pdf")), pdf));
        QVERIFY(PdfText(path(QStringLiteral("stdout.pdf"))).contains(QStringLiteral("Strona 1 z")));
    }

    void errors_data()
    {
        // Each row gives the arguments and an expression for stderr. Every output path is x.pdf,
        // so errors() can check that no such file is left.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("stderr");  // a regular expression over the whole of stderr
        // The trailing slash lets the row paths be built by plain concatenation.
        const QString dir = m_dir.path() + u'/';
        // Plain text, whose start does not match a settings file.
        QVERIFY(WriteBytes(dir + QStringLiteral("not-zlib.orv"), "no settings here"));
        // Paths go into the expected stderr escaped, so characters of the temporary path such as
        // '.' match literally.
        auto quoted = [](const QString& s) { return QRegularExpression::escape(s); };
        QTest::newRow("without -o") << QStringList{"sheet", m_full}
                                    << "varnel-cli: sheet: brak opcji -o PLIK\\.pdf\nPomoc: varnel-cli sheet --help\n";
        // The ".*" lets any further lines follow the first one.
        QTest::newRow("no file") << QStringList{"sheet", "-o", dir + "x.pdf"} << "varnel-cli: sheet: brak nazwy pliku\n.*";
        QTest::newRow("missing file") << QStringList{"sheet", dir + "missing.orv", "-o", dir + "x.pdf"}
                                      << "varnel-cli: " + quoted(dir + "missing.orv") + ": Nie ma takiego pliku\\.\n";
        QTest::newRow("not a settings file") << QStringList{"sheet", dir + "not-zlib.orv", "-o", dir + "x.pdf"}
                                             << "varnel-cli: " + quoted(dir + "not-zlib.orv")
                                                    + ": To nie jest plik ustawień: jego początek nie pasuje do pliku "
                                                      "\\.orv\\.\n";
        // The folders no/such are never created, so the output has nowhere to go.
        QTest::newRow("into a missing folder") << QStringList{"sheet", m_full, "-o", dir + "no/such/x.pdf"}
                                               << "varnel-cli: " + quoted(dir + "no/such/x.pdf")
                                                      + ": Nie ma folderu, w którym miałby powstać plik\\.\n";
    }

    // Installed, the helper lives apart from the commands (/usr/libexec/varnel
    // beside /usr/bin), where varnel-cli finds it too.
    void helperFoundWhereItIsInstalled()
    {
        const QString bin = path(QStringLiteral("usr/bin"));
        // VARNEL_HELPER_DIR_FROM_BIN gives the helper folder relative to bin; cleanPath normalises
        // the joined path before the folders are made.
        const QString helpers = QDir::cleanPath(bin + QStringLiteral("/" VARNEL_HELPER_DIR_FROM_BIN));
        QVERIFY(QDir().mkpath(bin) && QDir().mkpath(helpers));
        // Only the helper folder receives varnel-cli-sheet and bin gets none, so a successful run
        // shows varnel-cli found it through the installed layout.
        QVERIFY(QFile::copy(QStringLiteral(VARNEL_CLI), bin + QStringLiteral("/varnel-cli")));
        QVERIFY(QFile::copy(HelperPath(), helpers + QStringLiteral("/varnel-cli-sheet")));
        QProcess process;
        process.start(bin + QStringLiteral("/varnel-cli"), {QStringLiteral("sheet"), m_full, QStringLiteral("-o"), QStringLiteral("-")});
        QVERIFY(process.waitForFinished(60000));
        // Stderr is compared first, so a failure shows the message rather than only a status.
        QCOMPARE(process.readAllStandardError(), QByteArray());
        QCOMPARE(process.exitCode(), 0);
        QVERIFY(process.readAllStandardOutput().startsWith("%PDF-"));
    }

    // Started by hand, the helper says what it is instead of waiting for its
    // input; a name like an option after "--" is a name.
    void helperAnswersHelp_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("onStdout");
        // Help goes to stdout with status 0. An unknown option or a second name is a usage error:
        // status 2, with the usage on stderr.
        QTest::newRow("--help") << QStringList{"--help"} << 0 << true;
        QTest::newRow("-h") << QStringList{"-h"} << 0 << true;
        QTest::newRow("unknown option") << QStringList{"--bogus"} << 2 << false;
        QTest::newRow("two names") << QStringList{"a.orv", "b.orv"} << 2 << false;
    }
    void helperAnswersHelp()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(bool, onStdout);
        QProcess helper;
        helper.start(HelperPath(), arguments);  // its input stays open: nothing may wait for it
        // If the helper waited for input here, it would never finish and this 20-second wait would
        // fail.
        QVERIFY(helper.waitForFinished(20000));
        QCOMPARE(helper.exitCode(), status);
        // The usage text is read from whichever stream the row names.
        const QString text = QString::fromUtf8(onStdout ? helper.readAllStandardOutput() : helper.readAllStandardError());
        QVERIFY2(text.startsWith(QStringLiteral("Użycie: varnel-cli-sheet [--] [NAZWA]\n")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("varnel-cli sheet PLIK.orv -o PLIK.pdf")));
    }
    void helperTakesANameLikeAnOption()
    {
        QProcess helper;
        // "--" ends the options, so "--help" is taken as the name rather than as a request for
        // help.
        helper.start(HelperPath(), {QStringLiteral("--"), QStringLiteral("--help")});
        // The helper reads the compressed settings on stdin. Closing the write channel ends that
        // input so the helper can produce the PDF.
        helper.write(CompressSettings(FullSettings().config, FullSettings().users));
        helper.closeWriteChannel();
        QVERIFY(helper.waitForFinished(60000));
        QCOMPARE(helper.exitCode(), 0);
        QVERIFY(WriteBytes(path(QStringLiteral("named.pdf")), helper.readAllStandardOutput()));
        // The name given on the command line becomes the PDF's Title.
        QCOMPARE(PdfInfo(path(QStringLiteral("named.pdf")), QStringLiteral("Title")), QStringLiteral("--help"));
    }

    // The sheet's font taken from the one folder named: without its files
    // the sheet would have no text, so the helper fails and says why, and
    // varnel-cli passes that on; with them the sheet has its text.
    void fontFromTheFolder_data()
    {
        QTest::addColumn<bool>("withFont");
        QTest::newRow("empty folder") << false;
        QTest::newRow("the font's files") << true;
    }
    void fontFromTheFolder()
    {
        QFETCH(bool, withFont);
        QTemporaryDir fonts;
        QVERIFY(fonts.isValid());
        if (withFont) {
            // The two DejaVu files are copied from the system font folder, so this row needs them
            // installed there.
            const QDir system(QStringLiteral("/usr/share/fonts/truetype/dejavu"));
            for (const char* file : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"})
                QVERIFY(QFile::copy(system.filePath(file), fonts.filePath(file)));
        }
        // Set in this process's environment only for the run below and removed right after, so
        // later tests use the default fonts.
        qputenv("VARNEL_SHEET_FONTS", fonts.path().toLocal8Bit());
        const CliResult r = RunCli({QStringLiteral("sheet"), m_full, QStringLiteral("-o"), path(QStringLiteral("x.pdf"))});
        qunsetenv("VARNEL_SHEET_FONTS");
        QVERIFY(r.finished);
        QCOMPARE(r.out, QString());
        if (withFont) {
            QCOMPARE(r.err, QString());
            QCOMPARE(r.exitCode, 0);
            QVERIFY(PdfText(path(QStringLiteral("x.pdf"))).contains(QStringLiteral("Plik: Nowak, brama.orv")));
            // errors() runs later and checks that no x.pdf exists, so the file made here must be
            // removed.
            QVERIFY(QFile::remove(path(QStringLiteral("x.pdf"))));
            return;
        }
        // Without the font, the command fails with status 2, like the other errors.
        QCOMPARE(r.exitCode, 2);
        // (Qt's own warnings, such as one of a missing runtime folder, may come before it.)
        QVERIFY2(r.err.startsWith(QStringLiteral("varnel-cli: %1: Nie można utworzyć PDF. ").arg(m_full)), qPrintable(r.err));
        // The message ends with the folder that was searched, here the temporary one.
        QVERIFY2(r.err.endsWith(QStringLiteral("Brak czcionki DejaVu Sans, bez której karta nie ma tekstu (szukano w: %1). "
                                               "Zainstaluj program ponownie.\n")
                                    .arg(fonts.path())),
                 qPrintable(r.err));
        // A failed run leaves no partial PDF behind.
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("x.pdf"))));

        // The helper itself: the message and status 2, no PDF.
        QProcess helper;
        // The helper gets the same font folder through its own environment: a copy of this
        // process's environment with the variable added.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("VARNEL_SHEET_FONTS"), fonts.path());
        helper.setProcessEnvironment(environment);
        helper.start(HelperPath(), {QStringLiteral("--"), QStringLiteral("a.orv")});
        helper.write(CompressSettings(FullSettings().config, FullSettings().users));
        helper.closeWriteChannel();
        QVERIFY(helper.waitForFinished(60000));
        QCOMPARE(helper.exitCode(), 2);
        // Nothing at all on stdout, not even part of a PDF stream.
        QCOMPARE(helper.readAllStandardOutput(), QByteArray());
        QVERIFY(QString::fromUtf8(helper.readAllStandardError()).contains(QStringLiteral("Brak czcionki DejaVu Sans")));
    }

    // Nothing on stdout, status 2, and no PDF left behind.
    void errors()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, stderr);
        const CliResult r = RunCli(arguments);
        QVERIFY(r.finished);
        QCOMPARE(r.exitCode, 2);
        QCOMPARE(r.out, QString());
        // The row's expression must cover the whole of stderr, so extra text before or after makes
        // the row fail.
        QVERIFY2(WhollyMatches(r.err, stderr), qPrintable(r.err));
        // All rows write to x.pdf, so this one check covers every row.
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("x.pdf"))));
    }
};

// QTEST_GUILESS_MAIN gives the test process a QCoreApplication, so the test itself needs no
// display either.
QTEST_GUILESS_MAIN(TestCliSheet)
#include "tst_cli_sheet.moc"
