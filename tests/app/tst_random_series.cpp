// A seeded random search over "Moduł" → "Seria modułów ...": each seed draws a
// series CSV as spreadsheets write it (";" or ",", UTF-8 with or without its
// byte-order mark or Windows-1250, quoted fields, blank lines, missing and
// empty trailing cells, a very long row, repeated rows) and now and then one
// fault in it (a value the window refuses, a cell past the header, an unknown
// or repeated key, a quote never closed, a damaged byte, no rows); then the
// dialog is driven through its own controls (the row chosen by a click or the
// arrow keys, "Programuj wybrany" by a click, Space or Enter, Escape and
// "Zamknij" while a module is programmed and between modules, the check after
// programming switched in the menu) with a simulated module of its own for
// each row, on a port typed into the window's port field, with a fault drawn
// for it (the kinds of the line's own random search). Whatever is drawn:
//  - a CSV the program refuses is refused before anything is sent, with one
//    box naming the row (or the header's column, or the file's line) at fault;
//    a CSV with no fault opens with every row, label and value as written;
//  - a module counted as programmed holds what the program's own functions
//    make of the window's settings and that row; a failed module is shown as
//    failed, stays chosen, and the summary counts each row by its last end;
//  - a clean module is programmed;
//  - the log holds one whole line per module that ended, in order, with its
//    row, label and result, and nothing else; it is whole after a close midway;
//  - every wait is bounded, no box or dialog is left open, and the window's
//    settings, file name and unsaved mark are as before.
// Rows are fixed seeds; VARNEL_SERIES_SEEDS ("1-200" or "7,19") runs others,
// and VARNEL_SERIES_TRACE=1 prints what each seed drew and did.
// A failure prints the seed, the CSV, every choice made and each module's
// simulator settings.
#include "AnsweredBoxes.h"
#include "AppError.h"
#include "DialogAnswer.h"
#include "LinkExchange.h"
#include "ModuleSettings.h"
#include "RandomPageInput.h"
#include "RandomSeriesCsv.h"
#include "SeedList.h"
#include "SeriesCheck.h"
#include "SeriesCsv.h"
#include "SeriesDialog.h"
#include "SeriesLog.h"
#include "SettingsDocument.h"
#include "SettingsModel.h"
#include "SettingsSeries.h"
#include "SimulatorDescription.h"
#include "TestBytes.h"
#include "TextCodec.h"
#include "WaitFor.h"
#include "WindowOnModule.h"
#include "WireFormat.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

using Fault = SimulatorOptions::Fault;

namespace {

// Short, so that a module that does not answer costs little; long against
// the delays drawn, so that a module that answers in time is not cut off.
constexpr int ReplyTimeoutMs = 400;
// Beyond this a module's run counts as hung.
constexpr int HungAfterMs = 30000;

// A module for one row: its simulator's settings and what it holds before.
struct DrawnModule {
    SimulatorOptions options;
    QByteArray memory;
};

DrawnModule DrawModule(QRandomGenerator& r)
{
    DrawnModule m;
    SimulatorOptions& o = m.options;
    static const Fault Kinds[] = {Fault::None, Fault::None, Fault::None, Fault::None,
                                  Fault::Silent, Fault::StopAfterFrame, Fault::BareAck, Fault::Garbage,
                                  Fault::SplitReplies, Fault::HangUpAfterFrame, Fault::None, Fault::None};
    o.fault = Kinds[r.bounded(int(std::size(Kinds)))];
    // A module that stops reading makes a write wait for its own time-out: now and then only.
    if (r.bounded(40) == 0)
        o.fault = r.bounded(2) == 0 ? Fault::DeafAfterFrame : Fault::FloodThenDeaf;
    o.faultFrame = int(r.bounded(ModuleSimulator::FramesPerRun + 1));
    if (r.bounded(4) == 0) {
        o.chunkSize = 8 + int(r.bounded(200));
        o.chunkGapMs = int(r.bounded(2));
    }
    o.replyDelayMs = r.bounded(3) == 0 ? int(r.bounded(40)) : 0;
    o.splitGapMs = int(r.bounded(40));
    o.finishWithFive = r.bounded(3) == 0;
    o.leadByte = quint8(r.bounded(256));
    if (r.bounded(5) == 0) {
        o.corruptAddress = r.bounded(2) == 0 ? SimPinImageAddress() : int(r.bounded(Wire::ProgrammedBytes));
        o.corruptValue = r.bounded(2) == 0 ? -1 : int(r.bounded(256));
    }
    o.ignoreReadBack = r.bounded(8) == 0;
    m.memory.resize(ModuleSimulator::MemorySize);
    for (char& c : m.memory)
        c = char(r.bounded(256));
    return m;
}

// A module that answers every request in time and stores what it gets.
bool Clean(const SimulatorOptions& o)
{
    return o.fault == Fault::None && o.corruptAddress < 0 && !o.ignoreReadBack;
}

// One row's end as the log must tell it.
struct LoggedEnd {
    int row = 0;
    QString label;
    QString result;
    bool verified = false;  // a success with the check
    bool succeeded = false;
    bool backup = false;  // a copy was asked for
    QString log;          // where it went
};

// The boxes that said a log line could not be written.
int LogBoxes(const AnsweredBoxes& boxes)
{
    int count = 0;
    for (const ShownBox& box : boxes.shown())
        count += box.text.startsWith(QStringLiteral("Nie można zapisać dziennika serii"));
    return count;
}

class SeriesRound {
public:
    SeriesRound(quint32 seed, const QString& folder) : m_seed(seed), m_folder(folder), m_random(seed ^ 0x5e1e5u) {}

    QStringList trail;  // every choice and module, for the report

    QString run()
    {
        const DrawnCsv d = DrawCsv(m_seed);
        m_csv = d;
        const QString csvPath = QDir(m_folder).filePath(QStringLiteral("seria.csv"));
        // The log beside it, begun by an earlier series now and then: with
        // either separator, with or without a line break after its last line.
        if (m_random.bounded(3) == 0) {
            const QChar separator = m_random.bounded(2) == 0 ? QChar(u';') : QChar(u',');
            m_priorLog = Utf8ByteOrderMark + CsvLine(SeriesLogColumns(), separator)
                         + CsvLine({QStringLiteral("7"), QStringLiteral("Dawny, moduł"), QStringLiteral("2026-12-01 10:00:00"),
                                    SeriesWords::Verified(), SeriesWords::Matched(), QString()},
                                   separator);
            if (m_random.bounded(2) == 0)
                m_priorLog.chop(2);
            if (!WriteWholeFile(QDir(m_folder).filePath(QStringLiteral("seria-dziennik.csv")), m_priorLog))
                return QStringLiteral("the earlier log could not be written");
            trail << QStringLiteral("an earlier log: ") + EscapedBytes(m_priorLog);
        }
        if (!WriteWholeFile(csvPath, d.bytes))
            return QStringLiteral("the CSV could not be written");
        trail << QStringLiteral("CSV fault: %1, encoding %2, separator %3, label column \"%4\", keys %5")
                     .arg(FaultName(d.fault))
                     .arg(int(d.encoding))
                     .arg(d.separator)
                     .arg(d.labelColumn, d.keys.join(u' '));

        WindowOnModule w;
        w.window->link()->setReplyTimeout(ReplyTimeoutMs);
        w.window->link()->reader().setReplyTimeout(ReplyTimeoutMs);
        m_window = &w;
        // A template that differs from the start-up settings.
        w.window->findChild<QLineEdit*>(QStringLiteral("EPin"))->setText(QStringLiteral("9999"));
        auto* verify = w.window->findChild<QAction*>(QStringLiteral("SprawdzajPoProgramowaniu1"));
        auto* backup = w.window->findChild<QAction*>(QStringLiteral("KopiaPrzedProgramowaniem1"));
        verify->setChecked(m_random.bounded(2) == 0);
        backup->setChecked(m_random.bounded(4) == 0);
        trail << QStringLiteral("verify %1, backup %2").arg(verify->isChecked()).arg(backup->isChecked());

        // What the window holds: changed only by the PIN typed between modules.
        m_shown = w.window->ShownSettings();
        m_modified = w.window->document().modified();
        const SettingsPair templatePair = m_shown;
        const QString fileBefore = w.window->document().filePath();

        // What the program makes of the file, by its own functions.
        QString programRefusal;
        SettingsSeries series;
        try {
            series = ReadSettingsSeries(d.bytes);
            if (series.rows.isEmpty())
                programRefusal = QStringLiteral("Brak wierszy z modułami pod nagłówkiem.");
            else
                programRefusal = CheckSettingsSeries(templatePair, series).value(0);
        } catch (const AppError& error) {
            programRefusal = error.message();
        }

        AnsweredBoxes boxes;
        QPointer<SeriesDialog> dialog;
        {
            FileDialogAnswer answer(csvPath);
            w.window->findChild<QAction*>(QStringLiteral("SeriaModulow1"))->trigger();
            dialog = w.window->findChild<SeriesDialog*>();
        }

        QString broken;
        if (d.fault != CsvFault::None && d.fault != CsvFault::DamagedByte) {
            broken = refused(d, csvPath, dialog, boxes);
        } else if (!programRefusal.isEmpty()) {
            if (d.fault == CsvFault::None)
                broken = QStringLiteral("a CSV with no fault refused: ") + programRefusal;
            else
                broken = refused(d, csvPath, dialog, boxes);
        } else {
            broken = opened(d, series);
            if (broken.isEmpty())
                broken = drive(dialog, csvPath, verify, boxes);
        }
        if (!broken.isEmpty())
            return broken;

        // Nothing left open, and the window as it was.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && top != w.window.get())
                return QStringLiteral("left open: %1 \"%2\"").arg(QString::fromLatin1(top->metaObject()->className()), top->windowTitle());
        const SettingsPair after = w.window->ShownSettings();
        if (std::memcmp(&m_shown, &after, sizeof after) != 0)
            return QStringLiteral("the window's settings changed: ") + FirstDifferentSetting(m_shown, after);
        if (w.window->document().filePath() != fileBefore || w.window->document().modified() != m_modified)
            return QStringLiteral("the window's file or its unsaved mark changed");
        for (const ShownBox& box : boxes.shown())
            if (box.text.trimmed().isEmpty())
                return QStringLiteral("a box with no text");
        return {};
    }

    QString report() const
    {
        return QStringLiteral("\n   seed %1\n   CSV:\n%2\n   choices and modules:\n   %3")
            .arg(m_seed)
            .arg(EscapedBytes(m_csv.bytes), trail.join(QStringLiteral("\n   ")));
    }

private:
    // The CSV is refused with one box naming what is at fault, before anything is sent.
    QString refused(const DrawnCsv& d, const QString& csvPath, SeriesDialog* dialog, const AnsweredBoxes& boxes)
    {
        if (dialog)
            return QStringLiteral("a CSV with a fault opened the dialog");
        if (boxes.count() != 1)
            return QStringLiteral("%1 boxes for a refused CSV").arg(boxes.count());
        const QString text = boxes.last().text;
        const QString start = QDir::toNativeSeparators(csvPath) + QStringLiteral(":\n");
        if (!text.startsWith(start))
            return QStringLiteral("the refusal does not name the file: ") + text;
        const QString first = text.mid(start.size());
        if (d.fault == CsvFault::DamagedByte) {
            if (!first.startsWith(QStringLiteral("wiersz ")) && !first.startsWith(QStringLiteral("Nagłówek, kolumna ")))
                return QStringLiteral("the refusal names no row or column: ") + first;
        } else if (!first.startsWith(d.refusal)) {
            return QStringLiteral("the refusal reads \"%1\", where it should begin \"%2\"").arg(first, d.refusal);
        } else if (!d.badKey.isEmpty() && !first.contains(u'"' + d.badKey + u'"')) {
            return QStringLiteral("the refusal of a value does not name its key \"%1\": %2").arg(d.badKey, first);
        }
        if (m_window->module.counters().bytesIn != 0)
            return QStringLiteral("bytes were sent for a refused CSV");
        trail << QStringLiteral("refused: ") + first;
        return {};
    }

    // A CSV with no fault opens with every row as it was written.
    QString opened(const DrawnCsv& d, const SettingsSeries& series)
    {
        if (d.fault == CsvFault::DamagedByte)
            return {};  // its letters may read otherwise
        if (series.keys != d.keys)
            return QStringLiteral("the keys read as \"%1\"").arg(series.keys.join(u' '));
        if (series.separator != d.separator)
            return QStringLiteral("the separator read as %1").arg(series.separator);
        if (series.rows.size() != d.rows.size())
            return QStringLiteral("%1 rows read, %2 written").arg(series.rows.size()).arg(d.rows.size());
        for (qsizetype i = 0; i < d.rows.size(); ++i) {
            const SeriesRow& read = series.rows.at(i);
            const SeriesRow& written = d.rows.at(i);
            if (read.number != written.number || read.label != written.label.trimmed() || read.values != written.values)
                return QStringLiteral("row read as %1 \"%2\" [%3], written as %4 \"%5\" [%6]")
                    .arg(read.number)
                    .arg(read.label, read.values.join(u'|'))
                    .arg(written.number)
                    .arg(written.label, written.values.join(u'|'));
        }
        return {};
    }

    QString drive(QPointer<SeriesDialog> dialog, const QString& csvPath, QAction* verify, AnsweredBoxes& boxes)
    {
        if (!dialog || !dialog->isVisible())
            return QStringLiteral("the dialog did not open for a good CSV (boxes: %1)").arg(boxes.texts().join(u'|'));
        const SettingsSeries series = ReadSeriesFile(QDir(m_folder).filePath(QStringLiteral("seria.csv")));
        QTableView* table = dialog->table();
        QStandardItemModel* rows = dialog->rows();
        auto* result = dialog->findChild<QLabel*>(QStringLiteral("SeriesResult"));
        auto* summary = dialog->findChild<QLabel*>(QStringLiteral("SeriesSummary"));
        QPushButton* close = nullptr;
        for (auto* button : dialog->findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("Zamknij"))
                close = button;
        if (rows->rowCount() != series.rows.size() || !close)
            return QStringLiteral("the table or the buttons are not as the CSV");
        const QString defaultLog = dialog->logPath();
        auto* logEdit = dialog->findChild<QLineEdit*>(QStringLiteral("SeriesLogEdit"));
        const int rowCount = rows->rowCount();

        // The last end of each row: 0 waiting, 1 programmed, 2 checked, 3 failed.
        QList<int> ends(rowCount, 0);
        QList<LoggedEnd> logged;
        const int actions = rowCount + 1 + int(m_random.bounded(3));
        for (int a = 0; a < actions; ++a) {
            // Closed between modules now and then.
            if (m_random.bounded(10) == 0) {
                trail << QStringLiteral("close between modules");
                break;
            }
            // Another row chosen, by a click or by the arrow keys.
            if (m_random.bounded(3) == 0) {
                const int target = int(m_random.bounded(rowCount));
                if (m_random.bounded(2) == 0) {
                    const QModelIndex index = rows->index(target, SeriesDialog::LabelColumn);
                    table->scrollTo(index);
                    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(index).center());
                    trail << QStringLiteral("row %1 clicked").arg(target);
                } else {
                    table->setFocus();
                    while (table->currentIndex().row() < target)
                        QTest::keyClick(table, Qt::Key_Down);
                    while (table->currentIndex().row() > target)
                        QTest::keyClick(table, Qt::Key_Up);
                    trail << QStringLiteral("row %1 by arrows").arg(target);
                }
                if (table->currentIndex().row() != target)
                    return QStringLiteral("row %1 could not be chosen").arg(target);
            }
            if (m_random.bounded(7) == 0) {
                verify->setChecked(!verify->isChecked());
                trail << QStringLiteral("verify %1").arg(verify->isChecked());
            }
            // Another PIN typed into the window: the next module gets it.
            if (m_random.bounded(6) == 0) {
                auto* pin = m_window->window->findChild<QLineEdit*>(QStringLiteral("EPin"));
                const QString typed = RandomDigits(m_random, 4);
                pin->setFocus();
                pin->selectAll();
                QTest::keyClicks(pin, typed);
                m_shown = m_window->window->ShownSettings();
                m_modified = m_window->window->document().modified();
                trail << QStringLiteral("PIN %1 typed in the window").arg(typed);
            }
            // Another log typed into its field: a second file, one that cannot
            // be written (a folder), or the first again.
            if (m_random.bounded(6) == 0) {
                const QString logs[] = {QDir(m_folder).filePath(QStringLiteral("drugi-dziennik.csv")), m_folder, defaultLog};
                const QString typed = QDir::toNativeSeparators(logs[m_random.bounded(3)]);
                logEdit->setFocus();
                logEdit->selectAll();
                QTest::keyClicks(logEdit, typed);
                trail << QStringLiteral("log \"%1\" typed").arg(typed);
            }
            const int r = table->currentIndex().row();
            const int logBoxes = LogBoxes(boxes);
            if (QString broken = programRow(dialog, csvPath, r, series, verify->isChecked(), ends, logged); !broken.isEmpty())
                return broken;
            // A log line that cannot be written is said in a box, and is
            // then in no log; a folder is no log.
            if (!logged.isEmpty() && logged.last().log.isEmpty())
                logged.last().log = dialog ? dialog->logPath() : QString();
            if (LogBoxes(boxes) > logBoxes + 1)
                return QStringLiteral("more than one box for one log line");
            const bool unwritable = QFileInfo(logged.last().log).isDir();
            if ((LogBoxes(boxes) > logBoxes) != unwritable)
                return unwritable ? QStringLiteral("a log line went nowhere, and no box said so")
                                  : QStringLiteral("a box about a log that is written: ") + boxes.last().text;
            if (unwritable)
                logged.last().log.clear();
            if (!dialog)
                return QStringLiteral("the dialog closed while a module was programmed");
            // The summary counts each row by its last end.
            const int programmed = int(ends.count(1) + ends.count(2));
            const QString expected = QStringLiteral("Zaprogramowane: %1, sprawdzone: %2, nieudane: %3.")
                                         .arg(programmed)
                                         .arg(ends.count(2))
                                         .arg(ends.count(3));
            if (summary->text() != expected)
                return QStringLiteral("the summary reads \"%1\", where \"%2\"").arg(summary->text(), expected);
            if (result->text().isEmpty())
                return QStringLiteral("no result of the last module");
        }

        // Closed: by Escape or by "Zamknij".
        if (m_random.bounded(2) == 0) {
            QTest::keyClick(dialog, Qt::Key_Escape);
            trail << QStringLiteral("closed by Escape");
        } else {
            QTest::mouseClick(close, Qt::LeftButton);
            trail << QStringLiteral("closed by Zamknij");
        }
        if (!WaitFor([&] { return dialog.isNull() || !dialog->isVisible(); }, 5000))
            return QStringLiteral("the dialog did not close");
        QStringList logs{defaultLog};
        for (const LoggedEnd& end : logged)
            if (!end.log.isEmpty() && !logs.contains(end.log))
                logs << end.log;
        for (const QString& log : logs) {
            QList<LoggedEnd> there;
            for (const LoggedEnd& end : logged)
                if (end.log == log)
                    there << end;
            if (QString broken = checkLog(log, series.separator, there, log == defaultLog ? m_priorLog : QByteArray());
                !broken.isEmpty())
                return log + QStringLiteral(": ") + broken;
        }
        return {};
    }

    // Programs row r on a module of its own, pressing the button one way or
    // another, trying to close the dialog meanwhile now and then; then checks its end.
    QString programRow(QPointer<SeriesDialog> dialog, const QString& csvPath, int r, const SettingsSeries& series,
                       bool verifying, QList<int>& ends, QList<LoggedEnd>& logged)
    {
        QTableView* table = dialog->table();
        QStandardItemModel* rows = dialog->rows();
        auto* program = dialog->findChild<QPushButton*>(QStringLiteral("SeriesProgramButton"));
        auto* result = dialog->findChild<QLabel*>(QStringLiteral("SeriesResult"));
        const bool backup = m_window->window->findChild<QAction*>(QStringLiteral("KopiaPrzedProgramowaniem1"))->isChecked();

        // The next module on a port of its own, typed into the window's port field.
        const DrawnModule drawn = DrawModule(m_random);
        auto module = std::make_unique<ModuleSimulator>(drawn.options);
        QString error;
        if (!module->start(&error))
            return QStringLiteral("simulator: ") + error;
        module->setMemory(drawn.memory);
        auto* port = m_window->window->findChild<QComboBox*>(QStringLiteral("CBcom"));
        port->lineEdit()->selectAll();
        QTest::keyClicks(port->lineEdit(), module->portPath());
        if (port->currentText() != module->portPath())
            QTest::keyClick(port->lineEdit(), Qt::Key_Delete);  // an inline completion
        if (port->currentText() != module->portPath())
            return QStringLiteral("the port field reads \"%1\" after typing").arg(port->currentText());
        trail << QStringLiteral("row %1 on a module: %2").arg(r).arg(DescribeSimulator(drawn.options));

        if (!WaitFor([&] { return program->isEnabled(); }, HungAfterMs))
            return QStringLiteral("hung: \"Programuj wybrany\" stays disabled");
        switch (m_random.bounded(3)) {
        case 0:
            QTest::mouseClick(program, Qt::LeftButton);
            trail << QStringLiteral("program by a click");
            break;
        case 1:
            program->setFocus();
            QTest::keyClick(program, Qt::Key_Space);
            trail << QStringLiteral("program by Space");
            break;
        default:
            table->setFocus();
            QTest::keyClick(table, Qt::Key_Return);
            trail << QStringLiteral("program by Enter in the table");
            break;
        }
        if (rows->item(r, SeriesDialog::StateColumn)->text() != QStringLiteral("programowanie ..."))
            return QStringLiteral("programming did not start: the row reads \"%1\"")
                .arg(rows->item(r, SeriesDialog::StateColumn)->text());
        // Escape or "Zamknij" while the module is programmed: the dialog stays.
        if (m_random.bounded(3) == 0) {
            QTest::qWait(int(m_random.bounded(60)));
            // (Only while the run lasts: a module that has ended may be closed.)
            if (rows->item(r, SeriesDialog::StateColumn)->text() != QStringLiteral("programowanie ...")) {
                trail << QStringLiteral("ended before the close was tried");
            } else if (m_random.bounded(4) == 0) {
                // "Seria modułów ..." again, for this CSV or cancelled.
                const bool cancel = m_random.bounded(2) == 0;
                FileDialogAnswer answer(cancel ? QString() : csvPath);
                m_window->window->findChild<QAction*>(QStringLiteral("SeriaModulow1"))->trigger();
                trail << QStringLiteral("\"Seria modułów ...\" while programming, %1").arg(cancel ? "cancelled" : "the same CSV");
            } else if (m_random.bounded(2) == 0) {
                QTest::keyClick(dialog, Qt::Key_Escape);
                trail << QStringLiteral("Escape while programming");
            } else {
                for (auto* button : dialog->findChildren<QPushButton*>())
                    if (button->text() == QStringLiteral("Zamknij"))
                        QTest::mouseClick(button, Qt::LeftButton);
                trail << QStringLiteral("Zamknij while programming");
            }
            if (!dialog || !dialog->isVisible())
                return QStringLiteral("the dialog closed while a module was programmed");
        }
        if (!WaitFor([&] { return !dialog || (!result->text().isEmpty() && program->isEnabled()); }, HungAfterMs))
            return QStringLiteral("hung: the module's run did not end within %1 ms").arg(HungAfterMs);
        if (!dialog)
            return QStringLiteral("the dialog closed while a module was programmed");

        const QString state = rows->item(r, SeriesDialog::StateColumn)->text();
        const QString tip = rows->item(r, SeriesDialog::StateColumn)->toolTip();
        const SeriesRow& row = series.rows.at(r);
        trail << QStringLiteral("ended: %1 (%2)").arg(state, tip);
        if (!result->text().startsWith(SeriesRowName(row) + QStringLiteral(": ")))
            return QStringLiteral("the result does not name the row: ") + result->text();
        const bool succeeded = state == SeriesWords::Programmed() || state == SeriesWords::Verified();
        LoggedEnd end{row.number, row.label, tip, false, succeeded, backup, {}};
        if (succeeded) {
            const QString wanted = verifying ? SeriesWords::Verified() : SeriesWords::Programmed();
            if (state != wanted || tip != wanted)
                return QStringLiteral("a success that reads \"%1\" (%2)").arg(state, tip);
            if (QString broken = holdsRow(*module, drawn, series, row, m_shown, verifying); !broken.isEmpty())
                return broken;
            const int next = std::min(r + 1, rows->rowCount() - 1);
            if (table->currentIndex().row() != next)
                return QStringLiteral("after a success row %1 is chosen, not %2").arg(table->currentIndex().row()).arg(next);
            ends[r] = verifying ? 2 : 1;
            end.verified = verifying;
        } else {
            if (state != SeriesWords::Failed() || !tip.startsWith(SeriesWords::FailedBecause({})))
                return QStringLiteral("an end that reads \"%1\" (%2)").arg(state, tip);
            if (Clean(drawn.options))
                return QStringLiteral("a module that answers every request failed: ") + tip;
            if (table->currentIndex().row() != r)
                return QStringLiteral("a failed row is not chosen any more");
            ends[r] = 3;
        }
        logged << end;
        m_modules.push_back(std::move(module));
        return {};
    }

    // The module holds what the program's own functions make of the window's settings and the row.
    QString holdsRow(const ModuleSimulator& module, const DrawnModule& drawn, const SettingsSeries& series, const SeriesRow& row,
                     const SettingsPair& templatePair, bool verifying)
    {
        const QByteArray image =
            EncodedImageBytes(StoredAfterOpening(SeriesRowSettings(templatePair, series, row).config));
        const QByteArray memory = module.memory();
        QByteArray wanted = image.left(Wire::ProgrammedBytes);
        const int corrupt = drawn.options.corruptAddress;
        if (corrupt >= 0 && corrupt < wanted.size())
            wanted[corrupt] = memory[corrupt];
        if (memory.left(Wire::ProgrammedBytes) != wanted)
            return QStringLiteral("counted as programmed, but the module holds other bytes than the row's settings");
        if (memory.mid(Wire::ProgrammedBytes) != drawn.memory.mid(Wire::ProgrammedBytes))
            return QStringLiteral("programmed, and memory beyond the settings changed");
        if (verifying) {
            TModuleImage inModule{};
            std::memcpy(inModule.data(), memory.constData(), inModule.size());
            TModuleImage sent{};
            std::memcpy(sent.data(), image.constData(), sent.size());
            if (!SameBytes(DecodedModuleSettings(inModule), DecodedModuleSettings(sent)))
                return QStringLiteral("checked as matching, but the module holds other settings");
        }
        return {};
    }

    // One whole line per module that ended, in order, and nothing else.
    // `prior` is what the log held before the series.
    QString checkLog(const QString& path, QChar separator, const QList<LoggedEnd>& logged, const QByteArray& prior = {})
    {
        const QByteArray bytes = ReadWholeFile(path);
        if (logged.isEmpty())
            return bytes == prior || (prior.isEmpty() && bytes == Utf8ByteOrderMark + CsvLine(SeriesLogColumns(), separator))
                       ? QString()
                       : QStringLiteral("a log with no module ended: ") + EscapedBytes(bytes);
        CsvTable table;
        qsizetype earlier = 0;
        if (const QString fault = CheckSeriesLogWhole(bytes, prior, separator, logged.size(), table, earlier); !fault.isEmpty())
            return fault;
        for (qsizetype i = 0; i < logged.size(); ++i) {
            const QStringList& f = table.records.at(earlier + i + 1).fields;
            const LoggedEnd& e = logged.at(i);
            if (f.size() != 6 || f[0] != QString::number(e.row) || f[1] != e.label || f[3] != e.result)
                return QStringLiteral("log line %1 reads \"%2\", where row %3 \"%4\" ended \"%5\"")
                    .arg(i + 2)
                    .arg(f.join(u'|'))
                    .arg(e.row)
                    .arg(e.label, e.result);
            if (!QDateTime::fromString(f[2], QStringLiteral("yyyy-MM-dd HH:mm:ss")).isValid())
                return QStringLiteral("log line %1 has no time").arg(i + 2);
            const QString wantedCheck = !e.succeeded ? f[4] : e.verified ? SeriesWords::Matched()
                                                                         : QString();
            const QStringList checks{QString(), SeriesWords::Matched(), SeriesWords::Differed(), SeriesWords::NotRead()};
            if (f[4] != wantedCheck || !checks.contains(f[4]))
                return QStringLiteral("log line %1 tells the check as \"%2\"").arg(i + 2).arg(f[4]);
            if (!e.backup && !f[5].isEmpty())
                return QStringLiteral("log line %1 names a copy that was not asked for").arg(i + 2);
            if (e.backup && e.succeeded && (f[5].isEmpty() || !QFileInfo::exists(QDir::fromNativeSeparators(f[5]))))
                return QStringLiteral("log line %1 names no copy, or one that is not there: \"%2\"").arg(i + 2).arg(f[5]);
        }
        return {};
    }

    quint32 m_seed;
    QString m_folder;
    QRandomGenerator m_random;
    DrawnCsv m_csv;
    WindowOnModule* m_window = nullptr;
    SettingsPair m_shown;  // what the window must hold
    bool m_modified = false;
    QByteArray m_priorLog;
    std::vector<std::unique_ptr<ModuleSimulator>> m_modules;
};

// Every kind of CSV fault, and the series that meet every module fault. A
// module that stops reading makes its run wait for the write's time-out
// (seconds): seed 40 meets one; seed 12, which meets two, is left to longer
// searches.
QList<quint32> OwnSeeds()
{
    return {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 40};
}

}  // namespace

class TestRandomSeries : public QObject {
    Q_OBJECT
    QTemporaryDir home;

private slots:
    void initTestCase()
    {
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
        qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
        QApplication::setApplicationName(QStringLiteral("Varnel"));
    }

    void promisesHold_data()
    {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed : SeedList("VARNEL_SERIES_SEEDS", OwnSeeds()))
            QTest::addRow("seed %u, %s", seed, qPrintable(FaultName(DrawCsv(seed).fault))) << seed;
    }

    void promisesHold()
    {
        QFETCH(quint32, seed);
        QTemporaryDir folder;
        SeriesRound round(seed, folder.path());
        const QString broken = round.run();
        if (!broken.isEmpty() || qEnvironmentVariableIsSet("VARNEL_SERIES_TRACE"))
            qInfo("%s%s", qPrintable(broken), qPrintable(round.report()));
        QVERIFY2(broken.isEmpty(), qPrintable(QStringLiteral("seed %1: ").arg(seed) + broken));
    }
};

QTEST_MAIN(TestRandomSeries)
#include "tst_random_series.moc"
