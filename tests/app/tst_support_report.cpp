// "Wyslij ustawienia do działu technicznego": the support report through the
// menu, after a real exchange with the module simulator, read back with libzip.
#include "AnsweredBoxes.h"
#include "DialogAnswer.h"
#include "ZipListing.h"

#include "AppError.h"
#include "ConfigRecord.h"
#include "ExternalLinks.h"
#include "LinkExchange.h"
#include "MainWindow.h"
#include "MainWindowUnderTest.h"
#include "ModuleSimulator.h"
#include "PortTools.h"
#include "ProgramPlugins.h"
#include "SettingsFile.h"
#include "SupportReport.h"
#include "TestBytes.h"
#include "TextCodec.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstring>
#include <memory>
#include <sys/resource.h>

namespace {

QStringList FilesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

}  // namespace

class TestSupportReport : public QObject {
    Q_OBJECT

    std::unique_ptr<ModuleSimulator> module;
    std::unique_ptr<MainWindowUnderTest> window;
    std::unique_ptr<QTemporaryDir> folder;
    QList<QUrl> opened;

    QString path(const QString& name) const { return folder->filePath(name); }
    QStringList infoLines() const
    {
        QStringList lines;
        auto* list = window->findChild<QListWidget*>("ListBox1");
        for (int i = 0; i < list->count(); ++i)
            lines << list->item(i)->text();
        return lines;
    }
    void typeInto(const char* name, const QString& text)
    {
        auto* field = window->findChild<QLineEdit*>(name);
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }
    // Runs the menu command, choosing the file; the box that follows is
    // answered and its caption and text returned.
    QString report(const QString& file, QString* caption = nullptr)
    {
        FileDialogAnswer dialog(file);
        AnsweredBoxes boxes;
        window->findChild<QAction*>("Wyslijustwieniadodziautechnicznego1")->trigger();
        if (!dialog.answered())
            qWarning("the save dialog did not open");
        if (boxes.isEmpty())
            return {};
        if (caption)
            *caption = boxes.last().caption;
        return boxes.last().text;
    }

private slots:
    void initTestCase()
    {
        qunsetenv(ExtraPortsVariable);
        SetSerialPortSource([] { return QStringList{"/dev/ttyUSB0"}; });
        SetSerialPortDetailsSource([](const QString& name) {
            SerialPortDetails port;
            if (name == "/dev/ttyUSB0")
                port.manufacturer = "FTDI";
            return port;
        });
        SetExternalLinkOpener([this](const QUrl& url) { opened << url; });
    }
    void cleanupTestCase()
    {
        SetSerialPortSource({});
        SetSerialPortDetailsSource({});
        SetExternalLinkOpener({});
    }
    void init()
    {
        opened.clear();
        folder = std::make_unique<QTemporaryDir>();
        QVERIFY(folder->isValid());
        module = std::make_unique<ModuleSimulator>();
        QVERIFY(module->start());
        window = std::make_unique<MainWindowUnderTest>();
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    void cleanup()
    {
        window.reset();
        module.reset();
        folder.reset();
    }

    // After a programming run and an edit that is only on the page, the report
    // holds the settings as shown, the trace of the run, the information list,
    // the versions and the ports; then the mail program opens and a box says
    // where the file is.
    void reportHoldsEverything()
    {
        typeInto("Enruser1", "+48600100200");
        window->findChild<QComboBox*>("CBcom")->setEditText(module->portPath());
        QSignalSpy ended(window->link(), &LinkExchange::exchangeEnded);
        QTest::mouseClick(window->findChild<QPushButton*>("Bprogramuj"), Qt::LeftButton);
        QVERIFY(ended.wait(15000));
        QCOMPARE(infoLines().last(), QString("Programowanie zakończone pomyślnie."));

        typeInto("EPin", "4321");
        typeInto("Eosoba1", "Jan Kowalski");
        const QByteArray configBefore = BytesOf(window->ShownSettings().config);
        const QByteArray usersBefore = BytesOf(window->ShownSettings().users);

        QString caption;
        const QString box = report(path("raport"), &caption);
        const QString file = path("raport.zip");
        QCOMPARE(caption, QString("Varnel"));
        QVERIFY2(box.contains(QDir::toNativeSeparators(file)), qPrintable(box));
        QCOMPARE(opened, QList<QUrl>{SupportMailLink()});
        QCOMPARE(FilesIn(folder->path()), QStringList{"raport.zip"});

        QString error;
        const QList<ZipEntry> entries = ListZip(file, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QStringList names;
        for (const ZipEntry& entry : entries)
            names << entry.name;
        QCOMPARE(names, (QStringList{"ustawienia.orv", "przebieg_lacza.txt", "informacje.txt", "wersje.txt",
                                     "porty.txt"}));

        // The settings as the window shows them, the page edits included;
        // the program's own records are untouched.
        TConfigRecord config{};
        TUserDirectory users{};
        DecompressSettings(entries[0].bytes, config, users);
        QCOMPARE(CountedToText(config.SimPin), QString("4321"));
        QCOMPARE(CountedToText(config.UserPhone[0]), QString("+48600100200"));
        QCOMPARE(CountedToText(users.Entry[0].Name), QString("Jan Kowalski"));
        QCOMPARE(BytesOf(window->ShownSettings().config), configBefore);
        QCOMPARE(BytesOf(window->ShownSettings().users), usersBefore);

        const QString trace = QString::fromUtf8(entries[1].bytes);
        QCOMPARE(trace, window->link()->trace().text());
        QVERIFY(trace.startsWith("=== Wymiana 1: programowanie, port " + module->portPath()));
        QVERIFY(trace.contains("-> ramka 27 (45 bajtów danych), 49 B"));

        QCOMPARE(QString::fromUtf8(entries[2].bytes), infoLines().join('\n') + '\n');

        const QString versions = QString::fromUtf8(entries[3].bytes);
        QVERIFY2(versions.startsWith("Varnel 0.9.20.0\nQt " + QString(qVersion())), qPrintable(versions));
        QVERIFY(versions.contains("System: " + QSysInfo::prettyProductName()));
        QVERIFY(versions.contains(QSysInfo::kernelVersion()));

        QCOMPARE(QString::fromUtf8(entries[4].bytes), QString("/dev/ttyUSB0\tFTDI\n"));
    }

    void cancelWritesNothing()
    {
        FileDialogAnswer cancel{QString()};
        window->findChild<QAction*>("Wyslijustwieniadodziautechnicznego1")->trigger();
        QVERIFY(cancel.answered());
        QVERIFY(opened.isEmpty());
        QVERIFY(FilesIn(folder->path()).isEmpty());
    }

    // A report that cannot be written shows the error box, opens no mail and
    // leaves nothing behind. (Tests run as root, who may write anywhere, so the
    // folder is a regular file.)
    void unwritableReportIsRefused()
    {
        QFile plain(path("plik"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        QString caption;
        const QString box = report(path("plik/raport.zip"), &caption);
        QCOMPARE(caption, QString("Varnel"));
        QVERIFY2(box.startsWith(QString("Cannot create file \"%1\"").arg(path("plik/raport.zip"))), qPrintable(box));
        QVERIFY(opened.isEmpty());
        QCOMPARE(FilesIn(folder->path()), QStringList{"plik"});
    }

    // Without the part that makes zip archives, the box says so; no file is
    // written and no mail opened.
    void missingZipPartIsABox()
    {
        QTemporaryDir parts;
        QVERIFY(parts.isValid());
        SetPluginFolders({parts.path()});
        FileDialogAnswer dialog(path("raport.zip"));
        AnsweredBoxes boxes;
        window->findChild<QAction*>("Wyslijustwieniadodziautechnicznego1")->trigger();
        SetPluginFolders({QStringLiteral(VARNEL_PLUGIN_BUILD_DIR)});
        QVERIFY(dialog.answered());
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().caption, QString("Varnel"));
        QCOMPARE(boxes.last().icon, QMessageBox::Critical);
        QCOMPARE(boxes.last().text, QString("Nie można wczytać części programu, która tworzy archiwa zip."));
        QCOMPARE(boxes.last().informativeText,
                 QString("Brak pliku varnel-zip.so (szukano w: %1).\nZainstaluj program ponownie.").arg(parts.path()));
        QVERIFY(opened.isEmpty());
        QVERIFY(FilesIn(folder->path()).isEmpty());
    }

    // A write that fails part-way (a file size limit stands in for a full
    // disk) leaves an existing report as it was and no other file.
    void reportCutShortLeavesNothingHalfWritten()
    {
        const QString file = path("raport.zip");
        {
            QFile old(file);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old report");
        }
        SupportReport report;
        SetConfigDefaults(report.config);
        report.trace = "=== Wymiana 1 ===\n";

        struct rlimit saved;
        getrlimit(RLIMIT_FSIZE, &saved);
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit tiny = saved;
        tiny.rlim_cur = 64;
        setrlimit(RLIMIT_FSIZE, &tiny);
        QString message;
        try {
            WriteSupportReport(file, report);
        } catch (const AppError& error) {
            message = error.message();
        }
        setrlimit(RLIMIT_FSIZE, &saved);

        QVERIFY2(message.startsWith(QString("Cannot write file \"%1\". ").arg(file)), qPrintable(message));
        QCOMPARE(ReadWholeFile(file), QByteArray("old report"));
        QCOMPARE(FilesIn(folder->path()), QStringList{"raport.zip"});

        // With room again the same report is written whole.
        WriteSupportReport(file, report);
        QString error;
        QCOMPARE(ListZip(file, &error).size(), 5);
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
};

QTEST_MAIN(TestSupportReport)
#include "tst_support_report.moc"
