// The settings sheet from the menu "Plik": print preview, print and PDF. Each
// prints what the pages show now and changes neither the records nor the pages.
#include "AnsweredBoxes.h"
#include "DialogAnswer.h"
#include "sheet/PdfTools.h"

#include "ConfigRecord.h"
#include "MainWindowUnderTest.h"
#include "MenuCaption.h"
#include "PortTools.h"
#include "ProgramPlugins.h"
#include "SheetCommands.h"
#include "TestBytes.h"
#include "WindowInFolder.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// The typed values contain Polish letters, so both the pages and the text taken from the PDF must
// carry characters outside Latin-1.
const QString TypedName = QStringLiteral("Łucja Źdźbło");
const QString TypedPhone = QStringLiteral("+48601234567");
const QString TypedSms = QStringLiteral("Brama otwarta, żółw śpi");

}  // namespace

class TestMainSheet : public QObject, private WindowInFolder {
    Q_OBJECT

    QLineEdit* edit(const QString& name) const { return window->findChild<QLineEdit*>(name); }

    void typeInto(QLineEdit* field, const QString& text)
    {
        QVERIFY(field);
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        // Key by key with the typed text, Polish letters too (keyClicks takes
        // Latin-1 only).
        for (const QChar c : text) {
            // Each character goes as Key_unknown carrying that character as its text, so the edit
            // inserts the character whatever key would normally produce it.
            QTest::sendKeyEvent(QTest::Press, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }

    // Edits that are on the pages only: nothing has stored them yet.
    void editPages()
    {
        typeInto(edit("Eosoba1"), TypedName);
        typeInto(edit("Enruser1"), TypedPhone);
        // Switches PageControl2 to its third page, where the SMS text field is. The focus then
        // moves to the next field to leave the edited one.
        window->findChild<QTabWidget*>("PageControl2")->setCurrentIndex(2);
        typeInto(edit("ETSMS_We1_Re1"), TypedSms);
        edit("ETSMS_We1_Re2")->setFocus();
    }

    // The records must match the snapshot taken before the command, and the three edited fields
    // must still show what was typed.
    void checkNothingChanged(const QByteArray& before)
    {
        QCOMPARE(BytesOf(window->ShownSettings().config) + BytesOf(window->ShownSettings().users), before);
        QCOMPARE(edit("Eosoba1")->text(), TypedName);
        QCOMPARE(edit("Enruser1")->text(), TypedPhone);
        QCOMPARE(edit("ETSMS_We1_Re1")->text(), TypedSms);
    }

    void checkSheet(const QString& pdf)
    {
        // The sheet's text must contain every typed value and the page footer "Strona 1 z". On
        // failure the message shows the first 400 characters of the text.
        const QString text = PdfText(pdf);
        for (const QString& expected : {TypedName, TypedPhone, TypedSms, QStringLiteral("Strona 1 z")})
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" in: ") + text.left(400)));
    }

    QAction* command(const char* name) const { return window->findChild<QAction*>(name); }

private slots:
    void initTestCase()
    {
        ListOnePort();
        // When no pdftotext executable is found on the path, the whole test case is skipped.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("poppler-utils is not installed (scripts/install-deps.sh installs it)");
    }
    void init() { QVERIFY(start()); }
    void cleanup() { stop(); }

    // Their captions (their place in the menu is checked with the whole menu).
    void captions()
    {
        QCOMPARE(Caption(command("PodgladWydruku1")), QStringLiteral("Podgląd wydruku ..."));
        QCOMPARE(Caption(command("Drukuj1")), QStringLiteral("Drukuj ..."));
        QCOMPARE(Caption(command("ZapiszjakoPdf1")), QStringLiteral("Zapisz jako PDF ..."));
    }

    void pdfOfWhatThePagesShow()
    {
        editPages();
        const QByteArray before = BytesOf(window->ShownSettings().config) + BytesOf(window->ShownSettings().users);
        // With no settings file opened, the dialog must propose an empty name. The answer "karta"
        // must come out as "karta.pdf" with the fixed sheet title and no "Plik:" line.
        QString proposed;
        FileDialogAnswer answer(path("karta"), &proposed);
        command("ZapiszjakoPdf1")->trigger();
        QVERIFY(answer.answered());
        QVERIFY(proposed.isEmpty());

        checkNothingChanged(before);
        const QString pdf = path("karta.pdf");  // the dialog adds the suffix
        QVERIFY(QFileInfo::exists(pdf));
        checkSheet(pdf);
        QCOMPARE(PdfInfo(pdf, "Title"), QStringLiteral("Karta ustawień modułu GSM"));
        QVERIFY(!PdfText(pdf).contains(QStringLiteral("Plik:")));
    }

    // After a file is opened, the dialog proposes a PDF of the same name beside
    // it, and the sheet names the file.
    void pdfOfAnOpenedFile()
    {
        const QString settings = path("Kowalski dom.orv");
        // A test-data settings file is copied in under a name with a space and opened, so the PDF
        // commands see an opened file.
        QVERIFY(QFile::copy(QStringLiteral(VARNEL_TEST_DATA_DIR "/every-kind.orv"), settings));
        FileDialogAnswer open(settings);
        command("Odczytaj3")->trigger();
        QVERIFY(open.answered());

        QString proposed;
        FileDialogAnswer answer(path("kopia.pdf"), &proposed);
        command("ZapiszjakoPdf1")->trigger();
        QVERIFY(answer.answered());
        // The proposal is the opened file's base name with ".pdf", in the same folder. The title
        // and a "Plik:" line name the settings file.
        QCOMPARE(proposed, path("Kowalski dom.pdf"));
        QCOMPARE(PdfInfo(path("kopia.pdf"), "Title"), QStringLiteral("Kowalski dom.orv"));
        QVERIFY(PdfText(path("kopia.pdf")).contains(QStringLiteral("Plik: Kowalski dom.orv")));
    }

    void cancelledPdfWritesNothing()
    {
        editPages();
        const QByteArray before = BytesOf(window->ShownSettings().config) + BytesOf(window->ShownSettings().users);
        // An empty answer cancels, so the records stay unchanged and the folder stays empty.
        FileDialogAnswer cancel{QString()};
        command("ZapiszjakoPdf1")->trigger();
        QVERIFY(cancel.answered());
        checkNothingChanged(before);
        QVERIFY(QDir(folder->path()).entryList(QDir::Files).isEmpty());
    }

    // The print dialog, answered as a user does: printing to a PDF file.
    void printThroughTheDialog()
    {
        editPages();
        const QByteArray before = BytesOf(window->ShownSettings().config) + BytesOf(window->ShownSettings().users);
        const QString pdf = path("wydruk.pdf");
        bool toFile = false;
        // The answer picks the last printer entry and types the PDF path. toFile records that both
        // widgets were found, so a dialog without them fails the test instead of being accepted
        // for some other printer.
        DialogAnswer<QPrintDialog> answer([&](QPrintDialog* dialog) {
            auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
            if (printers && name) {
                const int file = printers->count() - 1;  // "Print to File (PDF)" comes last
                printers->setCurrentIndex(file);
                name->setText(pdf);
                toFile = true;
            }
            dialog->accept();
        });
        command("Drukuj1")->trigger();
        QVERIFY(answer.answered());
        QVERIFY(toFile);
        checkNothingChanged(before);
        QVERIFY(QFileInfo::exists(pdf));
        checkSheet(pdf);
        QVERIFY(PdfInfo(pdf, "Page size").contains(QStringLiteral("(A4)")));
    }

    void previewOpensAndCloses()
    {
        editPages();
        const QByteArray before = BytesOf(window->ShownSettings().config) + BytesOf(window->ShownSettings().users);
        int pages = 0;
        // The page count is read before reject() closes the preview without printing. At least two
        // pages are expected.
        DialogAnswer<QPrintPreviewDialog> answer([&](QPrintPreviewDialog* dialog) {
            if (auto* preview = dialog->findChild<QPrintPreviewWidget*>())
                pages = preview->pageCount();
            dialog->reject();
        });
        command("PodgladWydruku1")->trigger();
        QVERIFY(answer.answered());
        QVERIFY(pages >= 2);
        checkNothingChanged(before);
    }

    // A system without a printer (Windows shows no print dialog then): a box
    // says so and what to do instead.
    void noPrinterIsABox()
    {
        // The plugin folders point at a place without a printer, and are restored right after the
        // Print shortcut and before the checks. That way a failing QCOMPARE, which leaves the test
        // at once, does not leave later tests without printing.
        SetPluginFolders({QStringLiteral(NO_PRINTER_DIR)});
        editPages();
        const QByteArray before = BytesOf(window->ShownSettings().config) + BytesOf(window->ShownSettings().users);
        AnsweredBoxes boxes;
        QTest::keySequence(window.get(), QKeySequence::Print);
        SetPluginFolders({QStringLiteral(VARNEL_PLUGIN_BUILD_DIR)});
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().caption, QStringLiteral("Varnel"));
        QCOMPARE(boxes.last().icon, QMessageBox::Information);
        QCOMPARE(boxes.last().text, QStringLiteral("Brak drukarki. Zapisz ustawienia jako PDF („Zapisz jako PDF ...”) "
                                                   "i wydrukuj plik na komputerze z drukarką."));
        checkNothingChanged(before);
    }

    // Without its printing part the program says so in a box and goes on;
    // the PDF needs no such part.
    void missingPrintingPartIsABox_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QByteArray>("file");  // what lies where the part should be; empty: nothing
        QTest::addColumn<QString>("reason");
        // Two rows have no file where the part belongs, for print and preview. One row puts a file
        // there that is not a library.
        QTest::newRow("print, no file") << "Drukuj1" << QByteArray() << "Brak pliku varnel-printing.so (szukano w: %1).";
        QTest::newRow("preview, no file") << "PodgladWydruku1" << QByteArray() << "Brak pliku varnel-printing.so (szukano w: %1).";
        QTest::newRow("print, not a library") << "Drukuj1" << QByteArray("not a library") << "Nie można wczytać pliku %1/varnel-printing.so: ";
    }
    void missingPrintingPartIsABox()
    {
        QFETCH(QString, command);
        QFETCH(QByteArray, file);
        QFETCH(QString, reason);
        QTemporaryDir parts;
        QVERIFY(parts.isValid());
        // An empty byte array means no file is written, so the folder stays empty.
        if (!file.isEmpty())
            QVERIFY(WriteWholeFile(parts.filePath("varnel-printing.so"), file));
        SetPluginFolders({parts.path()});
        editPages();
        const QByteArray before = BytesOf(window->ShownSettings().config) + BytesOf(window->ShownSettings().users);

        AnsweredBoxes boxes;
        // this-> is needed because the fetched QString named command hides the member function of
        // the same name.
        this->command(command.toLatin1().constData())->trigger();
        SetPluginFolders({QStringLiteral(VARNEL_PLUGIN_BUILD_DIR)});
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().caption, QStringLiteral("Varnel"));
        QCOMPARE(boxes.last().icon, QMessageBox::Critical);
        QCOMPARE(boxes.last().text, QStringLiteral("Nie można wczytać części programu, która drukuje."));
        const QString expected = reason.arg(parts.path());
        // The expected start is the reason with %1 replaced by the folder. startsWith is used
        // because for a file that is not a library, the loader's own reason follows the colon.
        QVERIFY2(boxes.last().informativeText.startsWith(expected), qPrintable(boxes.last().informativeText));
        QVERIFY(boxes.last().informativeText.endsWith(QStringLiteral("\nZainstaluj program ponownie.")));
        checkNothingChanged(before);

        // Once the part is there, the same window prints.
        bool shown = false;
        // With the folders restored, the same window must now load the printing part and show its
        // print dialog, which the answer rejects.
        DialogAnswer<QPrintDialog> answer([&](QPrintDialog* dialog) {
            shown = true;
            dialog->reject();
        });
        this->command("Drukuj1")->trigger();
        QVERIFY(shown);
    }
};

QTEST_MAIN(TestMainSheet)
#include "tst_main_sheet.moc"
