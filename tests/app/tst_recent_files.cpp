// The recent files of the menu "Plik": which files are listed and in what
// order, where they stand, choosing one, a file that is gone, and the list
// kept between starts (in a temporary settings folder).
#include "AnsweredBoxes.h"
#include "DialogAnswer.h"

#include "ConfigRecord.h"
#include "MainWindow.h"
#include "MainWindowUnderTest.h"
#include "PortTools.h"
#include "RecentFiles.h"
#include "SettingsFile.h"
#include "TestBytes.h"
#include "TextCodec.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Each test drives a MainWindowUnderTest through its "Plik" menu, with the file dialogs answered
// by FileDialogAnswer. init gives every test a fresh file folder and an emptied QSettings store. A
// test can call start again to build a new window and list, as a new program start that reads the
// remembered list.
class TestRecentFiles : public QObject {
    Q_OBJECT

    QTemporaryDir settingsFolder;
    // The folder is made anew in init and dropped in cleanup, so tests can reuse the same file
    // names.
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<RecentFiles> recent;
    // The window gets only a raw pointer to recent, so recent must outlive it; start and cleanup
    // both drop the window before recent changes.
    std::unique_ptr<MainWindowUnderTest> window;

    QString path(const QString& name) const { return folder->filePath(name); }
    QLineEdit* edit(const char* name) const { return window->findChild<QLineEdit*>(name); }
    QMenu* fileMenu() const { return window->findChild<QMenu*>("Plik1"); }

    // A window as the program entry makes it, with the remembered list.
    void start()
    {
        // The old window goes first, so it never holds a pointer to the RecentFiles that the next
        // line replaces.
        window.reset();
        // A new RecentFiles reads the list stored in QSettings; storedListIsCleanedWhenRead shows
        // that construction does this.
        recent = std::make_unique<RecentFiles>();
        window = std::make_unique<MainWindowUnderTest>();
        window->setRecentFiles(recent.get());
        window->show();
        // Waiting for activation lets the key presses and menu popups that follow reach this
        // window.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    void writeSettings(const QString& name, const QString& pin)
    {
        // Apart from the PIN, every file holds the same defaults, so the text of EPin shows which
        // file is loaded.
        TConfigRecord config{};
        SetConfigDefaults(config);
        TextToCounted(pin, config.SimPin);
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(CompressSettings(config, TUserDirectory{}));
    }
    void open(const QString& file)
    {
        // The answer is set up before the action is triggered, so it is in place when the file
        // dialog opens; answered() checks that a dialog really came up.
        FileDialogAnswer answer(file);
        window->findChild<QAction*>("Odczytaj3")->trigger();
        QVERIFY(answer.answered());
    }
    void save(const QString& file, QString* proposed = nullptr)
    {
        // When given, proposed receives the path that the save dialog offered.
        FileDialogAnswer answer(file, proposed);
        window->findChild<QAction*>("Zapiszjako2")->trigger();
        QVERIFY(answer.answered());
    }

    // "Plik" as a window without a recent list has it, with the given entries
    // where the recent files stand: before the separator above "Wyjscie".
    QStringList fileMenuWith(const QStringList& recentEntries) const
    {
        // A window without setRecentFiles gives the reference menu. The recent entries are placed
        // just before the action named "N1", so {"RecentFilesSeparator", "RecentFile1"} yields
        // ..., RecentFilesSeparator, RecentFile1, N1, ...
        MainWindowUnderTest plain;
        QStringList names;
        for (QAction* entry : plain.findChild<QMenu*>("Plik1")->actions()) {
            if (entry->objectName() == "N1")
                names << recentEntries;
            names << entry->objectName();
        }
        return names;
    }
    QStringList menuEntries() const
    {
        QStringList names;
        for (QAction* entry : fileMenu()->actions())
            names << entry->objectName();
        return names;
    }
    QStringList recentCaptions() const
    {
        QStringList captions;
        for (QAction* entry : fileMenu()->actions())
            if (entry->objectName().startsWith("RecentFile") && !entry->isSeparator())
                captions << entry->text();
        return captions;
    }
    // Opens "Plik" and presses a key in it, as a user does.
    void pressInFileMenu(Qt::Key key)
    {
        // The menu pops up at the window's top-left corner; showing it is what makes the menu
        // reread the list, as menuReadsTheListWhenItOpens checks.
        fileMenu()->popup(window->mapToGlobal(QPoint(0, 0)));
        QVERIFY(QTest::qWaitForWindowExposed(fileMenu()));
        QTest::keyClick(fileMenu(), key);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(settingsFolder.isValid());
        QCoreApplication::setOrganizationName("VarnelTest");
        QCoreApplication::setApplicationName("VarnelTest");
        // QSettings for the native format and user scope is pointed into the temporary folder,
        // under test names, so the list the tests write stays inside it.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path());
        qunsetenv(ExtraPortsVariable);
        SetSerialPortSource([] { return QStringList{"COM1"}; });
    }
    void init()
    {
        // Clearing the store before start means every test begins with no remembered files.
        QSettings().clear();
        folder = std::make_unique<QTemporaryDir>();
        QVERIFY(folder->isValid());
        start();
    }
    void cleanup()
    {
        window.reset();
        recent.reset();
        folder.reset();
    }

    void noRecentFilesLeaveTheMenuAsItIs()
    {
        QCOMPARE(menuEntries(), fileMenuWith({}));
    }

    void openedAndSavedFilesAreListedMostRecentFirst()
    {
        writeSettings("pierwszy.orv", "1111");
        open(path("pierwszy.orv"));
        // The "&" checks escaping: the caption doubles it ("&3 R&&D.orv") so it is not taken as a
        // mnemonic, while the tooltip shows the path as it is.
        save(path("R&D.orv"));
        save(path("trzeci.orv"));
        open(path("pierwszy.orv"));  // used again: moves to the top, listed once

        QCOMPARE(menuEntries(),
                 fileMenuWith({"RecentFilesSeparator", "RecentFile1", "RecentFile2", "RecentFile3"}));
        QVERIFY(window->findChild<QAction*>("RecentFilesSeparator")->isSeparator());
        // Traced: open pierwszy, save R&D, save trzeci, open pierwszy again gives pierwszy,
        // trzeci, R&D.
        QCOMPARE(recentCaptions(), (QStringList{"&1 pierwszy.orv", "&2 trzeci.orv", "&3 R&&D.orv"}));
        QCOMPARE(window->findChild<QAction*>("RecentFile3")->toolTip(), QDir::toNativeSeparators(path("R&D.orv")));
        QVERIFY(fileMenu()->toolTipsVisible());

        // Remembered between starts.
        start();
        QCOMPARE(recentCaptions(), (QStringList{"&1 pierwszy.orv", "&2 trzeci.orv", "&3 R&&D.orv"}));
    }

    void refusedFilesAreNotListed()
    {
        QFile bad(path("zly.orv"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("not a settings file");
        bad.close();
        AnsweredBoxes error;
        open(path("zly.orv"));
        // There is exactly one error box, and the refused file is added neither to the list nor to
        // the menu.
        QCOMPARE(error.count(), 1);
        QCOMPARE(recent->files(), QStringList());
        QCOMPARE(menuEntries(), fileMenuWith({}));
    }

    void choosingAnEntryOpensIt()
    {
        writeSettings("a.orv", "1111");
        writeSettings("b.orv", "2222");
        open(path("a.orv"));
        open(path("b.orv"));
        QCOMPARE(edit("EPin")->text(), QString("2222"));
        // After a then b, the list is "&1 b.orv", "&2 a.orv", so Key_2 opens a.orv. The typed 9999
        // is thrown away, and a.orv moves back to the top.
        typeIntoPin("9999");  // an edit that opening discards

        pressInFileMenu(Qt::Key_2);
        // QTRY waits for the opening to finish once the event loop has run.
        QTRY_COMPARE(edit("EPin")->text(), QString("1111"));
        QCOMPARE(CountedToText(window->ShownSettings().config.SimPin), QString("1111"));
        QCOMPARE(recentCaptions(), (QStringList{"&1 a.orv", "&2 b.orv"}));

        // The save dialog now proposes the file opened from the list.
        QString proposed;
        save(QString(), &proposed);
        QCOMPARE(proposed, path("a.orv"));
    }

    void missingFileLeavesTheListWithAMessage()
    {
        writeSettings("a.orv", "1111");
        writeSettings("b.orv", "2222");
        open(path("a.orv"));
        open(path("b.orv"));
        // b.orv was opened last, so it is RecentFile1, which is triggered below after it has been
        // deleted.
        QVERIFY(QFile::remove(path("b.orv")));
        const QByteArray before = BytesOf(window->ShownSettings().config);

        AnsweredBoxes message;
        window->findChild<QAction*>("RecentFile1")->trigger();
        QCOMPARE(message.count(), 1);
        QCOMPARE(message.last().caption, QString("Varnel"));
        QCOMPARE(message.last().text, QString("Nie ma już pliku %1. Usunięto go z listy ostatnich plików.")
                                          .arg(QDir::toNativeSeparators(path("b.orv"))));
        QCOMPARE(recentCaptions(), QStringList{"&1 a.orv"});
        // The shown settings stay exactly as they were before the failed open.
        QCOMPARE(BytesOf(window->ShownSettings().config), before);

        // The last one gone too: the menu is as it was with no recent files.
        QVERIFY(QFile::remove(path("a.orv")));
        AnsweredBoxes again;
        window->findChild<QAction*>("RecentFile1")->trigger();
        QCOMPARE(again.count(), 1);
        QCOMPARE(menuEntries(), fileMenuWith({}));
        // After the restart the list is still empty, so the removals were stored as well.
        start();
        QCOMPARE(recent->files(), QStringList());
    }

    void listKeepsTheLastEight()
    {
        // Ten adds with a limit of eight leave plik10 first and plik3 last; plik1 and plik2 drop
        // out.
        for (int i = 1; i <= 10; ++i)
            recent->add(path(QString("plik%1.orv").arg(i)));
        QCOMPARE(recent->files().size(), RecentFiles::Limit);
        QCOMPARE(recent->files().first(), path("plik10.orv"));
        QCOMPARE(recent->files().last(), path("plik3.orv"));
        QCOMPARE(recentCaptions().size(), 8);
        QCOMPARE(recentCaptions().last(), QString("&8 plik3.orv"));

        // Adding plik3 again moves it to the top, and the count stays at the limit.
        recent->add(path("plik3.orv"));
        QCOMPARE(recent->files().first(), path("plik3.orv"));
        QCOMPARE(recent->files().size(), RecentFiles::Limit);
    }

    // Another running window changed the list: the menu shows it when opened.
    void menuReadsTheListWhenItOpens()
    {
        writeSettings("a.orv", "1111");
        // A second RecentFiles writes to the same QSettings, yet the window's menu stays unchanged
        // until it is opened; Escape then closes the refreshed menu.
        RecentFiles other;
        other.add(path("a.orv"));
        QCOMPARE(recentCaptions(), QStringList());
        pressInFileMenu(Qt::Key_Escape);
        QCOMPARE(recentCaptions(), QStringList{"&1 a.orv"});
    }

    void storedListIsCleanedWhenRead()
    {
        // When read back, the empty and relative entries are dropped, "/a/../b/x.orv" and
        // "/b/x.orv" leave a single "/b/x.orv", and the list is cut to eight entries, ending at
        // "/7.orv".
        QSettings().setValue("RecentFiles", QStringList{"", "wzgledny.orv", "/a/../b/x.orv", "/b/x.orv",
                                                        "/1.orv", "/2.orv", "/3.orv", "/4.orv", "/5.orv",
                                                        "/6.orv", "/7.orv", "/8.orv"});
        RecentFiles files;
        QCOMPARE(files.files(), (QStringList{"/b/x.orv", "/1.orv", "/2.orv", "/3.orv", "/4.orv", "/5.orv",
                                             "/6.orv", "/7.orv"}));
    }

private:
    void typeIntoPin(const QString& text)
    {
        QLineEdit* pin = edit("EPin");
        pin->setFocus();
        pin->selectAll();
        QTest::keyClicks(pin, text);
        // Focus is taken off the edit after typing, as a user leaving the field would.
        edit("EPin")->clearFocus();
    }
};

QTEST_MAIN(TestRecentFiles)
#include "tst_recent_files.moc"
