// The main window's frame: start-up, the port list, the information list, the
// link buttons' busy state, the menus and the help commands.
#include "AnsweredBoxes.h"
#include "DialogAnswer.h"

#include "About.h"
#include "ConfigRecord.h"
#include "ExternalLinks.h"
#include "LinkExchange.h"
#include "MainWindow.h"
#include "MainWindowUnderTest.h"
#include "MenuCaption.h"
#include "ModuleLine.h"
#include "PortTools.h"
#include "SettingsFile.h"
#include "SettingsModel.h"
#include "SettingsPages.h"
#include "SettingsPair.h"
#include "TestBytes.h"
#include "TextCodec.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

#include <cstring>
#include <memory>

// Each test gets a fresh MainWindowUnderTest from init(), built after a serial port source is
// installed; cleanup() destroys it and then empties the port source and the external link opener,
// so a hook set inside one test never reaches the next.
class TestMainWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindowUnderTest> window;

    // Reads the texts of ListBox1 from row 0 downwards, so comparisons see the lines in the order
    // the list shows them, oldest first.
    QStringList infoLines() const
    {
        QStringList lines;
        auto* list = window->findChild<QListWidget*>("ListBox1");
        for (int i = 0; i < list->count(); ++i)
            lines << list->item(i)->text();
        return lines;
    }
    // Both helpers search the whole widget tree by object name and return null when no child
    // carries that name; the tests call members on the result without checking it.
    QAction* action(const char* name) const { return window->findChild<QAction*>(name); }
    QPushButton* button(const char* name) const { return window->findChild<QPushButton*>(name); }

private slots:
    void initTestCase()
    {
        // Runs once for the whole run: with the variable named by ExtraPortsVariable unset, every
        // window's environment is the same whatever the shell had set.
        qunsetenv(ExtraPortsVariable);
    }
    void init()
    {
        // The names are deliberately unsorted, with COM10 between COM2 and COM1, so a test can
        // tell a textual sort from the order the source gave.
        SetSerialPortSource([] { return QStringList{"COM2", "COM10", "COM1"}; });
        // Made after the source is set, because the window asks the source for ports when it is
        // built; portFieldShowsTheSortedPorts repeats the same order.
        window = std::make_unique<MainWindowUnderTest>();
    }
    void cleanup()
    {
        window.reset();
        SetSerialPortSource({});
        SetExternalLinkOpener({});
    }

    // Only the page shown is made at start; another page is made when the
    // user first shows it, and shows the settings loaded before that.
    void pagesAreMadeWhenFirstShown()
    {
        // The temporary folder and the file in it are removed when the test returns.
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("klient.orv"));
        // Index 1 is the second user, whose number and name the page shows in Enruser2 and
        // Eosoba2.
        SettingsPair settings = SettingsPair::StartUp();
        TextToCounted(QStringLiteral("+48601234567"), settings.config.UserPhone[1]);
        TextToCounted(QStringLiteral("Jan"), settings.users.Entry[1].Name);
        // The file holds both the configuration record and the user directory, so one open
        // restores the number and the name together.
        SaveSettingsFile(settings.config, file, settings.users);

        // The records are declared before the window, so they outlive it; this window is built
        // directly rather than through MainWindowUnderTest.
        TProgramRecords records;
        TGlownaF fresh(records);
        fresh.show();
        // Waiting for exposure makes sure the shown page has been built before its fields are
        // looked up.
        QVERIFY(QTest::qWaitForWindowExposed(&fresh));
        QVERIFY(fresh.findChild<QLineEdit*>("EPin"));
        // Each of these names belongs to a page that is not shown at start, so none may exist yet.
        for (const char* other : {"Enruser2", "ETSMS_We1_Re1", "ETSpecSMS_We3_Re1", "EZalWy1"})
            QVERIFY2(!fresh.findChild<QLineEdit*>(other), other);

        // The file is opened while the phone page does not exist yet, so that page must take the
        // loaded values when it is built, not the defaults.
        fresh.OpenSettingsFile(file);
        QTabBar* tabs = fresh.pages()->tabBar();
        // Clicking the centre of tab 1, the second tab, goes through the tab bar as a user's click
        // would and builds only that page.
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        auto* number = fresh.findChild<QLineEdit*>("Enruser2");
        QVERIFY(number);
        QVERIFY(number->isVisible());
        QCOMPARE(number->text(), QStringLiteral("+48601234567"));
        QCOMPARE(fresh.findChild<QLineEdit*>("Eosoba2")->text(), QStringLiteral("Jan"));
        QVERIFY(!fresh.findChild<QLineEdit*>("ETSMS_We1_Re1"));

        // What is typed into the new page is what the window holds.
        number->setFocus();
        // Select-all, Delete and typing send real key events, so the page's own edit handling
        // runs; ShownSettings then reads the number back from the page.
        number->selectAll();
        QTest::keyClick(number, Qt::Key_Delete);
        QTest::keyClicks(number, "+49");
        QCOMPARE(CountedToText(fresh.ShownSettings().config.UserPhone[1]), QStringLiteral("+49"));
    }

    void startsWithItsFrame()
    {
        // The name, title and size are fixed: the size must equal TGlownaF::InnerSize exactly.
        QCOMPARE(window->objectName(), QString("GlownaF"));
        QCOMPARE(window->windowTitle(), QString("Varnel v 1.0"));
        QCOMPARE(window->size(), TGlownaF::InnerSize);
        QCOMPARE(button("Bprogramuj")->text(), QString("programuj"));
        QCOMPARE(button("BBload")->text(), QString("Odczyt ustawień."));
        // Exact pixel geometries: the two buttons sit side by side at y 8 with a gap of 7 pixels
        // between them (176 + 81 = 257, next at 264).
        QCOMPARE(button("Bprogramuj")->geometry(), QRect(176, 8, 81, 33));
        QCOMPARE(button("BBload")->geometry(), QRect(264, 8, 105, 33));
        QVERIFY(button("Bprogramuj")->isEnabled());
        QVERIFY(button("BBload")->isEnabled());
        QVERIFY(!window->link()->waitingForReply());
        // 6000 is the link's starting reply timeout; the module-menu tests lower the same reader
        // setting to 1500.
        QCOMPARE(window->link()->replyTimeout(), 6000);
        QVERIFY(infoLines().isEmpty());
        QVERIFY(window->findChild<QStatusBar*>("StatusBar1")->currentMessage().isEmpty());

        SettingsPages* pages = window->pages();
        QCOMPARE(pages->objectName(), QString("PageControl2"));
        const QStringList captions{"Podstawowe", "numery telefonów", "Wejścia", "Wejścia specjalne", "Wyjścia"};
        QCOMPARE(pages->count(), captions.size());
        for (int i = 0; i < pages->count(); ++i) {
            QCOMPARE(pages->tabText(i), captions[i]);
            // Sheet names count from one while tab indices count from zero: tab 0 holds TabSheet1,
            // tab 4 holds TabSheet5.
            QCOMPARE(pages->widget(i)->objectName(), QString("TabSheet%1").arg(i + 1));
        }
        QCOMPARE(pages->currentIndex(), 0);
        // At this size every page's controls fit: no page scrolls but the
        // inputs' rows, which always do.
        for (int i = 0; i < pages->count(); ++i) {
            // Showing each page in turn also builds it, so the scroll-bar check sees every page's
            // controls.
            pages->setCurrentIndex(i);
            // A scroll area's bars sit inside a container widget, so their grandparent is the area
            // itself; only bars of the area named ScrollBox1Area may be visible.
            for (const QScrollBar* bar : pages->widget(i)->findChildren<QScrollBar*>())
                QVERIFY2(!bar->isVisible() || bar->parentWidget()->parentWidget()->objectName() == "ScrollBox1Area",
                         qPrintable(pages->tabText(i)));
        }
        pages->setCurrentIndex(0);
    }

    void startUpPutsDefaultsIntoConfigAndPages()
    {
        // The start-up values, as the pages show them.
        QVERIFY(SameBytes(window->ShownSettings().config, StoredAfterOpening(SettingsPair::StartUp().config)));

        // The pages show the defaults as their controls allow: the settings
        // held are the shown values, e.g. the SMS confirmation wait of 0
        // shows as the spin box's minimum 10.
        QCOMPARE(int(window->ShownSettings().config.SmsConfirmWait), 10);

        // With the start-up defaults the centre combo shows the entry with the text "inne".
        auto* centre = window->findChild<QComboBox*>("CBcentrum");
        QVERIFY(centre);
        QCOMPARE(centre->currentText(), QString("inne"));
    }

    // The first row is the list init() installs; "COM10" sorts before "COM2" because the
    // comparison is by text, duplicates stay, and an empty source gives an empty combo.
    void portFieldShowsTheSortedPorts_data()
    {
        QTest::addColumn<QStringList>("system");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("textual order") << QStringList{"COM2", "COM10", "COM1"} << QStringList{"COM1", "COM10", "COM2"};
        QTest::newRow("duplicates kept") << QStringList{"COM1", "COM1"} << QStringList{"COM1", "COM1"};
        QTest::newRow("no ports") << QStringList{} << QStringList{};
    }
    void portFieldShowsTheSortedPorts()
    {
        QFETCH(QStringList, system);
        QFETCH(QStringList, listed);
        // The old window goes first, then the row's source is set, so the new window reads this
        // row's list.
        window.reset();
        SetSerialPortSource([system] { return system; });
        window = std::make_unique<MainWindowUnderTest>();
        // The test waits until the window reports its port list ready; a false result fails the
        // row before the combo is read.
        QVERIFY(window->waitForPortList());

        auto* port = window->findChild<QComboBox*>("CBcom");
        QStringList items;
        for (int i = 0; i < port->count(); ++i)
            items << port->itemText(i);
        QCOMPARE(items, listed);
        // With no ports there is no current item, so the index is -1 and PortName must be empty,
        // which is what listed.value(0) gives for an empty list.
        QCOMPARE(port->currentIndex(), listed.isEmpty() ? -1 : 0);
        QCOMPARE(window->PortName(), listed.value(0));
        // Reading the ports, even none, writes nothing to the information list.
        QVERIFY(infoLines().isEmpty());
    }

    void tabGoesAlongTheStripIntoThePages()
    {
        window->show();
        // Focus moves only in the active window, so the test waits for activation, not just
        // exposure.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        auto* port = window->findChild<QComboBox*>("CBcom");
        port->setFocus();
        // Each key goes to whatever widget holds focus at that moment, as a user's key would.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), button("Bprogramuj"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), button("BBload"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // The third Tab may land on the page control itself or on a widget inside it; either
        // counts.
        QVERIFY(window->pages()->isAncestorOf(QApplication::focusWidget())
                || QApplication::focusWidget() == window->pages());
    }

    void typedPortNameIsUsed()
    {
        auto* port = window->findChild<QComboBox*>("CBcom");
        port->setFocus();
        // Selecting the edit's text first lets the typed path replace it; PortName returns the
        // typed text even though it is no item of the list.
        port->lineEdit()->selectAll();
        QTest::keyClicks(port, "/dev/pts/4");
        QCOMPARE(window->PortName(), QString("/dev/pts/4"));
    }

    void everyFieldIsNamedForScreenReaders()
    {
        // Edits, spin boxes and combo boxes anywhere in the window carry their
        // label as accessible name; the line edits inside spin and combo boxes
        // and the never-shown edits of the unused sources are not fields.
        QStringList unnamed;
        // Counts the fields checked, so the final bound can show the loop saw every page.
        int fields = 0;
        // Excludes exactly four edits: ETSpecSMS_We4_Re1, ETSpecSMS_We4_Re2, ETSpecSMS_We6_Re1 and
        // ETSpecSMS_We6_Re2.
        const QRegularExpression unusedSource(QStringLiteral("^ETSpecSMS_We[46]_Re[12]$"));
        for (QWidget* w : window->findChildren<QWidget*>()) {
            const bool field = qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w)
                               || qobject_cast<QComboBox*>(w) || qobject_cast<QPlainTextEdit*>(w);
            // Inner editors are skipped by their parent widget; anything whose top-level window is
            // a file dialog is skipped as well.
            const bool inner = qobject_cast<QAbstractSpinBox*>(w->parentWidget()) || qobject_cast<QComboBox*>(w->parentWidget())
                               || qobject_cast<QFileDialog*>(w->window());
            if (!field || inner || unusedSource.match(w->objectName()).hasMatch())
                continue;
            ++fields;
            // A name made only of spaces counts as missing.
            if (w->accessibleName().trimmed().isEmpty())
                unnamed << w->objectName();
        }
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(", ")));
        // Without this bound the test would also pass if the search found few fields.
        QVERIFY2(fields > 70, qPrintable(QString::number(fields)));  // every page's fields were seen
    }

    void informationListKeepsSevenLines_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<QStringList>("after");
        // Seven lines are kept: six old lines plus the new one fit, while with seven the oldest,
        // "1", is deleted.
        QTest::newRow("6 -> 7, nothing deleted") << 6 << QStringList{"1", "2", "3", "4", "5", "6", "new"};
        QTest::newRow("7 -> 7, oldest deleted") << 7 << QStringList{"2", "3", "4", "5", "6", "7", "new"};
    }
    void informationListKeepsSevenLines()
    {
        QFETCH(int, before);
        QFETCH(QStringList, after);
        for (int i = 1; i <= before; ++i)
            window->AddInfoLine(QString::number(i));
        // The returned value is the new line's row, 6 in both rows, because the list then holds
        // seven lines and counts rows from zero.
        QCOMPARE(window->AddInfoLine("new"), 6);
        QCOMPARE(infoLines(), after);
    }

    // What the line says reaches the list: its lines, and the progress line
    // rewritten in place. Texts that come faster than a screen shows them are
    // written once per interval: the first at once, the newest at the
    // interval's end, or at once when a line is added below it, so that the
    // list never keeps an older text than the line gave.
    void progressLineIsRewrittenInPlace_data()
    {
        QTest::addColumn<bool>("lineAfter");
        QTest::newRow("the interval ends") << false;
        QTest::newRow("a line is added below") << true;
    }
    void progressLineIsRewrittenInPlace()
    {
        QFETCH(bool, lineAfter);
        const QString started = QStringLiteral("Rozpoczęcie programowania.");
        // "postęp: " is not kept as a line of its own: after the first progress text the list
        // holds only the start line and that text.
        window->line().say(started);
        window->line().say("postęp: ");
        emit window->line().progressLine("Postęp: 3% ##");
        // The first progress text of an interval is written at once.
        QCOMPARE(infoLines(), (QStringList{started, "Postęp: 3% ##"}));

        // Both texts arrive within the same interval; the 7% text must never remain in the list.
        emit window->line().progressLine("Postęp: 7% ####");
        emit window->line().progressLine("Postęp: 11% ######");
        if (lineAfter) {
            window->line().say("Programowanie zakończone.");
            // The added line forces the newest progress text, 11%, into place before the line is
            // written below it.
            QCOMPARE(infoLines(), (QStringList{started, "Postęp: 11% ######", "Programowanie zakończone."}));
        } else {
            // QTRY_COMPARE keeps polling, letting the interval end and the newest text be written.
            QTRY_COMPARE(infoLines(), (QStringList{started, "Postęp: 11% ######"}));
        }
    }

    void busyStateIsSetAndUndoneOnce()
    {
        QVERIFY(!QApplication::overrideCursor());
        // Setting busy twice must push one wait cursor only: the window tracks its state, not the
        // number of calls.
        window->SetProgrammingBusy(true);
        window->SetProgrammingBusy(true);
        QVERIFY(QApplication::overrideCursor());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        QVERIFY(!button("Bprogramuj")->isEnabled());
        QVERIFY(!button("BBload")->isEnabled());

        window->SetProgrammingBusy(false);
        QVERIFY(!QApplication::overrideCursor());  // one set, one restore
        QVERIFY(button("Bprogramuj")->isEnabled());
        QVERIFY(button("BBload")->isEnabled());
        // Clearing when not busy leaves the cursor stack untouched.
        window->SetProgrammingBusy(false);
        QVERIFY(!QApplication::overrideCursor());
    }

    void linkErrorShowsAnErrorBox()
    {
        // AnsweredBoxes records the message boxes instead of showing them, so the test reads
        // caption and text without a user.
        AnsweredBoxes answer;
        emit window->line().linkError("WriteFile function failed");
        QCOMPARE(answer.count(), 1);
        QCOMPARE(answer.last().caption, QString("Varnel"));
        // The box text is the link's error text with a full stop added.
        QCOMPARE(answer.last().text, QString("WriteFile function failed."));
    }

    // A bigger window gives its room to the pages; the information list keeps its height.
    void pagesTakeTheRoom()
    {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        auto* info = window->findChild<QWidget*>("GroupBox1");
        const int pagesHeight = window->pages()->height();
        const int infoHeight = info->height();
        // 440 is the page control's height at TGlownaF::InnerSize.
        QCOMPARE(pagesHeight, 440);
        QVERIFY(infoHeight > 100);
        // The window grows by 120 by 200; all 200 extra pixels of height go to the pages and all
        // 120 of width as well.
        window->resize(TGlownaF::InnerSize + QSize(120, 200));
        // QTRY_COMPARE waits because the layout applies the new size from the event loop.
        QTRY_COMPARE(window->pages()->height(), pagesHeight + 200);
        QCOMPARE(info->height(), infoHeight);
        QCOMPARE(window->pages()->width(), TGlownaF::InnerSize.width() + 120);
    }

    void menusCarryTheirCaptions_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("visible");
        // clang-format off
        QTest::newRow("Odczytaj3") << "Odczytaj3" << "Odczytaj ..." << true;
        QTest::newRow("Zapiszjako2") << "Zapiszjako2" << "Zapisz jako ..." << true;
        QTest::newRow("Porownajzplikiem1") << "Porownajzplikiem1" << "Porównaj z plikiem ..." << true;
        QTest::newRow("Wyjscie1") << "Wyjscie1" << "Wyjscie" << true;
        QTest::newRow("Info") << "Info" << "O programie" << true;
        QTest::newRow("Kotaktzdziaemtechnicznym1") << "Kotaktzdziaemtechnicznym1" << "Kotakt z działem technicznym" << true;
        QTest::newRow("Wyslijustwieniadodziautechnicznego1") << "Wyslijustwieniadodziautechnicznego1"
                                                             << "Wyslij ustawienia do działu technicznego" << true;
        // clang-format on
    }
    void menusCarryTheirCaptions()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(bool, visible);
        QAction* entry = window->findChild<QAction*>(name);
        QVERIFY(entry);
        QCOMPARE(Caption(entry), caption);
        QCOMPARE(entry->isVisible(), visible);
    }

    // Every menu and entry can be reached by Alt and a letter, none twice in one menu.
    void everyMenuEntryHasItsOwnMnemonic()
    {
        // A std::function is needed because the lambda calls itself for submenus, and a lambda
        // held in auto cannot name itself.
        const std::function<void(const QList<QAction*>&, const QString&)> check = [&](const QList<QAction*>& entries,
                                                                                      const QString& where) {
            QSet<QChar> letters;
            for (const QAction* entry : entries) {
                // Separators have no text and no mnemonic.
                if (entry->isSeparator())
                    continue;
                const QString text = entry->text();
                // The first '&' marks the mnemonic: for "&Plik" the mark is 0 and the letter 'p';
                // a '&' as last character has no letter and fails.
                const qsizetype mark = text.indexOf(u'&');
                QVERIFY2(mark >= 0 && mark + 1 < text.size(), qPrintable(where + " → " + text));
                // Letters are lowered, so 'P' and 'p' in one menu count as the same key.
                const QChar letter = text[mark + 1].toLower();
                QVERIFY2(!letters.contains(letter), qPrintable(where + " → " + text));
                letters.insert(letter);
                if (entry->menu())
                    check(entry->menu()->actions(), Caption(entry));
            }
        };
        check(window->menuBar()->actions(), "menu");
    }

    void menuOrder()
    {
        QMenuBar* bar = window->menuBar();
        // Exactly four top-level menus, in the order file, edit, module, help.
        QCOMPARE(bar->actions().size(), 4);
        QMenu* file = window->findChild<QMenu*>("Plik1");
        QMenu* edit = window->findChild<QMenu*>("Edycja1");
        QMenu* module = window->findChild<QMenu*>("Modul1");
        QMenu* help = window->findChild<QMenu*>("Pomoc1");
        QCOMPARE(bar->actions()[0], file->menuAction());
        QCOMPARE(bar->actions()[1], edit->menuAction());
        QCOMPARE(bar->actions()[2], module->menuAction());
        QCOMPARE(bar->actions()[3], help->menuAction());
        QCOMPARE(Caption(module), QString("Moduł"));
        QCOMPARE(Caption(file), QString("Plik"));
        QCOMPARE(Caption(help), QString("Pomoc"));

        QStringList fileEntries;
        for (QAction* entry : file->actions())
            fileEntries << entry->objectName();
        QCOMPARE(fileEntries, (QStringList{"Odczytaj3", "Zapiszjako2", "Porownajzplikiem1", "PodgladWydruku1", "Drukuj1",
                                           "ZapiszjakoPdf1", "N1", "Wyjscie1"}));
        // N1 is the separator between ZapiszjakoPdf1 and Wyjscie1.
        QVERIFY(action("N1")->isSeparator());

        QMenu* problems = window->findChild<QMenu*>("Rozwiazywanieproblemw1");
        QCOMPARE(Caption(problems), QString("Rozwiazywanie problemów"));
        // The help menu holds exactly the Info entry followed by the problems submenu.
        QCOMPARE(help->actions(), (QList<QAction*>{action("Info"), problems->menuAction()}));
    }

    void exitClosesAtOnce()
    {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        action("Wyjscie1")->trigger();
        QVERIFY(!window->isVisible());
        // No modal widget after closing means no question was asked before exit.
        QVERIFY(!QApplication::activeModalWidget());  // no question asked
    }

    void aboutBoxShowsAndOpensTheWebSite()
    {
        TAboutBox about(window.get());
        // The test supplies the box, so it can check its state after the window has shown it.
        window->setAboutBox(&about);
        QList<QUrl> opened;
        SetExternalLinkOpener([&opened](const QUrl& url) { opened << url; });

        QString caption, productName, version;
        QSize size, emblem;
        // The callback runs while the box is up: it records what is shown, clicks the Comments
        // label, which must go through the link opener, then closes the box with OK.
        DialogAnswer<TAboutBox> answer([&](TAboutBox* box) {
            caption = box->windowTitle();
            size = box->size();
            emblem = box->findChild<QLabel*>("ProgramIcon")->pixmap().size();
            productName = box->findChild<QLabel*>("ProductName")->text();
            version = box->findChild<QLabel*>("Version")->text();
            auto* comments = box->findChild<QLabel*>("Comments");
            QTest::mouseClick(comments, Qt::LeftButton, {}, comments->rect().center());
            QTest::mouseClick(box->findChild<QPushButton*>("OKButton"), Qt::LeftButton);
        });
        // The checks after this line rely on the box having been answered and closed before
        // trigger returns.
        action("Info")->trigger();

        QVERIFY(answer.answered());
        QVERIFY(!about.isVisible());
        QCOMPARE(caption, QString("About"));
        QCOMPARE(size, QSize(298, 213));
        QCOMPARE(emblem, QSize(140, 140));
        QCOMPARE(productName, QString("Varnel"));
        QCOMPARE(version, QString("Version 0.9"));
        QCOMPARE(opened, (QList<QUrl>{QUrl("https://www.example.com/varnel")}));
    }

    void supportMailGoesToTheMailProgram()
    {
        QList<QUrl> opened;
        SetExternalLinkOpener([&opened](const QUrl& url) { opened << url; });
        // Mail goes through the same opener hook as web links, as one mailto URL carrying the
        // subject.
        action("Kotaktzdziaemtechnicznym1")->trigger();
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened[0].toString(), QString("mailto:support@example.com?subject=Uwagi do programu Varnel"));
    }
};

// QTEST_MAIN builds the application object and runs every private slot; the moc include is needed
// because the Q_OBJECT class is defined in this file.
QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
