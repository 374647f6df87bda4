// Settings not saved survive the program: typed in a window, kept in the data
// folder, found by the next start (after a close, or a program killed), and
// restored as they were shown; gone again once saved or undone.
#include "AnsweredBoxes.h"
#include "MainWindowUnderTest.h"
#include "SettingsDocument.h"
#include "SettingsFile.h"
#include "TestBytes.h"
#include "UnsavedSettings.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

#include <csignal>

namespace {

// Serializes the window's displayed config and users into one byte stream, so that two settings
// states can be compared byte for byte with QCOMPARE.
QByteArray Shown(const TGlownaF& window)
{
    const SettingsPair shown = window.ShownSettings();
    return SettingsStream(shown.config, shown.users);
}

// Lists only plain files matching the pattern. The default pattern needs the name to end in
// ".orv", so a ".lock" beside a kept file and a file renamed to "*.uszkodzony" are not counted.
QStringList Kept(const QString& folder, const QString& pattern = QStringLiteral("niezapisane-*.orv"))
{
    return QDir(folder).entryList({pattern}, QDir::Files);
}

// Decodes a kept file into the same stream form that Shown gives, so the two can be compared
// directly. A file that cannot be opened gives an empty array.
QByteArray KeptSettings(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const SettingsPair kept = DecodeUnsavedSettings(file.readAll()).settings;
    return SettingsStream(kept.config, kept.users);
}

// Replaces the field's text by key events rather than setText, so the change travels the same way
// as a person's typing. Select-all followed by Backspace clears the old value first. A failed
// QVERIFY here returns only from this helper, not from the calling test.
void TypeCentre(TGlownaF& window, const QString& text)
{
    auto* field = window.findChild<QLineEdit*>(QStringLiteral("Ecsms"));
    QVERIFY(field);
    window.activateWindow();
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

// Tells whether the bar that offers found unsaved settings is visible.
bool BarShown(const TGlownaF& window)
{
    return window.findChild<QWidget*>(QStringLiteral("UnsavedBar"))->isVisible();
}

}  // namespace

class TestUnsavedSettings : public QObject {
    Q_OBJECT

private slots:
    // Every test gets a fresh temporary XDG_DATA_HOME, and the application names are set before
    // DefaultUnsavedFolder is asked. This keeps each test's kept files apart from the user's and
    // from the other tests.
    void init()
    {
        home = std::make_unique<QTemporaryDir>();
        qputenv("XDG_DATA_HOME", home->filePath(QStringLiteral("data")).toLocal8Bit());
        QCoreApplication::setOrganizationName(QStringLiteral("Varnel"));
        QCoreApplication::setApplicationName(QStringLiteral("Varnel"));
        folder = DefaultUnsavedFolder();
    }
    // Destroying the QTemporaryDir removes it along with every file kept in it, so nothing carries
    // over to the next test.
    void cleanup() { home.reset(); }

    // Typing is kept a moment later; the status bar tells, and undoing back to
    // the start, or saving, removes the file.
    void keptWhileChanged()
    {
        // Before any typing, the modified mark is empty and no bar is shown.
        auto window = ShowMainWindow();
        window->KeepUnsavedSettings(folder);
        auto* mark = window->findChild<QLabel*>(QStringLiteral("ModifiedMark"));
        QVERIFY(mark);
        QCOMPARE(mark->text(), QString());
        QVERIFY(!BarShown(*window));

        TypeCentre(*window, QStringLiteral("48601000310"));
        QCOMPARE(mark->text(), QStringLiteral("zmienione"));
        // Polls until exactly one kept file appears, because the file is written after a delay
        // rather than on the keystroke.
        QTRY_COMPARE(Kept(folder).size(), 1);
        const QString kept = QDir(folder).filePath(Kept(folder).first());
        QCOMPARE(KeptSettings(kept), Shown(*window));

        // Undoing back to the unmodified state must clear the mark and delete the kept file
        // immediately; this is checked without waiting.
        window->document().history().undo();
        QCOMPARE(mark->text(), QString());
        QVERIFY(!QFile::exists(kept));

        // Redo makes the document modified again, so the kept file reappears under the same name.
        window->document().history().redo();
        QTRY_VERIFY(QFile::exists(kept));
        // Writing the shown settings to a file and giving the document that file counts as saving,
        // so the kept file goes away and the mark clears.
        const QString saved = home->filePath(QStringLiteral("ustawienia.orv"));
        SaveSettingsFile(window->ShownSettings().config, saved, window->ShownSettings().users);
        window->document().setFile(saved);
        QVERIFY(!QFile::exists(kept));
        QCOMPARE(mark->text(), QString());

        // Once the document has a file, a change shows the file name followed by " *" instead of
        // the plain mark.
        TypeCentre(*window, QStringLiteral("48601000311"));
        QCOMPARE(mark->text(), QStringLiteral("ustawienia.orv *"));
    }

    // A second window keeps its own and does not offer the first one's.
    void twoWindowsKeepTheirOwn()
    {
        auto first = ShowMainWindow();
        first->KeepUnsavedSettings(folder);
        TypeCentre(*first, QStringLiteral("48601000310"));
        // Waits for the first window's file, so that the second window's check below meets a file
        // that really exists.
        QTRY_COMPARE(Kept(folder).size(), 1);
        auto second = ShowMainWindow();
        second->KeepUnsavedSettings(folder);
        QVERIFY(!BarShown(*second));
    }

    // Closed with changes; the program started on the folder offers them
    // (it holds the file) and is killed; the next start still finds them and
    // restores them as the first window showed them, as one step.
    void restoredAfterAKill()
    {
        // The window lives only inside the block, so it is destroyed while it still holds changes.
        // The kept file must survive that, and this is checked without waiting.
        QByteArray shown;
        {
            auto window = ShowMainWindow();
            window->KeepUnsavedSettings(folder);
            TypeCentre(*window, QStringLiteral("48601000310"));
            shown = Shown(*window);
        }
        QCOMPARE(Kept(folder).size(), 1);
        const QString kept = QDir(folder).filePath(Kept(folder).first());

        // Starts the real program with the offscreen platform and the same XDG_DATA_HOME and HOME,
        // so it looks in the same folder. Its output is forwarded into the test log.
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home->filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("HOME"), home->path());
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(QStringLiteral(VARNEL_PROGRAM), {});
        QVERIFY(program.waitForStarted());
        // A ".lock" beside the kept file is the sign that the program has found the file and holds
        // it. The wait allows up to 20 s for the program to start.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(kept + QStringLiteral(".lock")), 20000);
        // While another process holds the file, a window here must not offer it.
        auto busy = ShowMainWindow();
        busy->KeepUnsavedSettings(folder);
        QVERIFY2(!BarShown(*busy), "settings another program offers are offered twice");
        busy.reset();
        // SIGKILL gives the program no chance to release or remove anything, so the next start
        // meets what a crash leaves behind.
        QCOMPARE(::kill(pid_t(program.processId()), SIGKILL), 0);
        QVERIFY(program.waitForFinished(20000));

        auto window = ShowMainWindow();
        window->KeepUnsavedSettings(folder);
        QVERIFY(BarShown(*window));
        const QString text = window->findChild<QLabel*>(QStringLiteral("UnsavedText"))->text();
        // Only the fixed start and end of the message are compared; the part between them is not
        // checked.
        QVERIFY2(text.startsWith(QStringLiteral("Znaleziono niezapisane ustawienia z ")) && text.endsWith(QStringLiteral(" (bez pliku).")),
                 qPrintable(text));
        // Keeps the startup settings, to check that undo after the restore returns to them.
        const QByteArray start = Shown(*window);
        // Restoring hides the bar and shows the first window's settings. It removes the old file,
        // and the window, now modified, keeps exactly one file of its own under another name with
        // the same settings.
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("Przywroc")), Qt::LeftButton);
        QVERIFY(!BarShown(*window));
        QCOMPARE(Shown(*window), shown);
        QVERIFY(!QFile::exists(kept));
        QCOMPARE(Kept(folder).size(), 1);
        QCOMPARE(KeptSettings(QDir(folder).filePath(Kept(folder).first())), shown);

        // A single undo returns to the startup settings, which shows the restore was one undo
        // step. With no changes left, nothing stays kept.
        window->document().history().undo();
        QCOMPARE(Shown(*window), start);
        QCOMPARE(Kept(folder).size(), 0);
    }

    // "Odrzuć" removes the file; the settings stay the start's.
    void dropped()
    {
        {
            // The first window is destroyed with changes, leaving a kept file for the next window
            // to find.
            auto window = ShowMainWindow();
            window->KeepUnsavedSettings(folder);
            TypeCentre(*window, QStringLiteral("48601000310"));
        }
        auto window = ShowMainWindow();
        window->KeepUnsavedSettings(folder);
        QVERIFY(BarShown(*window));
        // Discarding hides the bar, removes the kept file and leaves the document unmodified.
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("Odrzuc")), Qt::LeftButton);
        QVERIFY(!BarShown(*window));
        QCOMPARE(Kept(folder).size(), 0);
        QVERIFY(!window->document().modified());
    }

    // A damaged file is put aside, said in the information list, never opened.
    void damagedIsSetAside()
    {
        QVERIFY(QDir().mkpath(folder));
        // Writes a file whose name matches the kept-file pattern but whose contents after the
        // first lines are not a valid stream.
        QFile damaged(QDir(folder).filePath(QStringLiteral("niezapisane-1-1.orv")));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write("varnel-niezapisane 1\n2026-12-13T14:05:07Z\n\nnot a stream");
        damaged.close();

        auto window = ShowMainWindow();
        window->KeepUnsavedSettings(folder);
        // The damaged file is not offered and not loaded. It is renamed with the "uszkodzony"
        // extension, and one entry about it appears in the list.
        QVERIFY(!BarShown(*window));
        QVERIFY(!window->document().modified());
        QCOMPARE(Kept(folder).size(), 0);
        QCOMPARE(Kept(folder, QStringLiteral("*.uszkodzony")).size(), 1);
        auto* list = window->findChild<QListWidget*>(QStringLiteral("ListBox1"));
        QCOMPARE(list->count(), 1);
        QVERIFY2(list->item(0)->text().contains(QStringLiteral("uszkodzone")), qPrintable(list->item(0)->text()));
    }

private:
    // Held by unique_ptr so that init and cleanup can create and remove a fresh directory for each
    // test.
    std::unique_ptr<QTemporaryDir> home;
    // The kept-files folder for the current test, set in init.
    QString folder;
};

QTEST_MAIN(TestUnsavedSettings)
#include "tst_unsaved_settings.moc"
