// The program's set-up: Qt's own dialogs speak Polish.
#include "ProgramWindows.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QtTest>

class TestProgramSetup : public QObject {
    Q_OBJECT

private slots:
    // This runs once before any row, so the Polish texts it sets up apply to every button box
    // built below.
    void initTestCase() { SetUpApplication(); }

    void qtButtonsInPolish_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("text");
        QTest::newRow("Cancel") << int(QDialogButtonBox::Cancel) << QStringLiteral("Anuluj");
        QTest::newRow("Yes") << int(QDialogButtonBox::Yes) << QStringLiteral("Tak");
        QTest::newRow("No") << int(QDialogButtonBox::No) << QStringLiteral("Nie");
        QTest::newRow("Close") << int(QDialogButtonBox::Close) << QStringLiteral("Zamknij");
    }
    void qtButtonsInPolish()
    {
        QFETCH(int, button);
        QFETCH(QString, text);
        // The column holds an int, cast back here to the standard button it names.
        const auto which = QDialogButtonBox::StandardButton(button);
        QDialogButtonBox box(which);
        // The '&' marks are removed before comparing, so a text such as "&Tak" still matches
        // "Tak".
        QCOMPARE(box.button(which)->text().remove(u'&'), text);
    }
};

QTEST_MAIN(TestProgramSetup)
#include "tst_program_setup.moc"
