// The settings-file commands "Zapisz jako ..." and "Odczytaj ..." through the
// menu, with their dialogs answered here.
#include "AnsweredBoxes.h"
#include "DialogAnswer.h"

#include "ConfigRecord.h"
#include "MainWindow.h"
#include "MainWindowUnderTest.h"
#include "NamedPipe.h"
#include "PortTools.h"
#include "SettingsFile.h"
#include "TestBytes.h"
#include "TextCodec.h"
#include "WindowInFolder.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include <cstring>
#include <memory>

namespace {

// Turns both records into one byte stream, so a whole settings state can be compared with a single
// QCOMPARE.
QByteArray CurrentRecords(const SettingsPair& settings)
{
    return SettingsStream(settings.config, settings.users);
}

}  // namespace

class TestMainFiles : public QObject, private WindowInFolder {
    Q_OBJECT

    QLineEdit* edit(const char* name) const { return window->findChild<QLineEdit*>(name); }

    // Types over the text of an edit, as a user does.
    void typeInto(QLineEdit* field, const QString& text)
    {
        // Focus, select all and Backspace clear the field. keyClicks then types the new text as
        // key events.
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }
    // The note is looked up as a plain QWidget, so Ctrl+A selects its old text before Backspace
    // clears it.
    void typeNote(int user, const QString& text)
    {
        QWidget* note = window->findChild<QWidget*>(QString("Muser%1").arg(user));
        QVERIFY(note);
        note->setFocus();
        QTest::keyClick(note, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(note, Qt::Key_Backspace);
        QTest::keyClicks(note, text);
    }
    // The note may be a QPlainTextEdit or a QTextEdit, and either gives its plain text. Any other
    // widget, or no widget at all, gives an empty string.
    QString noteText(int user) const
    {
        QWidget* note = window->findChild<QWidget*>(QString("Muser%1").arg(user));
        if (auto* plain = qobject_cast<QPlainTextEdit*>(note))
            return plain->toPlainText();
        if (auto* rich = qobject_cast<QTextEdit*>(note))
            return rich->toPlainText();
        return {};
    }

    // When proposed is given, the answer stores in it the file name the save dialog offered, which
    // saveProposesTheLastOpenedFile checks.
    void save(const QString& file, QString* proposed = nullptr)
    {
        FileDialogAnswer answer(file, proposed);
        window->findChild<QAction*>("Zapiszjako2")->trigger();
        QVERIFY(answer.answered());
    }
    void open(const QString& file)
    {
        FileDialogAnswer answer(file);
        window->findChild<QAction*>("Odczytaj3")->trigger();
        QVERIFY(answer.answered());
    }

    // The pages edited as a user would: PIN, a user's number, name and note.
    void editPages(const QString& pin, const QString& phone, const QString& name, const QString& note)
    {
        // Fills in the PIN, then user 1's number, name and note. Each step clears the old text
        // first.
        typeInto(edit("EPin"), pin);
        typeInto(edit("Enruser1"), phone);
        typeInto(edit("Eosoba1"), name);
        typeNote(1, note);
        edit("Eosoba2")->setFocus();  // leave the fields, as a user does before a menu
    }

private slots:
    void initTestCase()
    {
        ListOnePort();
    }
    void init() { QVERIFY(start()); }
    void cleanup() { stop(); }

    void savedFileOpensToTheSameSettings()
    {
        editPages("1234", "+48600100200", "Jan Kowalski", "brama");
        // An existing file is replaced without a question.
        QVERIFY(WriteWholeFile(path("ustawienia.orv"), "old contents"));
        save(path("ustawienia.orv"));

        // The window's records after saving are the reference. Decompressing the file and
        // streaming it again must give exactly these bytes.
        const QByteArray saved = CurrentRecords(window->ShownSettings());
        TConfigRecord fileConfig{};
        TUserDirectory fileUsers{};
        DecompressSettings(ReadWholeFile(path("ustawienia.orv")), fileConfig, fileUsers);
        QCOMPARE(SettingsStream(fileConfig, fileUsers), saved);
        QCOMPARE(CountedToText(window->ShownSettings().config.SimPin), QString("1234"));

        // Different edits are made and then the file is opened. Both the records and each field's
        // text must return to the saved values.
        editPages("9999", "+48111", "Ktos inny", "furtka");
        open(path("ustawienia.orv"));

        QCOMPARE(CurrentRecords(window->ShownSettings()), saved);
        QCOMPARE(edit("EPin")->text(), QString("1234"));
        QCOMPARE(edit("Enruser1")->text(), QString("+48600100200"));
        QCOMPARE(edit("Eosoba1")->text(), QString("Jan Kowalski"));
        QCOMPARE(noteText(1), QString("brama"));
    }

    void savedFileGetsTheDefaultSuffix()
    {
        // The name is given without a suffix, and the file must appear with ".orv" added.
        save(path("bez_rozszerzenia"));
        QVERIFY(QFileInfo::exists(path("bez_rozszerzenia.orv")));
    }

    void cancelChangesNothing_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("save") << "Zapiszjako2";
        QTest::newRow("open") << "Odczytaj3";
    }
    void cancelChangesNothing()
    {
        QFETCH(QString, command);
        editPages("4321", "+4812", "Anna", "notatka");
        const QByteArray before = CurrentRecords(window->ShownSettings());

        // An empty file name answers the dialog as a cancel.
        FileDialogAnswer cancel{QString()};
        window->findChild<QAction*>(command)->trigger();
        QVERIFY(cancel.answered());

        QCOMPARE(CurrentRecords(window->ShownSettings()), before);  // the edits are not discarded
        QCOMPARE(edit("EPin")->text(), QString("4321"));
        QCOMPARE(edit("Eosoba1")->text(), QString("Anna"));
        // The folder holds no file at all, so a cancelled save wrote nothing.
        QVERIFY(QDir(folder->path()).entryList(QDir::Files).isEmpty());
    }

    // Each row gives the bytes of a file, the box text expected when opening it, and the second
    // line of the box. For "cut short" the second line is empty, and the empty file shares that
    // row's text but adds "Plik jest pusty.".
    void refusedFileChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("explanation");  // the box's second line

        TConfigRecord config{};
        SetConfigDefaults(config);
        TUserDirectory users{};
        const QByteArray good = CompressSettings(config, users);
        QByteArray damaged = good;
        // XOR with 0x55 flips bits of the second-to-last byte, for example 0x00 becomes 0x55. The
        // file keeps its full length but its packed content no longer reads.
        damaged[damaged.size() - 2] = char(damaged[damaged.size() - 2] ^ 0x55);
        const QString cut("Plik ustawień jest niekompletny: jego zapis urywa się przed końcem.");

        QTest::newRow("not a zlib stream") << QByteArray("this is not a settings file") << QString("Error.")
                                           << QString("To nie jest plik ustawień: jego początek nie pasuje do pliku .orv.");
        QTest::newRow("damaged") << damaged << QString("Error.")
                                 << QString("Plik ustawień jest uszkodzony: jego spakowanej treści nie da się odczytać.");
        // 65 MiB of zero bytes deflate to a small file that unpacks past the 64 MiB limit named in
        // the message.
        QTest::newRow("over the size limit")
            << Deflate(QByteArray(65 * 1024 * 1024, '\0')) << QString("Error.")
            << QString("Plik jest za duży: po rozpakowaniu ma ponad 64 MiB, a plik ustawień ma 2356 bajtów.");
        QTest::newRow("cut short") << good.left(good.size() / 2) << cut << QString();
        QTest::newRow("empty file") << QByteArray() << cut << QString("Plik jest pusty.");
    }
    void refusedFileChangesNothing()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QString, message);
        QFETCH(QString, explanation);
        // A good file is saved first, then newer edits are left unsaved. After the refused open,
        // both the records and the fields must still hold those unsaved edits.
        editPages("1111", "+4822", "Ewa", "stara notatka");
        save(path("dobry.orv"));
        editPages("2222", "+4833", "Nowa", "nowa notatka");  // edits not yet saved
        const QByteArray before = CurrentRecords(window->ShownSettings());

        QVERIFY(WriteWholeFile(path("zly.orv"), contents));
        AnsweredBoxes error;
        open(path("zly.orv"));

        QCOMPARE(error.count(), 1);
        QCOMPARE(error.last().caption, QString("Varnel"));
        QCOMPARE(error.last().text, message);
        QCOMPARE(error.last().informativeText, explanation);
        QCOMPARE(CurrentRecords(window->ShownSettings()), before);
        QCOMPARE(edit("EPin")->text(), QString("2222"));
        QCOMPARE(edit("Eosoba1")->text(), QString("Nowa"));
        QCOMPARE(noteText(1), QString("nowa notatka"));
    }

    void namedPipeIsRefusedAtOnce()
    {
        editPages("1111", "+4822", "Ewa", "stara notatka");
        save(path("dobry.orv"));
        const QByteArray before = CurrentRecords(window->ShownSettings());

        // A named pipe with an .orv name stands where a file would be. Opening it must be refused
        // at once instead of waiting for a writer.
        NamedPipe pipe(path("kolejka.orv"));
        QVERIFY(pipe.made());
        AnsweredBoxes error;
        open(path("kolejka.orv"));

        QVERIFY2(!pipe.readerWasStuck(), "the window waited for a writer on the pipe");
        QCOMPARE(error.count(), 1);
        QCOMPARE(error.last().caption, QString("Varnel"));
        QCOMPARE(error.last().text, QString("Nie można odczytać ustawień z „%1”: to nie jest zwykły plik.").arg(path("kolejka.orv")));
        QCOMPARE(error.last().informativeText, QString("To nie jest zwykły plik, tylko potok, gniazdo albo urządzenie."));
        QCOMPARE(CurrentRecords(window->ShownSettings()), before);
        QCOMPARE(edit("EPin")->text(), QString("1111"));
    }

    void unwritableFileShowsTheReason()
    {
        AnsweredBoxes error;
        // The path runs through folders that do not exist, so the save fails. The box must start
        // with "Cannot create file" and explain that the folder is missing.
        save(path("brak/katalogu/plik.orv"));
        QCOMPARE(error.count(), 1);
        QCOMPARE(error.last().caption, QString("Varnel"));
        QVERIFY2(error.last().text.startsWith("Cannot create file"), qPrintable(error.last().text));
        QCOMPARE(error.last().informativeText, QString("Nie ma folderu, w którym miałby powstać plik."));
    }

    void saveProposesTheLastOpenedFile()
    {
        // Starting from "unset" shows that the dialog really wrote the proposal. The proposal
        // follows only the last opened file: it is empty before any open, and after opening
        // "pierwszy.orv" it stays so even once "drugi.orv" is saved.
        QString proposed = "unset";
        save(path("pierwszy.orv"), &proposed);
        QCOMPARE(proposed, QString());  // nothing opened yet

        open(path("pierwszy.orv"));
        save(path("drugi.orv"), &proposed);
        QCOMPARE(proposed, path("pierwszy.orv"));

        save(path("trzeci.orv"), &proposed);  // still the opened one, not the saved one
        QCOMPARE(proposed, path("pierwszy.orv"));
    }

    void openingSetsTheDependentControls()
    {
        TConfigRecord config{};
        SetConfigDefaults(config);
        TUserDirectory users{};
        // Output1SmsControl must tick ChBFlags_0 and enable EZalWy1 while EZalWy2 stays disabled.
        // PeriodicReport must enable SEtestokr.
        config.OptionFlags = Output1SmsControl | PeriodicReport;
        QVERIFY(WriteWholeFile(path("flagi.orv"), CompressSettings(config, users)));
        open(path("flagi.orv"));

        QVERIFY(window->findChild<QCheckBox*>("ChBFlags_0")->isChecked());
        QVERIFY(window->findChild<QLineEdit*>("EZalWy1")->isEnabled());
        QVERIFY(!window->findChild<QLineEdit*>("EZalWy2")->isEnabled());
        QVERIFY(window->findChild<QWidget*>("SEtestokr")->isEnabled());

        // The same file is rewritten with no flags and opened again, to show that the controls are
        // turned off again and not merely left as they were.
        config.OptionFlags = 0;
        QVERIFY(WriteWholeFile(path("flagi.orv"), CompressSettings(config, users)));
        open(path("flagi.orv"));
        QVERIFY(!window->findChild<QLineEdit*>("EZalWy1")->isEnabled());
        QVERIFY(!window->findChild<QWidget*>("SEtestokr")->isEnabled());
    }
};

QTEST_MAIN(TestMainFiles)
#include "tst_main_files.moc"
