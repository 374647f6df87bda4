/*
 * Checks CountedNoun, which puts a count before one of three given noun forms, against Polish
 * plural rules. The first form is used only for exactly one. The second is used when the last
 * digit is 2 to 4 and the last two digits are not 12 to 14. The third form covers everything else,
 * zero included.
 */
#include "PolishPlural.h"

#include <QtTest>

class TestPolishPlural : public QObject {
    Q_OBJECT

private slots:
    void countedNoun_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << qint64(0) << QStringLiteral("0 różnic");
        QTest::newRow("1") << qint64(1) << QStringLiteral("1 różnica");
        QTest::newRow("2") << qint64(2) << QStringLiteral("2 różnice");
        QTest::newRow("4") << qint64(4) << QStringLiteral("4 różnice");
        QTest::newRow("5") << qint64(5) << QStringLiteral("5 różnic");
        QTest::newRow("11") << qint64(11) << QStringLiteral("11 różnic");
        QTest::newRow("12") << qint64(12) << QStringLiteral("12 różnic");
        QTest::newRow("14") << qint64(14) << QStringLiteral("14 różnic");
        // A count ending in 1 that is not 1 itself, such as 21 or 101, takes the third form, not
        // the singular.
        QTest::newRow("21") << qint64(21) << QStringLiteral("21 różnic");
        QTest::newRow("22") << qint64(22) << QStringLiteral("22 różnice");
        QTest::newRow("24") << qint64(24) << QStringLiteral("24 różnice");
        QTest::newRow("25") << qint64(25) << QStringLiteral("25 różnic");
        QTest::newRow("101") << qint64(101) << QStringLiteral("101 różnic");
        QTest::newRow("112") << qint64(112) << QStringLiteral("112 różnic");
        QTest::newRow("2356") << qint64(2356) << QStringLiteral("2356 różnic");
        // Only the last two digits decide: 1002 ends in 02, so it takes the second form like 2,
        // while 112 ends in 12 and takes the third.
        QTest::newRow("1002") << qint64(1002) << QStringLiteral("1002 różnice");
    }
    void countedNoun()
    {
        QFETCH(qint64, count);
        QFETCH(QString, text);
        QCOMPARE(CountedNoun(count, QStringLiteral("różnica"), QStringLiteral("różnice"), QStringLiteral("różnic")), text);
    }
};

QTEST_GUILESS_MAIN(TestPolishPlural)
#include "tst_polish_plural.moc"
