// The menu "Moduł" against the module simulator on a pseudo-terminal: the
// comparison with the module, the copy of the module, the check after
// programming, the copy before programming, and the check marks kept
// between starts.
#include "AnsweredBoxes.h"
#include "ComparisonDialog.h"
#include "DialogAnswer.h"
#include "ExternalLinks.h"
#include "ImageCodec.h"
#include "LinkExchange.h"
#include "MainWindowUnderTest.h"
#include "ModuleBackups.h"
#include "ModuleCommands.h"
#include "ModuleSettings.h"
#include "ModuleSimulator.h"
#include "SettingsFile.h"
#include "SettingsPages.h"
#include "TestBytes.h"
#include "TextCodec.h"
#include "WindowOnModule.h"
#include "WireFormat.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A user's number of 15 characters: the record holds it, the module keeps 12 of it whole.
const QString LongNumber = QStringLiteral("+48600100200123");

// A window on the simulator, with the menu "Moduł" answering quickly.
struct MenuWindowOnModule : WindowOnModule {
    // The reply timeout drops from the starting 6000 to 1500, so rows where the simulator stays
    // silent end sooner.
    explicit MenuWindowOnModule(SimulatorOptions options = {})
        : WindowOnModule(options), commands(window->moduleCommands())
    {
        window->link()->reader().setReplyTimeout(1500);
    }

    // QLatin1String fits because every entry name passed is plain ASCII.
    QAction* entry(const char* name) const { return window->findChild<QAction*>(QLatin1String(name)); }

    // The record the pages hold now, as "programuj" would store it.
    TConfigRecord shown() const
    {
        // ShownSettings reads the pages, so page edits not yet stored are included.
        return window->ShownSettings().config;
    }

    // Runs a menu command that reads the module and waits until the line is free.
    void runReading(const char* name)
    {
        // The spy exists before the trigger, so a finished signal emitted early is still caught.
        QSignalSpy read(&window->link()->reader(), &ModuleReader::finished);
        entry(name)->trigger();
        QVERIFY(read.wait(10000));
        // The finished signal comes before the window lifts its busy state; the wait for the
        // enabled button covers that gap.
        QTRY_VERIFY(program->isEnabled());
    }

    void runProgramming()
    {
        QTest::mouseClick(program, Qt::LeftButton);
        // Up to 20 s for programming itself to end.
        QTRY_VERIFY_WITH_TIMEOUT(program->isEnabled(), 20000);
        QTest::qWait(50);  // a check after programming starts from the event loop
        // The button alone is not enough: a check after programming runs the reader again, so the
        // run is over only when the button is enabled and the reader has stopped.
        QTRY_VERIFY_WITH_TIMEOUT(program->isEnabled() && !window->link()->reader().isRunning(), 20000);
    }

    // Filled by the constructor from the window; the nullptr default is never seen after
    // construction.
    ModuleCommands* commands = nullptr;
};

}  // namespace

// The temporary home receives both the settings file and the backup folder through XDG variables,
// so check marks and backups live only for this run.
class TestModuleMenu : public QObject {
    Q_OBJECT

    QTemporaryDir home;

    // The marks outlive the window that set them, as checkMarksAreOffAtFirstAndKeptAcrossStarts
    // shows, so every window made afterwards reads them.
    void setCheckMarks(bool verify, bool backup)
    {
        MainWindowUnderTest window;
        window.findChild<QAction*>(QStringLiteral("SprawdzajPoProgramowaniu1"))->setChecked(verify);
        window.findChild<QAction*>(QStringLiteral("KopiaPrzedProgramowaniem1"))->setChecked(backup);
    }

private slots:
    void initTestCase()
    {
        // Settings and backups in a folder of the test's own.
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
        qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
        // The application name gives the settings file path removed later,
        // config/Varnel/Varnel.conf under the temporary home.
        QApplication::setApplicationName(QStringLiteral("Varnel"));
    }

    // Each test starts with both marks off, whatever the previous test left.
    void init() { setCheckMarks(false, false); }

    void checkMarksAreOffAtFirstAndKeptAcrossStarts()
    {
        // init() has just written the settings file; removing it lets the first window start
        // without any stored marks.
        QFile::remove(home.filePath(QStringLiteral("config/Varnel/Varnel.conf")));
        {
            MainWindowUnderTest window;
            QAction* verify = window.findChild<QAction*>(QStringLiteral("SprawdzajPoProgramowaniu1"));
            QAction* backup = window.findChild<QAction*>(QStringLiteral("KopiaPrzedProgramowaniem1"));
            QVERIFY(verify->isCheckable() && backup->isCheckable());
            QVERIFY(!verify->isChecked());
            QVERIFY(!backup->isChecked());
            // Triggering a checkable entry turns it on; the block then ends, destroying the window
            // before the next one is made.
            verify->trigger();
        }
        {
            MainWindowUnderTest window;
            QVERIFY(window.findChild<QAction*>(QStringLiteral("SprawdzajPoProgramowaniu1"))->isChecked());
            QVERIFY(!window.findChild<QAction*>(QStringLiteral("KopiaPrzedProgramowaniem1"))->isChecked());
            window.findChild<QAction*>(QStringLiteral("KopiaPrzedProgramowaniem1"))->trigger();
        }
        MainWindowUnderTest window;
        QVERIFY(window.findChild<QAction*>(QStringLiteral("SprawdzajPoProgramowaniu1"))->isChecked());
        QVERIFY(window.findChild<QAction*>(QStringLiteral("KopiaPrzedProgramowaniem1"))->isChecked());
    }

    // With both check marks off, the line carries exactly the run it always did.
    void programmingWithoutCheckMarksSendsWhatItAlwaysSent()
    {
        MenuWindowOnModule w;
        // A known PIN makes the encoded image, and so the expected bytes, fixed.
        w.window->findChild<QLineEdit*>(QStringLiteral("EPin"))->setText(QStringLiteral("2580"));
        w.runProgramming();

        TModuleImage sent;
        EncodeImage(w.window->ShownSettings().config, sent);
        QByteArray expected = Wire::StartProgramming;
        // BuildDataFrame moves pos on; the first frame uses FirstFrameLen, then NextFrameLen
        // frames follow until pos passes LastFrameStart.
        int pos = 0;
        expected += Wire::BuildDataFrame(sent, pos, Wire::FirstFrameLen);
        while (pos <= Wire::LastFrameStart)
            expected += Wire::BuildDataFrame(sent, pos, Wire::NextFrameLen);
        QCOMPARE(w.module.counters().received, expected);
        // With the verify mark off nothing is read back after programming.
        QCOMPARE(w.module.counters().readBacks, 0);
        QCOMPARE(w.lines(), (QStringList{QStringLiteral("Rozpoczęcie programowania."),
                                         QStringLiteral("Postęp: 100% ") + QString(52, u'#'),
                                         QStringLiteral("Programowanie zakończone pomyślnie.")}));

        QTest::mouseClick(w.load, Qt::LeftButton);
        QTRY_COMPARE(w.lastLine(), QStringLiteral("zaladowane ustawienia z eprom"));
        // Loading adds exactly StartReadBack after the programming bytes.
        QCOMPARE(w.module.counters().received, expected + Wire::StartReadBack);
    }

    void compareWithTheModule_data()
    {
        QTest::addColumn<bool>("same");
        QTest::newRow("module holds the window") << true;
        QTest::newRow("module holds another text") << false;
    }
    void compareWithTheModule()
    {
        QFETCH(bool, same);
        MenuWindowOnModule w;
        // The module starts as a copy of the window's record; for the second row only the first
        // text of input index 2, shown as "Wejscie 3", differs.
        TConfigRecord module = w.shown();
        if (!same)
            TextToCounted(QStringLiteral("drzwi"), module.InputSmsText[2][0]);
        w.module.setMemory(EncodedImageBytes(module));
        // Page edits not yet stored count: the comparison is with what "programuj" would send.
        const QByteArray configBefore = BytesOf(w.window->ShownSettings().config);
        const QByteArray imageBefore = BytesOf(w.window->records.ModuleImage);

        QSignalSpy read(&w.window->link()->reader(), &ModuleReader::finished);
        w.entry("PorownajZModulem1")->trigger();
        // Right after the trigger the read runs in the background: both buttons, the three module
        // entries and the wait cursor mark the busy state.
        QVERIFY(!w.program->isEnabled());
        QVERIFY(!w.load->isEnabled());
        QVERIFY(!w.entry("PorownajZModulem1")->isEnabled());
        QVERIFY(!w.entry("ZapiszKopieModulu1")->isEnabled());
        QVERIFY(!w.entry("SeriaModulow1")->isEnabled());
        QVERIFY(QApplication::overrideCursor());
        QVERIFY(read.wait(10000));

        QVERIFY(w.program->isEnabled());
        QVERIFY(w.entry("PorownajZModulem1")->isEnabled());
        QVERIFY(w.entry("SeriaModulow1")->isEnabled());
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(BytesOf(w.window->ShownSettings().config), configBefore);
        QCOMPARE(BytesOf(w.window->records.ModuleImage), imageBefore);
        // The read is an exchange of its own in the line's trace.
        const QString trace = w.window->link()->trace().text();
        QVERIFY(trace.contains(QStringLiteral("odczyt modułu, port ") + w.module.portPath()));
        QVERIFY(trace.contains(QStringLiteral("polecenie *3*1 (odczyt ustawień)")));
        ComparisonDialog* dialog = w.commands->comparisonDialog();
        // Equal settings give only a line and no dialog.
        if (same) {
            QCOMPARE(w.lastLine(), QStringLiteral("Moduł zawiera te same ustawienia co okno."));
            QVERIFY(!dialog);
            return;
        }
        QCOMPARE(w.lastLine(), QStringLiteral("Moduł różni się od okna, różnice: 1."));
        QVERIFY(dialog && dialog->isVisible());
        QTableWidget* table = dialog->table();
        // Column 0 names the page and column 1 the field; columns 2 and 3 hold the window's and
        // the module's values.
        QCOMPARE(table->horizontalHeaderItem(2)->text(), QStringLiteral("w oknie"));
        QCOMPARE(table->horizontalHeaderItem(3)->text(), QStringLiteral("w module"));
        QCOMPARE(table->rowCount(), 1);
        QCOMPARE(table->item(0, 0)->text(), QStringLiteral("Wejścia"));
        QVERIFY2(table->item(0, 1)->text().startsWith(QStringLiteral("Wejscie 3")), qPrintable(table->item(0, 1)->text()));
        // The window's value for that text is shown as "—".
        QCOMPARE(table->item(0, 2)->text(), QStringLiteral("—"));
        QCOMPARE(table->item(0, 3)->text(), QStringLiteral("drzwi"));
        dialog->close();
    }

    // A user's number the module keeps cut (the record holds 15 characters,
    // its place on the line 12) is a difference, named with both values.
    void compareNamesANumberTheModuleHoldsCut()
    {
        MenuWindowOnModule w;
        TConfigRecord config = w.shown();
        // All four users get the 15-character number; opening the file puts it into the pages.
        for (auto& phone : config.UserPhone)
            TextToCounted(LongNumber, phone);
        TextToCounted(QStringLiteral("Wejście"), config.InputSmsText[0][0]);
        const QString path = home.filePath(QStringLiteral("dlugie-numery.orv"));
        QVERIFY(SaveSettingsFile(config, path, TUserDirectory{}));
        w.window->OpenSettingsFile(path);
        QCOMPARE(w.window->findChild<QLineEdit*>(QStringLiteral("Enruser4"))->text(), LongNumber);
        // The module as a run of these settings would have left it.
        w.module.setMemory(EncodedImageBytes(w.shown()));

        w.runReading("PorownajZModulem1");
        // The four differences are one per user's number; row 0 is user 1 and row 3 user 4.
        QCOMPARE(w.lastLine(), QStringLiteral("Moduł różni się od okna, różnice: 4."));
        ComparisonDialog* dialog = w.commands->comparisonDialog();
        QVERIFY(dialog && dialog->isVisible());
        QTableWidget* table = dialog->table();
        QCOMPARE(table->rowCount(), 4);
        QCOMPARE(table->item(0, 1)->text(), QStringLiteral("Użytkownik 1, tel."));
        QCOMPARE(table->item(0, 2)->text(), LongNumber);
        QCOMPARE(table->item(0, 3)->text(), QStringLiteral("+4860010020012"));
        QCOMPARE(table->item(3, 1)->text(), QStringLiteral("Użytkownik 4, tel."));
        QCOMPARE(table->item(3, 3)->text(), QStringLiteral("+4860010020012W"));
        dialog->close();
    }

    // Settings with a value the module would cut are not programmed: a box
    // names the user and the number, and nothing goes on the line, not even
    // the read of a copy before programming.
    void programmingRefusesAValueTheModuleWouldCut_data()
    {
        QTest::addColumn<bool>("backup");
        QTest::newRow("programming alone") << false;
        QTest::newRow("copy before programming") << true;
    }
    void programmingRefusesAValueTheModuleWouldCut()
    {
        QFETCH(bool, backup);
        // Verify is on in both rows and the backup mark follows the row, so neither check may
        // start before the length check refuses.
        setCheckMarks(true, backup);
        MenuWindowOnModule w;
        TConfigRecord config = w.shown();
        TextToCounted(LongNumber, config.UserPhone[0]);
        // User 2's number has 12 characters, which fits, so the box names user 1 only.
        TextToCounted(QStringLiteral("+48600100200"), config.UserPhone[1]);
        const QString path = home.filePath(QStringLiteral("dlugi-numer.orv"));
        QVERIFY(SaveSettingsFile(config, path, TUserDirectory{}));
        w.window->OpenSettingsFile(path);
        const QByteArray memoryBefore = w.module.memory();

        AnsweredBoxes boxes;
        w.program->setFocus();
        // Space on the focused button presses it as a click would.
        QTest::keyClick(w.program, Qt::Key_Space);
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().caption, QStringLiteral("Uwaga"));
        QCOMPARE(boxes.last().text,
                 QStringLiteral("Nie zaprogramowano: moduł nie przechowałby w całości tych ustawień:\n"
                                "Użytkownik 1, tel.: +48600100200123 (w module byłoby +4860010020012)\n"
                                "Numer użytkownika może mieć najwyżej 12 znaków."));
        QVERIFY(w.program->isEnabled());
        QVERIFY(!QApplication::overrideCursor());
        // The pause lets any stray traffic reach the simulator before the received bytes and
        // memory are compared.
        QTest::qWait(200);
        QCOMPARE(w.module.counters().received, QByteArray());
        QCOMPARE(w.module.memory(), memoryBefore);
        QCOMPARE(w.lines(), QStringList());

        // Cut to what the page allows, the same settings are programmed and pass the check.
        QLineEdit* number = w.window->findChild<QLineEdit*>(QStringLiteral("Enruser1"));
        number->setText(QStringLiteral("+48600100200"));
        w.runProgramming();
        // The box count stays 1: the cut settings raise no new box.
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(w.lastLine(), QStringLiteral("Weryfikacja: moduł zgodny."));
    }

    void moduleCopyHoldsTheModuleAndTheWindowsNames()
    {
        MenuWindowOnModule w;
        // The module's record differs from the window's in a phone, a special text and the exit
        // delay, so the copy can be told from the window.
        TConfigRecord module{};
        SetConfigDefaults(module);
        TextToCounted(QStringLiteral("+48600100200"), module.UserPhone[0]);
        TextToCounted(QStringLiteral("pożar"), module.SpecialSmsText[2][1]);
        module.ExitDelay = 33;
        w.module.setMemory(EncodedImageBytes(module));
        // The name typed into Eosoba1 must reach the copy's user directory.
        w.window->findChild<QLineEdit*>(QStringLiteral("Eosoba1"))->setText(QStringLiteral("Anna"));
        const QByteArray configBefore = BytesOf(w.window->ShownSettings().config);
        const QByteArray imageBefore = BytesOf(w.window->records.ModuleImage);

        const QString path = home.filePath(QStringLiteral("kopia.orv"));
        // FileDialogAnswer answers the save dialog with this path.
        FileDialogAnswer answer(path);
        w.runReading("ZapiszKopieModulu1");
        QVERIFY(answer.answered());
        QCOMPARE(w.lastLine(), QStringLiteral("Kopia modułu zapisana: ") + path);

        TConfigRecord copy{};
        TUserDirectory users{};
        LoadSettingsFile(path, copy, users);
        TModuleImage image;
        EncodeImage(module, image);
        // The copy is compared with the record decoded from the encoded image, since that is what
        // reading the module yields.
        QCOMPARE(BytesOf(copy), BytesOf(DecodedModuleSettings(image)));
        // Names come from the window, numbers from the module.
        QCOMPARE(CountedToText(users.Entry[0].Name), QStringLiteral("Anna"));
        QCOMPARE(CountedToText(copy.UserPhone[0]), QStringLiteral("+48600100200"));
        QCOMPARE(BytesOf(w.window->ShownSettings().config), configBefore);
        QCOMPARE(BytesOf(w.window->records.ModuleImage), imageBefore);
    }

    void verifyAfterProgramming_data()
    {
        QTest::addColumn<int>("corruptAddress");
        QTest::addColumn<bool>("ignoreReadBack");
        QTest::addColumn<QString>("line");
        // -1 means no byte is altered.
        QTest::newRow("module as sent") << -1 << false << QStringLiteral("Weryfikacja: moduł zgodny.");
        // Image byte 1190: the exit delay, stored 5 instead of 4.
        QTest::newRow("faulty byte")
            << 1190 << false
            << QStringLiteral("Weryfikacja: 1 różnica, pierwsza: Dodatkowe, czas na wyjście: wysłano 4, w module 5.");
        QTest::newRow("no reply") << -1 << true
                                  << QStringLiteral("Weryfikacja: moduł nie odpowiedział, zgodności nie sprawdzono.");
    }
    void verifyAfterProgramming()
    {
        QFETCH(int, corruptAddress);
        QFETCH(bool, ignoreReadBack);
        QFETCH(QString, line);
        setCheckMarks(true, false);
        SimulatorOptions options;
        options.corruptAddress = corruptAddress;
        options.ignoreReadBack = ignoreReadBack;
        MenuWindowOnModule w(options);
        // The spin box is set through its inner line edit, as typing would set it.
        w.window->findChild<QAbstractSpinBox*>(QStringLiteral("SE1190"))->findChild<QLineEdit*>()->setText(QStringLiteral("4"));
        w.runProgramming();

        const QStringList lines = w.lines();
        QVERIFY2(lines.contains(QStringLiteral("Programowanie zakończone pomyślnie.")), qPrintable(lines.join('\n')));
        QCOMPARE(w.lastLine(), line);
        // A simulator that ignores the read-back counts none.
        QCOMPARE(w.module.counters().readBacks, ignoreReadBack ? 0 : 1);
        // The difference entry opens only when the check found a difference; a silent module
        // leaves it off.
        QCOMPARE(w.entry("RozniceWeryfikacji1")->isEnabled(), corruptAddress >= 0);
        if (corruptAddress >= 0) {
            w.entry("RozniceWeryfikacji1")->trigger();
            ComparisonDialog* dialog = w.commands->comparisonDialog();
            QVERIFY(dialog && dialog->isVisible());
            QCOMPARE(dialog->table()->rowCount(), 1);
            // For a check after programming, column 2 reads "wysłano" instead of "w oknie".
            QCOMPARE(dialog->table()->horizontalHeaderItem(2)->text(), QStringLiteral("wysłano"));
            dialog->close();
        }
    }

    void backupBeforeProgrammingKeepsWhatTheModuleHeld()
    {
        setCheckMarks(false, true);
        // Removing the folder first makes exactly one copy the expected result.
        QDir(DefaultBackupFolder()).removeRecursively();
        MenuWindowOnModule w;
        TConfigRecord before{};
        SetConfigDefaults(before);
        TextToCounted(QStringLiteral("stary tekst"), before.InputSmsText[0][0]);
        w.module.setMemory(EncodedImageBytes(before));
        // The page now holds a new text while the module still holds the old one, so the copy and
        // the programmed memory can be told apart.
        w.window->findChild<QLineEdit*>(QStringLiteral("ETSMS_We1_Re1"))->setText(QStringLiteral("nowy tekst"));

        w.runProgramming();
        const QStringList files = QDir(DefaultBackupFolder()).entryList({QStringLiteral("*.orv")}, QDir::Files);
        QCOMPARE(files.size(), 1);
        const QString path = QDir(DefaultBackupFolder()).filePath(files[0]);
        QVERIFY(w.lines().contains(QStringLiteral("Kopia zapasowa modułu: ") + path));
        QCOMPARE(w.lastLine(), QStringLiteral("Programowanie zakończone pomyślnie."));
        TConfigRecord copy{};
        TUserDirectory users{};
        LoadSettingsFile(path, copy, users);
        QCOMPARE(CountedToText(copy.InputSmsText[0][0]), QStringLiteral("stary tekst"));
        // Only the first 1195 bytes of memory are compared with the encoded window settings.
        QCOMPARE(w.module.memory().left(1195), EncodedImageBytes(w.window->ShownSettings().config).left(1195));
        // The read for the copy starts before programming starts.
        QVERIFY(w.module.counters().received.startsWith(Wire::StartReadBack + Wire::StartProgramming));
    }

    void failedBackupReadProgramsNothing()
    {
        setCheckMarks(true, true);
        SimulatorOptions options;
        // The ignored read-back makes the read before programming fail, so programming never
        // starts.
        options.ignoreReadBack = true;
        MenuWindowOnModule w(options);
        const QByteArray memoryBefore = w.module.memory();
        QTest::mouseClick(w.program, Qt::LeftButton);
        // The button is off at once: the read is under way.
        QVERIFY(!w.program->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(w.program->isEnabled(), 10000);
        QCOMPARE(w.lines(), (QStringList{QStringLiteral("Brak oprowiedzi z modułu."),
                                         QStringLiteral("Nie zaprogramowano: nie udało się odczytać modułu przed programowaniem.")}));
        QTest::qWait(200);
        // Only the read request went out; no programming bytes followed.
        QCOMPARE(w.module.counters().received, Wire::StartReadBack);
        QCOMPARE(w.module.memory(), memoryBefore);
        QVERIFY(!QApplication::overrideCursor());
    }

    void showBackupsOpensTheFolder()
    {
        QUrl opened;
        SetExternalLinkOpener([&opened](const QUrl& url) { opened = url; });
        MainWindowUnderTest window;
        window.findChild<QAction*>(QStringLiteral("PokazKopieZapasowe1"))->trigger();
        // The hook is emptied right away, so no later window calls into the local variable.
        SetExternalLinkOpener({});
        QCOMPARE(opened, QUrl::fromLocalFile(DefaultBackupFolder()));
        // The backup folder lies under the temporary home because XDG_DATA_HOME points there.
        QVERIFY(DefaultBackupFolder().startsWith(home.path()));
    }
};

// QTEST_MAIN builds the application object and runs the private slots; the moc include is needed
// for the Q_OBJECT class defined in this file.
QTEST_MAIN(TestModuleMenu)
#include "tst_module_menu.moc"
