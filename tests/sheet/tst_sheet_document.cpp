// The sheet's rows as built from a description: what comes in which order,
// one table row per event, and nothing of the description left out.
#include "FullSettings.h"

#include "EventSets.h"
#include "SettingsDescription.h"
#include "SettingsFile.h"
#include "SheetDocument.h"

#include <QtTest>

namespace {

// Reads a file from the test data directory into a fresh pair's config and users. The loader's
// return value is discarded, so a file that fails to load shows up only in the assertions that
// follow.
SettingsPair Load(const QString& name)
{
    SettingsPair pair;
    LoadSettingsFile(QStringLiteral(VARNEL_TEST_DATA_DIR "/") + name, pair.config, pair.users);
    return pair;
}

// Text with line breaks and semicolons read as blanks: a sheet may break a
// value into lines where the description joins its parts.
QString Flat(QString text)
{
    // Semicolons become blanks first, then simplified() folds every run of blanks and line ends
    // into one blank and trims both ends. For example, "Brama;\nwjazdowa" becomes "Brama
    // wjazdowa", so a cell and a description line that break the same words differently still
    // compare equal.
    return text.replace(u';', u' ').simplified();
}

// The heading shared by these tests. The Field rows expected below come from its three parts in
// order. Its file name also becomes the sheet's title; with that part empty, the file field is
// dropped and the title falls back to SheetTitle, as the second half of headingAndSectionOrder
// checks.
const SheetHeading Heading{QStringLiteral("Varnel 0.9.20.0"), QDate(2026, 3, 7), QStringLiteral("dom.orv")};

// Joins each matching row's cells with '|', keeping sheet order, so one comparison checks both
// content and order. An empty cell leaves its bars side by side, as in the users' header
// "|tel.|Nazwa|Uwagi", whose first cell is empty.
QStringList RowsOfKind(const SheetDocument& sheet, SheetRowKind kind)
{
    QStringList out;
    for (const SheetRow& row : sheet.rows)
        if (row.kind == kind)
            out << row.cells.join(u'|');
    return out;
}

// Prefixes each row with its kind's integer value, so two lists compare equal only when both kinds
// and cells match. Header index, column shares, page breaks and shading are not compared.
QStringList RowTexts(const QList<SheetRow>& rows)
{
    QStringList out;
    for (const SheetRow& row : rows)
        out << QString::number(int(row.kind)) + u'|' + row.cells.join(u'|');
    return out;
}

}  // namespace

// Registers SettingsPair so that it can be a QTest data column, read back with QFETCH.
Q_DECLARE_METATYPE(SettingsPair)

class TestSheetDocument : public QObject {
    Q_OBJECT

private slots:
    void headingAndSectionOrder()
    {
        const SheetDocument sheet = BuildSheet(DescribeSettings(Load(QStringLiteral("every-kind.orv"))), Heading);
        QCOMPARE(sheet.rows[0].kind, SheetRowKind::Title);
        // The date part is written day.month.year with dots.
        QCOMPARE(RowsOfKind(sheet, SheetRowKind::Field),
                 (QStringList{"Program|Varnel 0.9.20.0", "Data|07.03.2026", "Plik|dom.orv"}));
        QCOMPARE(RowsOfKind(sheet, SheetRowKind::NotesLine), QStringList{"Uwagi instalatora"});
        // The users come first, whom the rest of the sheet names.
        QCOMPARE(RowsOfKind(sheet, SheetRowKind::Heading),
                 (QStringList{"Numery telefonów", "Podstawowe", "Wejścia", "Wejścia specjalne", "Wyjścia",
                              UneditedSectionTitle}));
        QCOMPARE(sheet.title, QStringLiteral("dom.orv"));

        // Start-up settings with no file name: there is no file field, no heading for the unedited
        // section, and the default title.
        const SheetDocument none = BuildSheet(DescribeSettings(SettingsPair::StartUp()),
                                              SheetHeading{Heading.program, Heading.date, {}});
        QCOMPARE(RowsOfKind(none, SheetRowKind::Field), (QStringList{"Program|Varnel 0.9.20.0", "Data|07.03.2026"}));
        QVERIFY(!RowsOfKind(none, SheetRowKind::Heading).contains(UneditedSectionTitle));
        QCOMPARE(none.title, SheetTitle);
    }

    // Users: one row each with the number, the name and the note.
    void usersTable()
    {
        const SheetDocument sheet = BuildSheet(DescribeSettings(Load(QStringLiteral("every-kind.orv"))), Heading);
        const QStringList headers = RowsOfKind(sheet, SheetRowKind::TableHeader);
        // The users' table is the first table, because the users' section heading comes first. Its
        // empty first header cell sits over the row labels.
        QCOMPARE(headers.first(), QStringLiteral("|tel.|Nazwa|Uwagi"));
        const QStringList rows = RowsOfKind(sheet, SheetRowKind::TableRow);
        // A missing value shows as an em dash. The note keeps its line break inside the cell. A
        // short number such as user 4's is shown as the file has it.
        QCOMPARE(rows.mid(0, 4), (QStringList{"Użytkownik 1|+48600100200|Jan Kowalski|Brama\nwjazdowa",
                                              "Użytkownik 2|+48600300400|—|—", "Użytkownik 3|—|Ewa Żak|—",
                                              "Użytkownik 4|+4860|—|—"}));
    }

    // An input is a group row with its times, then one row per event: its
    // caption, the reaction, who is told and how, the SMS text. The outputs'
    // events have no reaction column.
    void oneRowPerEvent()
    {
        const SheetDocument sheet = BuildSheet(DescribeSettings(Load(QStringLiteral("every-kind.orv"))), Heading);
        const QStringList groups = RowsOfKind(sheet, SheetRowKind::GroupRow);
        // A group row's second cell is its settings joined by "; ". A group without settings still
        // has that cell, empty, which is why the row ends in a bar.
        QVERIFY(groups.contains(QStringLiteral("Wejscie 1|Czas reakcji: 1,5 s; Blokada wejścia po reakcji: 30 s")));
        QVERIFY(groups.contains(QStringLiteral("Wejście sabotażowe|")));

        const QStringList headers = RowsOfKind(sheet, SheetRowKind::TableHeader);
        QVERIFY(headers.contains(QStringLiteral("Zdarzenie|Reakcja wyjść|Komunikaty|Treść wiadomości SMS")));
        // The second header belongs to the outputs' event tables, which have one column fewer than
        // the inputs'.
        QVERIFY(headers.contains(QStringLiteral("Zdarzenie|Komunikat SMS gdy|Treść waidomości SMS")));

        const QStringList rows = RowsOfKind(sheet, SheetRowKind::TableRow);
        // In the notification cell the SMS and CLIP lists sit on separate lines. User 2, who has
        // no name, is listed by the fallback label.
        QVERIFY(rows.contains(QStringLiteral("na załączenie|Załącz wyjście 1, załącz alarm akustyczny|"
                                             "SMS: Jan Kowalski, Użytkownik 2\nCLIP: —|Alarm wejście 1")));
        QVERIFY(rows.contains(QStringLiteral("Wyjście 1 załączone|SMS: Jan Kowalski, Użytkownik 4|Wyjście 1 załączone")));

        int eventRows = 0;
        for (qsizetype i = 0; i < sheet.rows.size(); ++i) {
            const SheetRow& row = sheet.rows[i];
            // A table row with a negative header index is not under any header and is skipped
            // here. Every other row must point back to an earlier TableHeader that has the same
            // number of cells and the same column shares.
            if (row.kind != SheetRowKind::TableRow || row.header < 0)
                continue;
            QVERIFY(row.header < i);
            QCOMPARE(sheet.rows[row.header].kind, SheetRowKind::TableHeader);
            QCOMPARE(row.cells.size(), sheet.rows[row.header].cells.size());
            QCOMPARE(row.columns, sheet.rows[row.header].columns);
            // Only rows under event headers are counted, that is, headers whose first cell is the
            // event caption.
            if (sheet.rows[row.header].cells.first() == QLatin1String("Zdarzenie"))
                ++eventRows;
        }
        // The expression is 24, the number of event rows expected from the every-kind file.
        QCOMPARE(eventRows, 8 * 2 + 2 * 2 + 4);
    }

    // Three pairs: start-up values, the every-kind file, and FullSettings, in which every setting
    // with an editor is filled.
    void nothingLeftOut_data()
    {
        QTest::addColumn<SettingsPair>("pair");
        QTest::newRow("start-up values") << SettingsPair::StartUp();
        QTest::newRow("a value of every kind, settings without an editor") << Load(QStringLiteral("every-kind.orv"));
        QTest::newRow("every field filled") << FullSettings();
    }

    // Every value of the description is in a cell of the sheet, each table's
    // shares of the width add up to the whole, and a table row after a header
    // keeps its header.
    void nothingLeftOut()
    {
        QFETCH(SettingsPair, pair);
        const SettingsDescription description = DescribeSettings(pair);
        const SheetDocument sheet = BuildSheet(description, Heading);
        QString cells;
        for (const SheetRow& row : sheet.rows) {
            // All cells are flattened and joined with the 0x1F control character. This keeps the
            // end of one cell and the start of the next from running together into a false match.
            cells += Flat(row.cells.join(u'\x1f')) + u'\x1f';
            // Each row that carries column shares must have them sum to 100, for example a
            // four-column header split 25/25/25/25.
            if (!row.columns.isEmpty())
                QCOMPARE(std::accumulate(row.columns.begin(), row.columns.end(), 0), 100);
        }
        int values = 0;
        for (const DescribedSection& section : description.sections) {
            for (const DescribedGroup& group : section.groups) {
                QVERIFY2(cells.contains(group.caption), qPrintable(group.caption));
                QList<DescribedLine> lines = group.lines;
                for (const DescribedEvent& event : group.events) {
                    QVERIFY2(cells.contains(event.caption), qPrintable(event.caption));
                    // Besides the group's own lines, each event adds its reaction, notification
                    // and SMS text lines to the values to look for.
                    lines << event.reaction << event.notification << event.smsText;
                }
                for (const DescribedLine& line : lines) {
                    // Lines the description marks empty are not expected on the sheet and are not
                    // counted.
                    if (line.isEmpty())
                        continue;
                    // Each value is flattened the same way as the cells, so a multi-line note
                    // still matches its cell.
                    QVERIFY2(cells.contains(Flat(line.value)), qPrintable(line.key + QStringLiteral(": ") + line.value));
                    ++values;
                }
            }
        }
        // Requiring more than 100 values keeps an almost empty description from passing without
        // checking anything.
        QVERIFY(values > 100);
    }

    // The rows of a file's settings as the module will hold them once the
    // window has opened the file and programmed it; where the pages change a
    // value, the file's own value is noted beside it.
    void showsWhatTheModuleWillHold_data()
    {
        QTest::addColumn<SettingsPair>("file");
        QTest::addColumn<QString>("row");

        // The every-kind file with its confirmation wait forced to 0. high is a copy of it with
        // send attempts raised to 200, so each case has exactly one value out of range.
        SettingsPair low = Load(QStringLiteral("every-kind.orv"));
        SetSettingNumber(*FindSetting(QStringLiteral("basic.sms_confirm_wait")), low, 0);
        SettingsPair high = low;
        SetSettingNumber(*FindSetting(QStringLiteral("basic.sms_send_attempts")), high, 200);
        // SMS control is off for output 2 while an on-code is still set. The expected row shows
        // the code cleared to a dash, with the file's code beside it.
        SettingsPair codeWithoutSms = Load(QStringLiteral("every-kind.orv"));
        SetSettingNumber(*FindSetting(QStringLiteral("outputs.2.sms_control")), codeWithoutSms, 0);
        SetSettingText(*FindSetting(QStringLiteral("outputs.2.on_code")), codeWithoutSms, QStringLiteral("Z2"));
        // clang-format off
        QTest::newRow("below its range") << low << "Oczekianie na potwiedzenie|10 s (w pliku: 0 s, poza zakresem 10–255 s)";
        QTest::newRow("above its range") << high << "ilość prób wysłania sms-a|10 (w pliku: 200, poza zakresem 1–10)";
        QTest::newRow("in its range, as the file has it") << low << "Przyślij raport co|12 h";
        QTest::newRow("a code the pages clear") << codeWithoutSms << "Kod załączenia|— (w pliku: Z2)";
        // clang-format on
    }

    void showsWhatTheModuleWillHold()
    {
        QFETCH(SettingsPair, file);
        QFETCH(QString, row);
        // Built from DescribeHeldSettings rather than DescribeSettings. Table rows and group rows
        // are searched together because a setting may sit in either.
        const SheetDocument sheet = BuildSheet(DescribeHeldSettings(file), Heading);
        const QStringList rows = RowsOfKind(sheet, SheetRowKind::TableRow) + RowsOfKind(sheet, SheetRowKind::GroupRow);
        QVERIFY2(rows.contains(row), qPrintable(rows.join(u'\n')));
    }

    // Each setting's row names it on its own: no two rows of a group, and no
    // two settings of an event table's group row, carry the same label.
    void everyRowSaysWhichSettingItIs()
    {
        // FullSettings gives every setting with an editor a row and a value, so no label can hide
        // behind a missing row.
        const SheetDocument sheet = BuildSheet(DescribeSettings(FullSettings()), Heading);
        QStringList labels;
        for (const SheetRow& row : sheet.rows) {
            // A group row starts a fresh label list. It takes the text before the first ": " of
            // each "label: value" part of its second cell, split by "; ".
            if (row.kind == SheetRowKind::GroupRow) {
                labels.clear();
                for (const QString& setting : row.cells.value(1).split(QStringLiteral("; "), Qt::SkipEmptyParts))
                    labels << setting.section(QStringLiteral(": "), 0, 0);
            } else if (row.kind == SheetRowKind::TableRow && row.header < 0) {
                // A table row with no header is one setting of the current group; its first cell
                // is the label, added to that group's list.
                labels << row.cells.value(0);
            } else {
                continue;
            }
            // removeDuplicates() returns how many entries it dropped, so zero means every label of
            // the group so far is distinct. The check runs after each row, so a failure lists the
            // group's labels up to the clash.
            QVERIFY2(labels.removeDuplicates() == 0, qPrintable(labels.join(QStringLiteral(" | "))));
        }
        const QStringList rows = RowsOfKind(BuildSheet(DescribeSettings(Load(QStringLiteral("every-kind.orv"))), Heading),
                                            SheetRowKind::TableRow);
        // Two report settings with related captions each get their own label.
        QVERIFY(rows.contains(QStringLiteral("Przysyłaj raport okresowy|tak")));
        QVERIFY(rows.contains(QStringLiteral("Przyślij raport co|12 h")));
    }

    // The reaction overview after everything else, on a page of its own: one
    // table row per event of the overview, ticks as "x", cells the event does
    // not offer shaded, quiet events marked, a note explaining the marks.
    void reactionOverviewOnAPageOfItsOwn()
    {
        // A start-up pair with one named user, one input reaction and one input notification set,
        // so the overview has both ticked and empty cells.
        SettingsPair pair = SettingsPair::StartUp();
        SetSettingText(*FindSetting(QStringLiteral("users.1.phone")), pair, QStringLiteral("+48600100200"));
        SetSettingText(*FindSetting(QStringLiteral("users.1.name")), pair, QStringLiteral("Jan"));
        InputReaction(pair.config, 1, 1) = Output1On;
        InputNotification(pair.config, 1, 2) = SmsBit(1);
        const ReactionOverview overview = BuildReactionOverview(pair);
        const SheetDocument sheet = BuildSheet(DescribeSettings(pair), Heading, overview);
        const SheetDocument without = BuildSheet(DescribeSettings(pair), Heading);
        // The overview is only appended: the rows before it are, by kind and cells, the same as in
        // the sheet built without an overview.
        QCOMPARE(RowTexts(sheet.rows.mid(0, without.rows.size())), RowTexts(without.rows));

        const int first = int(without.rows.size());
        // Added rows: one heading, one header, one row per overview event and a closing note.
        QCOMPARE(sheet.rows.size(), first + 2 + overview.rows.size() + 1);
        QCOMPARE(sheet.rows[first].kind, SheetRowKind::Heading);
        QCOMPARE(sheet.rows[first].cells, QStringList{OverviewSheetHeading});
        // newPage on the heading starts the overview on a page of its own.
        QVERIFY(sheet.rows[first].newPage);
        const SheetRow& header = sheet.rows[first + 1];
        QCOMPARE(header.kind, SheetRowKind::TableHeader);
        // One header cell per overview column, plus the event caption column in front.
        QCOMPARE(header.cells.size(), overview.columns.size() + 1);
        QCOMPARE(header.cells.mid(0, 3), (QStringList{"Zdarzenie", "A", "B"}));
        QCOMPARE(header.cells.mid(9, 4), (QStringList{"S1", "C1", "S2", "C2"}));

        int quiet = 0;
        int shaded = 0;
        for (qsizetype r = 0; r < overview.rows.size(); ++r) {
            const OverviewRow& event = overview.rows[r];
            const SheetRow& row = sheet.rows[first + 2 + r];
            QCOMPARE(row.kind, SheetRowKind::TableRow);
            QCOMPARE(row.header, first + 1);
            QVERIFY(row.compact);
            // A quiet event's caption gets " !" appended.
            QCOMPARE(row.cells.value(0), event.quiet ? event.title + QStringLiteral(" !") : event.title);
            for (qsizetype c = 0; c < event.cells.size(); ++c) {
                const OverviewCell& cell = event.cells[c];
                // A cell reads "x" only when it is both offered and ticked; a cell that is not
                // offered is shaded and stays empty. Sheet cells are offset by one because cell 0
                // holds the caption.
                QCOMPARE(row.cells.value(c + 1), cell.offered && cell.ticked ? QStringLiteral("x") : QString());
                QCOMPARE(row.shaded.value(c + 1), !cell.offered);
                shaded += !cell.offered;
            }
            quiet += event.quiet;
        }
        // The data must contain both quiet and non-quiet events, so both caption forms are
        // exercised.
        QVERIFY(quiet > 0 && quiet < overview.rows.size());
        QVERIFY(shaded > 0);
        const SheetRow& switchedOn = sheet.rows[first + 2];
        // The reaction set above shows as an x under column B in the first overview row. The SMS
        // bit shows under S1, cell 9, of the row after it.
        QCOMPARE(switchedOn.cells.mid(0, 3), (QStringList{"Wejscie 1, na załączenie", "", "x"}));
        QCOMPARE(sheet.rows[first + 3].cells.value(9), QStringLiteral("x"));

        // The note is the last row. Its one cell explains the column letters, the user numbers
        // (user 2 appears by fallback label) and the "!" mark.
        const SheetRow& note = sheet.rows.last();
        QCOMPARE(note.kind, SheetRowKind::Note);
        for (const QString& part : {QStringLiteral("A Opcje nieaktywne, B Załącz wyjście 1"), QStringLiteral("1 Jan, 2 Użytkownik 2"),
                                    QStringLiteral("! brak reakcji i nikt nie jest powiadamiany")})
            QVERIFY2(note.cells.value(0).contains(part), qPrintable(note.cells.value(0)));
    }

    // SheetCaption drops a bracketed scale, a full stop only when a scale follows it, and a
    // closing colon, along with the blanks before them. Quotes, inner brackets and a lone
    // abbreviation's full stop stay.
    void captions_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shown");
        // clang-format off
        QTest::newRow("scale in brackets") << "Czas reakcji  [ x 0,1s]" << "Czas reakcji";
        QTest::newRow("scale after a full stop") << "Blokada wejścia po reakcji. [x 10s]" << "Blokada wejścia po reakcji";
        QTest::newRow("a full stop without a scale kept") << "Zezwolenie na programowanie sms-em." << "Zezwolenie na programowanie sms-em.";
        QTest::newRow("a closing colon") << "Reakcja wyjść na:" << "Reakcja wyjść na";
        QTest::newRow("quotes kept") << "włacz funkcje \"Czas na wyjście\"" << "włacz funkcje \"Czas na wyjście\"";
        QTest::newRow("brackets inside kept") << "Wyjście [1] stan" << "Wyjście [1] stan";
        QTest::newRow("an abbreviation") << "tel." << "tel.";
        // clang-format on
    }
    void captions()
    {
        QFETCH(QString, caption);
        QFETCH(QString, shown);
        QCOMPARE(SheetCaption(caption), shown);
    }
};

// QTEST_MAIN supplies main(). The moc include is needed because the Q_OBJECT class is declared in
// this .cpp.
QTEST_MAIN(TestSheetDocument)
#include "tst_sheet_document.moc"
