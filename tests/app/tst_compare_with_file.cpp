// "Plik" → "Porównaj z plikiem ..." through the menu, its dialogs answered here:
// the window's settings as it holds them now against a file, leaving the
// window, Config and Users as they were.
#include "AnsweredBoxes.h"
#include "DialogAnswer.h"

#include "ComparisonDialog.h"
#include "ConfigRecord.h"
#include "MainWindowUnderTest.h"
#include "PortTools.h"
#include "SettingsFile.h"
#include "TestBytes.h"
#include "WindowInFolder.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// One row of the differences table: section, setting, in the window, in the file.
using Row = QStringList;

}  // namespace

// Each test gets the window, folder and path() of WindowInFolder: init() verifies start() before
// the test body and cleanup() calls stop() after it, so edits made in one test do not reach the
// next.
class TestCompareWithFile : public QObject, private WindowInFolder {
    Q_OBJECT

    QLineEdit* edit(const char* name) const { return window->findChild<QLineEdit*>(name); }
    // The note of a user is found by object name "Muser" followed by the number, so note(1) looks
    // up "Muser1"; if no such widget exists the result is null.
    QPlainTextEdit* note(int user) const { return window->findChild<QPlainTextEdit*>(QString("Muser%1").arg(user)); }

    // Replaces whatever the field holds by sending key events, so the window reacts as it would to
    // a user rather than to a value set from code.
    void typeInto(QWidget* field, const QString& text)
    {
        field->setFocus();
        // A line edit selects its whole text directly, and any other widget (here the plain-text
        // note) gets Ctrl+A. Either way, the Backspace that follows removes all of the old text.
        if (auto* line = qobject_cast<QLineEdit*>(field))
            line->selectAll();
        else
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Backspace);
        // Newlines are sent as Return presses between the pieces: "brama\nfurtka" becomes "brama",
        // Return, "furtka", which gives a note of two lines.
        const QStringList lines = text.split('\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0)
                QTest::keyClick(field, Qt::Key_Return);
            QTest::keyClicks(field, lines[i]);
        }
    }
    void editPages(const QString& pin, const QString& name, const QString& noteText)
    {
        typeInto(edit("EPin"), pin);
        typeInto(edit("Eosoba1"), name);
        typeInto(note(1), noteText);
        edit("Eosoba2")->setFocus();  // leave the fields, as a user does before a menu
    }
    void runCommand(const char* action, const QString& file)
    {
        // The answer is set up before trigger(), because the file dialog opens inside that call.
        // answered() afterwards fails the test if no dialog came up.
        FileDialogAnswer answer(file);
        window->findChild<QAction*>(action)->trigger();
        QVERIFY(answer.answered());
    }
    // The differences dialog the comparison left open, if any.
    ComparisonDialog* differences() const
    {
        // Only a visible dialog counts. A dialog that was closed can still be among the window's
        // children, and the second comparison below relies on this check.
        for (ComparisonDialog* dialog : window->findChildren<ComparisonDialog*>())
            if (dialog->isVisible())
                return dialog;
        return nullptr;
    }
    // Reads each row's cell texts in column order, so the whole table can be checked in one
    // QCOMPARE. Every cell needs an item, because item() gives null for an empty cell.
    static QList<Row> RowsOf(const QTableWidget* table)
    {
        QList<Row> rows;
        for (int r = 0; r < table->rowCount(); ++r) {
            Row row;
            for (int c = 0; c < table->columnCount(); ++c)
                row << table->item(r, c)->text();
            rows << row;
        }
        return rows;
    }

private slots:
    void initTestCase()
    {
        ListOnePort();
    }
    void init() { QVERIFY(start()); }
    void cleanup() { stop(); }

    void sameSettingsSaySo()
    {
        editPages("1234", "Jan Kowalski", "brama\nfurtka");
        runCommand("Zapiszjako2", path("ustawienia.orv"));

        // Created after the save, so the count covers only the boxes raised by the comparison.
        AnsweredBoxes equal;
        runCommand("Porownajzplikiem1", path("ustawienia.orv"));
        QCOMPARE(equal.count(), 1);
        QCOMPARE(equal.last().caption, QString("Varnel"));
        QCOMPARE(equal.last().text, QString("Okno i plik zawierają te same ustawienia."));
        QVERIFY(!differences());
    }

    // Edits not yet stored count: the window is compared as it shows them,
    // and nothing of the window, Config or Users changes.
    void differencesAreListedAndNothingChanges()
    {
        editPages("1111", "Ewa", "stara notatka");
        runCommand("Zapiszjako2", path("plik.orv"));
        editPages("2222", "Nowa", "nowa notatka");
        window->findChild<QCheckBox*>("ChBFlags_0")->click();  // an output's SMS switching
        // The shown config and users are flattened to bytes before the comparison. Any change the
        // comparison made to either record would then alter this value.
        const QByteArray before = BytesOf(window->ShownSettings().config) + BytesOf(window->ShownSettings().users);

        runCommand("Porownajzplikiem1", path("plik.orv"));

        ComparisonDialog* dialog = differences();
        QVERIFY(dialog);
        QTableWidget* table = dialog->table();
        QStringList headers;
        for (int c = 0; c < table->columnCount(); ++c)
            headers << table->horizontalHeaderItem(c)->text();
        QCOMPARE(headers, (QStringList{"Sekcja", "Ustawienie", "w oknie", "w pliku"}));
        // One row per changed setting, with the window's value before the file's. The ticked
        // checkbox reads "tak" in the window against "nie" in the file.
        const QList<Row> expected{
            {"Podstawowe", "podstawowe, Pin karty", "2222", "1111"},
            {"numery telefonów", "Użytkownik 1, Nazwa", "Nowa", "Ewa"},
            {"numery telefonów", "Użytkownik 1, Uwagi", "nowa notatka", "stara notatka"},
            {"Wyjścia", "Wyjście 1, załącz/wyłącz wyjście 1 SMSsem", "tak", "nie"},
        };
        QCOMPARE(RowsOf(table), expected);

        QCOMPARE(BytesOf(window->ShownSettings().config) + BytesOf(window->ShownSettings().users), before);
        QCOMPARE(edit("EPin")->text(), QString("2222"));
        QCOMPARE(edit("Eosoba1")->text(), QString("Nowa"));
        QCOMPARE(note(1)->toPlainText(), QString("nowa notatka"));
        QVERIFY(window->findChild<QCheckBox*>("ChBFlags_0")->isChecked());

        // A second comparison replaces the first dialog.
        dialog->close();
        // After the close, differences() can only find a dialog if this run opened a new one, and
        // it must again hold four rows.
        runCommand("Porownajzplikiem1", path("plik.orv"));
        QVERIFY(differences());
        QCOMPARE(RowsOf(differences()->table()).size(), expected.size());
    }

    // Three files that cannot be read: text that is not a zlib stream, a valid settings file cut
    // to half its length, and an empty file.
    void unreadableFileShowsTheOpenCommandsError_data()
    {
        QTest::addColumn<QByteArray>("contents");
        TConfigRecord config{};
        SetConfigDefaults(config);
        const QByteArray good = CompressSettings(config, TUserDirectory{});
        QTest::newRow("not a zlib stream") << QByteArray("this is not a settings file");
        QTest::newRow("cut short") << good.left(good.size() / 2);
        QTest::newRow("empty file") << QByteArray();
    }
    // The open command's error for the same file is taken as the reference, so the test requires
    // the comparison to report exactly what opening reports rather than a fixed wording.
    void unreadableFileShowsTheOpenCommandsError()
    {
        QFETCH(QByteArray, contents);
        editPages("1111", "Ewa", "notatka");
        QFile file(path("zly.orv"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contents);
        file.close();

        QString openCaption, openText;
        {
            // This inner scope ends the first AnsweredBoxes before the second is made, so each one
            // counts only the box of its own command.
            AnsweredBoxes error;
            runCommand("Odczytaj3", path("zly.orv"));
            QCOMPARE(error.count(), 1);
            openCaption = error.last().caption;
            openText = error.last().text;
        }
        // The snapshot is taken after the failed open, so it measures only what the comparison
        // might change.
        const QByteArray before = BytesOf(window->ShownSettings().config) + BytesOf(window->ShownSettings().users);

        AnsweredBoxes error;
        runCommand("Porownajzplikiem1", path("zly.orv"));
        QCOMPARE(error.count(), 1);
        QCOMPARE(error.last().caption, openCaption);
        QCOMPARE(error.last().text, openText);
        // Requiring a non-empty text stops the equality above from passing on two empty strings.
        QVERIFY(!openText.isEmpty());
        QVERIFY(!differences());
        QCOMPARE(BytesOf(window->ShownSettings().config) + BytesOf(window->ShownSettings().users), before);
        QCOMPARE(edit("EPin")->text(), QString("1111"));
    }
};

QTEST_MAIN(TestCompareWithFile)
#include "tst_compare_with_file.moc"
