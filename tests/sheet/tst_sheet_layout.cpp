// Table cells broken into lines for a PDF: a short word (a phone number, a
// code, a value with its unit) is never broken; its column is widened and the
// columns with room to spare give way.
#include "FullSettings.h"

#include "SettingsDescription.h"
#include "SheetLayout.h"

#include <QPdfWriter>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const SheetHeading Heading{QStringLiteral("Varnel"), QDate(2026, 1, 2), {}};

int RowOf(const SheetDocument& sheet, SheetRowKind kind, const QString& firstCell)
{
    for (qsizetype i = 0; i < sheet.rows.size(); ++i)
        if (sheet.rows[i].kind == kind && sheet.rows[i].cells.value(0) == firstCell)
            return int(i);
    return -1;
}

}  // namespace

Q_DECLARE_METATYPE(SettingsPair)

class TestSheetLayout : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_writer = std::make_unique<QPdfWriter>(m_folder.filePath(QStringLiteral("unused.pdf")));
        m_writer->setPageLayout(SheetPageLayout());
    }

    void phoneNumberStaysOnOneLine_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("note");
        const QString longName = QStringLiteral("Zażółć Gęślą Jaźń Kowalskiego");
        QString longNote;
        while (longNote.size() < 240)
            longNote += QStringLiteral("brama wjazdowa od ulicy, klucz u sąsiada; ");
        // clang-format off
        QTest::newRow("a long name and note beside it") << "+420601234567" << longName << longNote.left(250);
        QTest::newRow("the longest number a file holds") << "+48600100200300" << longName << longNote.left(250);
        QTest::newRow("a name of one long word") << "+420601234567" << "Konstantynopolitańczykowianeczka" << longNote.left(250);
        QTest::newRow("short neighbours") << "+420601234567" << "Jan" << "—";
        // clang-format on
    }

    void phoneNumberStaysOnOneLine()
    {
        QFETCH(QString, phone);
        QFETCH(QString, name);
        QFETCH(QString, note);
        SettingsPair pair = SettingsPair::StartUp();
        SetSettingText(*FindSetting(QStringLiteral("users.1.phone")), pair, phone);
        SetSettingText(*FindSetting(QStringLiteral("users.1.name")), pair, name.left(30));
        SetSettingText(*FindSetting(QStringLiteral("users.1.note")), pair, note);
        const SheetDocument sheet = BuildSheet(DescribeSettings(pair), Heading);
        const SheetLayout layout(sheet, m_writer.get());

        const int row = RowOf(sheet, SheetRowKind::TableRow, QStringLiteral("Użytkownik 1"));
        QVERIFY(row >= 0);
        QCOMPARE(sheet.rows[sheet.rows[row].header].cells.value(1), QStringLiteral("tel."));
        QCOMPARE(layout.cellLines(row, 1), QStringList{phone});
        // The neighbours give way and keep all their text.
        QCOMPARE(layout.cellLines(row, 2).join(QString()).remove(u' '), name.left(30).remove(u' '));
        QCOMPARE(layout.cellLines(row, 3).join(QString()).remove(u' '), QString(note).remove(u' '));
    }

    // Every table cell of a sheet with every field filled: lines end only
    // between words, so no word is cut in two.
    void noWordIsBrokenOnAFullSheet()
    {
        const SheetDocument sheet = BuildSheet(DescribeSettings(FullSettings()), Heading);
        const SheetLayout layout(sheet, m_writer.get());
        int cells = 0;
        for (qsizetype r = 0; r < sheet.rows.size(); ++r) {
            const SheetRow& row = sheet.rows[r];
            if (row.kind != SheetRowKind::TableRow && row.kind != SheetRowKind::TableHeader)
                continue;
            for (qsizetype c = 0; c < row.cells.size(); ++c) {
                const QString laid = layout.cellLines(int(r), int(c)).join(u' ').simplified();
                QVERIFY2(laid == row.cells[c].simplified(), qPrintable(row.cells[c] + QStringLiteral(" / ") + laid));
                ++cells;
            }
        }
        QVERIFY(cells > 100);
    }

    // The overview's table: no cell broken into lines or wider than its
    // column, however long the users' names, and the whole table, its heading
    // and its note on the last page.
    void reactionOverviewUnbrokenOnTheLastPage()
    {
        const SettingsPair pair = FullSettings();
        const SheetDocument sheet = BuildSheet(DescribeSettings(pair), Heading, BuildReactionOverview(pair));
        const SheetLayout layout(sheet, m_writer.get());
        const int heading = RowOf(sheet, SheetRowKind::Heading, OverviewSheetHeading);
        QVERIFY(heading > 0);
        QCOMPARE(layout.pages().last().first().row, heading);
        QCOMPARE(layout.pages().last().last().row, int(sheet.rows.size() - 1));
        QVERIFY(layout.pages().last().last().top + layout.rowHeight(int(sheet.rows.size() - 1)) <= layout.bodyHeight());
        for (int r = heading + 1; r < sheet.rows.size() - 1; ++r) {
            for (int c = 0; c < sheet.rows[r].cells.size(); ++c) {
                const QString where = QStringLiteral("%1 / %2").arg(sheet.rows[r].cells.value(0)).arg(c);
                QVERIFY2(layout.cellLines(r, c).size() == 1, qPrintable(where));
                QVERIFY2(layout.cellFits(r, c), qPrintable(where));
            }
        }
    }

private:
    QTemporaryDir m_folder;
    std::unique_ptr<QPdfWriter> m_writer;
};

QTEST_MAIN(TestSheetLayout)
#include "tst_sheet_layout.moc"
