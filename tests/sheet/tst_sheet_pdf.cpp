// The sheet written as a PDF and read back with poppler-utils: every user's
// name and number, every SMS text and code, the page numbers, the properties.
#include "FullSettings.h"
#include "PdfTools.h"

#include "AppError.h"
#include "SettingsDescription.h"
#include "SettingsFile.h"
#include "SheetDocument.h"
#include "SheetLayout.h"
#include "SheetPdf.h"

#include <QBuffer>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QtTest>

namespace {

SheetHeading Heading(const QString& file = QStringLiteral("dom-kowalskich.orv"))
{
    return SheetHeading{QStringLiteral("Varnel 0.9.20.0"), QDate(2026, 12, 12), file};
}

SheetDocument FullSheet(const QString& file = QStringLiteral("dom-kowalskich.orv"))
{
    return BuildSheet(DescribeSettings(FullSettings()), Heading(file));
}

SettingsPair Load(const QString& name)
{
    SettingsPair pair;
    LoadSettingsFile(QStringLiteral(VARNEL_TEST_DATA_DIR "/") + name, pair.config, pair.users);
    return pair;
}

}  // namespace

class TestSheetPdf : public QObject {
    Q_OBJECT

    QTemporaryDir folder;
    QString fullPdf;

private slots:
    void cleanupTestCase()
    {
        if (qEnvironmentVariableIsSet("KEEP_PDF"))
            for (const QString& f : QDir(folder.path()).entryList(QDir::Files))
                QFile::copy(folder.filePath(f), qEnvironmentVariable("KEEP_PDF") + u'/' + f);
    }
    void initTestCase()
    {
        QVERIFY(folder.isValid());
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("poppler-utils is not installed (scripts/install-deps.sh installs it)");
        fullPdf = folder.filePath(QStringLiteral("full.pdf"));
        SaveSheetPdf(FullSheet(), fullPdf);
    }

    // Every text and code of the filled pair, as the description shows it,
    // can be read back: the users' names, numbers and notes, the SMS texts,
    // the codes, the PIN and the SMS centre, every Polish letter included.
    void holdsEveryTextAndCode()
    {
        const SettingsPair pair = FullSettings();
        const QString text = PdfText(fullPdf);
        QVERIFY(!text.isEmpty());
        int checked = 0;
        for (const SettingEntry& e : SettingsCatalog()) {
            if (!e.hasEditor || (e.kind != SettingKind::Text && e.kind != SettingKind::Code))
                continue;
            const QString value = DescribeValue(e, pair).simplified();
            QVERIFY2(text.contains(value), qPrintable(e.key + QStringLiteral(": ") + value));
            ++checked;
        }
        QVERIFY(checked >= 4 * 3 + 16 + 4 + 4 + 4);
        for (const QString& letters : {QStringLiteral("Zażółć"), QStringLiteral("Gęślą Jaźń"), QStringLiteral("ŹDŹBŁO"),
                                       QStringLiteral("łąka źródło ŻÓŁW")})
            QVERIFY2(text.contains(letters), qPrintable(letters));
    }

    // The heading: the program with its version, the date, the file, the line
    // for the installer's notes.
    void headingOnTheFirstPage()
    {
        const QString first = PdfPageText(fullPdf, 1);
        for (const QString& expected : {SheetTitle, QStringLiteral("Varnel 0.9.20.0"), QStringLiteral("12.12.2026"),
                                        QStringLiteral("dom-kowalskich.orv"), QStringLiteral("Uwagi instalatora:")})
            QVERIFY2(first.contains(expected), qPrintable(expected));
    }

    // Every page says which it is and how many there are, and the count is
    // the number of pages the file really has.
    void everyPageIsNumbered()
    {
        const int pages = PdfInfo(fullPdf, QStringLiteral("Pages")).toInt();
        QVERIFY2(pages >= 2 && pages <= 6, qPrintable(QString::number(pages)));
        QPdfWriter writer(folder.filePath(QStringLiteral("measure.pdf")));
        writer.setPageLayout(SheetPageLayout());
        QCOMPARE(SheetLayout(FullSheet(), &writer).pageCount(), pages);
        for (int page = 1; page <= pages; ++page)
            QVERIFY2(PdfPageText(fullPdf, page).contains(QStringLiteral("Strona %1 z %2").arg(page).arg(pages)),
                     qPrintable(QString::number(page)));
        QVERIFY(PdfText(fullPdf).startsWith(SheetTitle));
    }

    void propertiesPageAndFonts()
    {
        QCOMPARE(PdfInfo(fullPdf, QStringLiteral("Title")), QStringLiteral("dom-kowalskich.orv"));
        QCOMPARE(PdfInfo(fullPdf, QStringLiteral("Creator")), ProgramNameAndVersion());
        QVERIFY(PdfInfo(fullPdf, QStringLiteral("Page size")).contains(QStringLiteral("(A4)")));
        // The letters are drawn with an embedded DejaVu Sans, not a viewer's substitute.
        const QStringList fonts = PdfFonts(fullPdf).split(u'\n').filter(QStringLiteral("DejaVuSans"));
        QVERIFY(!fonts.isEmpty());
        for (const QString& font : fonts) {
            // name, type, encoding, then: emb sub uni object generation
            const QStringList columns = font.split(u' ', Qt::SkipEmptyParts);
            QVERIFY2(columns.size() > 5 && columns[columns.size() - 5] == QLatin1String("yes"), qPrintable(font));
        }
    }

    // Without a file the sheet names none and the PDF takes the sheet's title.
    // The reaction overview is the last page, read back as text.
    void reactionOverviewOnTheLastPage()
    {
        const SettingsPair pair = FullSettings();
        const QString pdf = folder.filePath(QStringLiteral("przeglad.pdf"));
        SaveSheetPdf(BuildSheet(DescribeSettings(pair), Heading(), BuildReactionOverview(pair)), pdf);
        const int pages = PdfInfo(pdf, QStringLiteral("Pages")).toInt();
        QCOMPARE(pages, PdfInfo(fullPdf, QStringLiteral("Pages")).toInt() + 1);
        const QString last = PdfPageText(pdf, pages);
        QVERIFY2(last.startsWith(QStringLiteral("Przegląd reakcji Zdarzenie A B C D E F G H S1 C1")), qPrintable(last));
        QVERIFY(last.contains(QStringLiteral("Wejscie 1, na załączenie")));
        QVERIFY(last.contains(QStringLiteral("Reakcja: A Opcje nieaktywne")));
        QVERIFY(last.contains(QStringLiteral("Strona %1 z %1").arg(pages)));
    }

    void withoutAFile()
    {
        const QString path = folder.filePath(QStringLiteral("no-file.pdf"));
        SaveSheetPdf(BuildSheet(DescribeSettings(SettingsPair::StartUp()), Heading({})), path);
        QCOMPARE(PdfInfo(path, QStringLiteral("Title")), SheetTitle);
        const QString text = PdfText(path);
        QVERIFY(!text.contains(QStringLiteral("Plik:")));
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("Strona 1 z \\d"))));
    }

    // Settings without an editor that differ from the start-up values are
    // printed too.
    void uneditedSettingsThatDiffer()
    {
        const QString path = folder.filePath(QStringLiteral("every-kind.pdf"));
        SaveSheetPdf(BuildSheet(DescribeSettings(Load(QStringLiteral("every-kind.orv"))), Heading()), path);
        const QString text = PdfText(path);
        for (const QString& expected : {UneditedSectionTitle, QStringLiteral("bajty 85–88"),
                                        QStringLiteral("01 02 03 04"), QStringLiteral("Źródło 4"),
                                        QStringLiteral("ukryty")})
            QVERIFY2(text.contains(expected), qPrintable(expected));
    }

    // A PDF replaces an existing file whole; one that cannot be written says
    // so and leaves nothing behind.
    void savedWholeOrNotAtAll()
    {
        const QString path = folder.filePath(QStringLiteral("again.pdf"));
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write(QByteArray(500000, 'x'));
        }
        SaveSheetPdf(FullSheet(), path);
        QFile pdf(path);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        const QByteArray bytes = pdf.readAll();
        QVERIFY(bytes.startsWith("%PDF-"));
        QVERIFY(!bytes.contains(QByteArray(1000, 'x')));

        const QString missing = folder.filePath(QStringLiteral("no-such-folder/sheet.pdf"));
        try {
            SaveSheetPdf(FullSheet(), missing);
            QFAIL("no error");
        } catch (const AppError& error) {
            QVERIFY2(error.message().startsWith(QStringLiteral("Nie można zapisać pliku \"")),
                     qPrintable(error.message()));
            QVERIFY(error.message().contains(QStringLiteral("sheet.pdf")));
        }
        QVERIFY(!QFileInfo::exists(missing));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("sheet")).size(), 0);
    }
};

QTEST_MAIN(TestSheetPdf)
#include "tst_sheet_pdf.moc"
