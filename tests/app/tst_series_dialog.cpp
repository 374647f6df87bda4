// "Moduł" → "Seria modułów ..." against the module simulator on a
// pseudo-terminal, driven through the dialog's own controls: three modules,
// one of them stored wrongly by the module, the window's settings untouched,
// the log as varnel-cli writes it.
#include "AnsweredBoxes.h"
#include "DialogAnswer.h"
#include "ImageCodec.h"
#include "LinkExchange.h"
#include "SeriesDialog.h"
#include "SettingsModel.h"
#include "SettingsSeries.h"
#include "TestBytes.h"
#include "TextCodec.h"
#include "WindowOnModule.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

namespace {

const QByteArray ThreeModules = "\xEF\xBB\xBFmodul;basic.sim_pin;users.1.phone\r\n"
                                "Brama;1111;+48600100201\r\n"
                                "Furtka;2222;+48600100202\r\n"
                                "Garaż;1333;\r\n";

}  // namespace

class TestSeriesDialog : public QObject {
    Q_OBJECT
    QTemporaryDir home;

    QString path(const QString& name) const { return home.filePath(name); }

    SeriesDialog* openSeries(WindowOnModule& w, const QString& csv)
    {
        FileDialogAnswer answer(csv);
        w.window->findChild<QAction*>(QStringLiteral("SeriaModulow1"))->trigger();
        return w.window->findChild<SeriesDialog*>();
    }

private slots:
    void initTestCase()
    {
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
        qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
        QApplication::setApplicationName(QStringLiteral("Varnel"));
        QVERIFY(WriteWholeFile(path("seria.csv"), ThreeModules));
    }

    void threeModulesOneFailing()
    {
        SimulatorOptions options;
        options.corruptAddress = SimPinImageAddress();
        options.corruptValue = '1';  // right for "1111" and "1333", wrong for "2222"
        WindowOnModule w(options);
        w.window->link()->reader().setReplyTimeout(3000);
        auto* verify = w.window->findChild<QAction*>(QStringLiteral("SprawdzajPoProgramowaniu1"));
        w.window->findChild<QLineEdit*>(QStringLiteral("EPin"))->setText(QStringLiteral("9999"));
        const SettingsPair before = w.window->ShownSettings();
        const TConfigRecord configBefore = w.window->ShownSettings().config;

        SeriesDialog* dialog = openSeries(w, path("seria.csv"));
        QVERIFY(dialog && dialog->isVisible());
        QTableView* table = dialog->table();
        QStandardItemModel* rows = dialog->rows();
        auto state = [rows](int r) { return rows->item(r, SeriesDialog::StateColumn)->text(); };
        auto* program = dialog->findChild<QPushButton*>(QStringLiteral("SeriesProgramButton"));
        auto* checks = dialog->findChild<QLabel*>(QStringLiteral("SeriesChecks"));
        auto* summary = dialog->findChild<QLabel*>(QStringLiteral("SeriesSummary"));
        auto* result = dialog->findChild<QLabel*>(QStringLiteral("SeriesResult"));
        QCOMPARE(rows->rowCount(), 3);
        QCOMPARE(rows->headerData(2, Qt::Vertical).toString(), QStringLiteral("4"));
        QCOMPARE(rows->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Stan"));
        QCOMPARE(rows->item(0, SeriesDialog::LabelColumn)->text(), QStringLiteral("Brama"));
        // Each value under the caption the window gives its setting.
        QCOMPARE(rows->item(0, SeriesDialog::ValuesColumn)->text(),
                 QStringLiteral("podstawowe, Pin karty: 1111; Użytkownik 1, tel.: +48600100201"));
        QCOMPARE(rows->item(2, SeriesDialog::ValuesColumn)->text(), QStringLiteral("podstawowe, Pin karty: 1333"));
        for (int r = 0; r < 3; ++r)
            QCOMPARE(state(r), QStringLiteral("czeka"));
        // The state is the first column and shown whole, without scrolling.
        dialog->resize(520, 400);
        QTRY_VERIFY(table->columnViewportPosition(SeriesDialog::StateColumn) == 0);
        QVERIFY(table->columnWidth(SeriesDialog::StateColumn) >= table->fontMetrics().horizontalAdvance(QStringLiteral("czeka")));
        // The line of the check marks follows the menu while the dialog is open.
        QVERIFY(checks->text().startsWith(QStringLiteral("Sprawdzanie po programowaniu: nie.")));
        verify->setChecked(true);
        QVERIFY2(checks->text().startsWith(QStringLiteral("Sprawdzanie po programowaniu: tak.")), qPrintable(checks->text()));
        QCOMPARE(summary->text(), QStringLiteral("Zaprogramowane: 0, sprawdzone: 0, nieudane: 0."));
        QCOMPARE(dialog->logPath(), path("seria-dziennik.csv"));
        // Every control is reached by keyboard and has a name.
        for (QWidget* control : dialog->findChildren<QWidget*>())
            if (control->focusPolicy() & Qt::TabFocus && control->isVisible() && qobject_cast<QAbstractButton*>(control))
                QVERIFY2(!control->accessibleName().isEmpty() || !static_cast<QAbstractButton*>(control)->text().isEmpty(),
                         qPrintable(control->objectName()));
        QVERIFY(!table->accessibleName().isEmpty());

        // The first row, by the button: checked, and the next row is chosen.
        // The dialog stays open while the row is programmed.
        QTest::mouseClick(program, Qt::LeftButton);
        QTest::keyClick(dialog, Qt::Key_Escape);
        QVERIFY(dialog->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(state(0), QStringLiteral("sprawdzony"), 20000);
        QCOMPARE(table->currentIndex().row(), 1);
        QCOMPARE(result->text(), QStringLiteral("wiersz 2 (Brama): sprawdzony."));
        QTRY_VERIFY(program->isEnabled());

        // The second, by the keyboard: the module holds another PIN.
        program->setFocus();
        QTest::keyClick(program, Qt::Key_Space);
        QTRY_COMPARE_WITH_TIMEOUT(state(1), QStringLiteral("błąd"), 20000);
        QVERIFY(rows->item(1, SeriesDialog::StateColumn)->toolTip().startsWith("błąd: Weryfikacja: 1 różnica"));
        QVERIFY2(result->text().startsWith(QStringLiteral("wiersz 3 (Furtka): błąd: Weryfikacja: 1 różnica")),
                 qPrintable(result->text()));
        QCOMPARE(table->currentIndex().row(), 1);  // a failed row stays chosen, to be tried again
        QTRY_VERIFY(program->isEnabled());

        // The third, chosen in the table with the arrow key.
        QTest::keyClick(table, Qt::Key_Down);
        QCOMPARE(table->currentIndex().row(), 2);
        QTest::mouseClick(program, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(state(2), QStringLiteral("sprawdzony"), 20000);
        // The summary at the end, in the dialog.
        QCOMPARE(summary->text(), QStringLiteral("Zaprogramowane: 2, sprawdzone: 2, nieudane: 1."));

        // The module got the window's settings with the row's values, as a
        // single programming run of those settings sends them.
        SettingsSeries series = ReadSettingsSeries(ThreeModules);
        const SettingsPair third = SeriesRowSettings(before, series, series.rows[2]);
        QCOMPARE(w.module.memory().left(1195), EncodedImageBytes(StoredAfterOpening(third.config)).left(1195));
        QCOMPARE(CountedToText(third.config.UserPhone[0]), QString());

        // The window's own settings stay as they were.
        const SettingsPair after = w.window->ShownSettings();
        QVERIFY(std::memcmp(&before, &after, sizeof before) == 0);
        QVERIFY(SameBytes(configBefore, w.window->ShownSettings().config));

        // The log as the CSV came: semicolons, and UTF-8 with its byte-order mark.
        const QByteArray log = ReadWholeFile(path("seria-dziennik.csv"));
        QVERIFY(log.startsWith("\xEF\xBB\xBF"));
        const QStringList lines = QString::fromUtf8(log.mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[0], QStringLiteral("wiersz;modul;czas;wynik;weryfikacja;kopia"));
        QVERIFY2(lines[1].startsWith("2;Brama;") && lines[1].endsWith(";sprawdzony;zgodny;"), qPrintable(lines[1]));
        QVERIFY2(lines[2].startsWith("3;Furtka;") && lines[2].contains(";\"błąd: Weryfikacja: 1 różnica,")
                     && lines[2].endsWith(";niezgodny;"),
                 qPrintable(lines[2]));
        QVERIFY2(lines[3].startsWith("4;Garaż;") && lines[3].endsWith(";sprawdzony;zgodny;"), qPrintable(lines[3]));
        verify->setChecked(false);
    }

    // "Seria modułów ..." again while a module of the series is programmed:
    // the dialog stays, and the module's end is shown and logged.
    void openedAgainWhileAModuleIsProgrammed()
    {
        WindowOnModule w;
        auto* menuEntry = w.window->findChild<QAction*>(QStringLiteral("SeriaModulow1"));
        QPointer<SeriesDialog> dialog = openSeries(w, path("seria.csv"));
        QVERIFY(dialog);
        QFile::remove(dialog->logPath());
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("SeriesProgramButton")), Qt::LeftButton);
        QCOMPARE(dialog->rows()->item(0, SeriesDialog::StateColumn)->text(), QStringLiteral("programowanie ..."));
        QVERIFY(!menuEntry->isEnabled());
        {
            FileDialogAnswer answer(path("seria.csv"));
            menuEntry->trigger();
        }
        QVERIFY(dialog);
        QTRY_COMPARE_WITH_TIMEOUT(dialog->rows()->item(0, SeriesDialog::StateColumn)->text(), QStringLiteral("zaprogramowany"),
                                  20000);
        const QStringList log = QString::fromUtf8(ReadWholeFile(dialog->logPath())).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(log.size(), 2);
        QVERIFY2(log[1].startsWith(QStringLiteral("2;Brama;")), qPrintable(log[1]));
        QTRY_VERIFY(menuEntry->isEnabled());
        dialog->close();
    }

    // The series' own CSV typed as its log is refused when a module is to be
    // programmed: the log's lines would be appended to the CSV.
    void logOverTheSeriesRefused()
    {
        WindowOnModule w;
        QPointer<SeriesDialog> dialog = openSeries(w, path("seria.csv"));
        QVERIFY(dialog);
        auto* log = dialog->findChild<QLineEdit*>(QStringLiteral("SeriesLogEdit"));
        log->setFocus();
        log->selectAll();
        QTest::keyClicks(log, QDir::toNativeSeparators(path("./seria.csv")));
        AnsweredBoxes boxes;
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("SeriesProgramButton")), Qt::LeftButton);
        QCOMPARE(boxes.texts(),
                 QStringList{QStringLiteral("Dziennik serii nie może być plikiem, z którego seria czyta: %1.")
                                 .arg(QDir::toNativeSeparators(path("./seria.csv")))});
        QCOMPARE(dialog->rows()->item(0, SeriesDialog::StateColumn)->text(), QStringLiteral("czeka"));
        QCOMPARE(ReadWholeFile(path("seria.csv")), ThreeModules);
        QTest::qWait(200);
        QCOMPARE(w.module.counters().bytesIn, 0);
        dialog->close();
    }

    // A faulty row is found when the CSV is opened: nothing opens, nothing is sent.
    void faultyRowRefusedOnOpening()
    {
        QVERIFY(WriteWholeFile(path("zla.csv"), "modul,inputs.1.lock_time\nA,1\nB,300\n"));
        WindowOnModule w;
        AnsweredBoxes boxes;
        QVERIFY(!openSeries(w, path("zla.csv")));
        QCOMPARE(boxes.shown().size(), 1);
        QVERIFY2(boxes.shown()[0].text.endsWith(
                     "zla.csv:\nwiersz 3 (B): \"inputs.1.lock_time\": liczba 300 poza zakresem 0–255."),
                 qPrintable(boxes.shown()[0].text));
        QCOMPARE(w.module.counters().bytesIn, 0);
    }
};

QTEST_MAIN(TestSeriesDialog)
#include "tst_series_dialog.moc"
