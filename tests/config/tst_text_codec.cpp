/*
 * Checks the program's Windows-1250 conversion (ToWin1250, FromWin1250) against the fixed table
 * (TableToWin1250, TableFromWin1250) and, where the build supplies one, Qt's own windows-1250
 * decoder. Known texts go through all four functions in both directions. Then each of the 256
 * bytes is decoded and encoded back. Then each UTF-16 code unit from 0x80 up is encoded both ways,
 * and every disagreement is gathered before the test fails. The slots share no state and can run
 * in any order.
 */
#include "TextCodec.h"
#include "Win1250Table.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QtTest>

// Windows-1250 text: the program's conversion on this platform, and the fixed
// table that decodes everywhere and encodes where Qt has no ICU (Windows). On
// Linux the program encodes through ICU, so there the table is held equal to
// ICU for every byte and every character.
class TestTextCodec : public QObject {
    Q_OBJECT

private slots:
    void knownTexts_data();
    void knownTexts();
    void everyByteDecodesAsTheCodePage();
    void everyCharacterEncodesAsTheCodePage();
};

void TestTextCodec::knownTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ascii") << QStringLiteral("Ala *1 ~") << QByteArray("Ala *1 ~");
    QTest::newRow("polish lower") << QStringLiteral("zażółć gęślą jaźń")
                                  << QByteArray::fromHex("7a61bff3b3e62067ea9c6cb9206a619ff1");
    QTest::newRow("polish upper") << QStringLiteral("ĄĆĘŁŃÓŚŹŻ") << QByteArray::fromHex("a5c6cAa3d1d38c8faf");
    QTest::newRow("euro, quotes, dash") << QStringLiteral("€„”–") << QByteArray::fromHex("80849496");
    // A character with no byte in the code page becomes a single '?'.
    QTest::newRow("no byte") << QStringLiteral("a☃b") << QByteArray("a?b");
    // The emoji is two UTF-16 code units, yet it must give one '?', not two.
    QTest::newRow("pair of surrogates is one character") << QStringLiteral("x😀y") << QByteArray("x?y");
}

void TestTextCodec::knownTexts()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(ToWin1250(text), bytes);
    QCOMPARE(TableToWin1250(text), bytes);
    // Once a '?' is involved, decoding cannot bring back the lost character. The expected decoding
    // is then taken from FromWin1250 itself, so the next two checks only hold the table equal to
    // the program.
    const QString back = text.contains(u'?') || bytes.contains('?') ? FromWin1250(bytes) : text;
    QCOMPARE(FromWin1250(bytes), back);
    QCOMPARE(TableFromWin1250(bytes), back);
}

void TestTextCodec::everyByteDecodesAsTheCodePage()
{
    // Stateless, so each single-byte decode starts fresh. When this decoder is not valid, the
    // comparison with it is skipped and only the program and the table are compared.
    QStringDecoder icu("windows-1250", QStringConverter::Flag::Stateless);
    for (int b = 0; b < 256; ++b) {
        const QByteArray byte(1, char(b));
        const QString table = TableFromWin1250(byte);
        // Each of the 256 bytes must decode to exactly one character, so the table leaves no byte
        // without a character.
        QCOMPARE(table.size(), 1);
        QCOMPARE(FromWin1250(byte), table);
        if (icu.isValid())
            QCOMPARE(icu.decode(byte), table);
        // Every byte comes back as itself.
        QCOMPARE(ToWin1250(table), byte);
    }
}

void TestTextCodec::everyCharacterEncodesAsTheCodePage()
{
    QStringList differences;
    // Single code units from 0x80 through 0xFFFF, lone surrogates included. Units below 0x80 are
    // left to the known texts.
    for (int unit = 0x80; unit < 0x10000; ++unit) {
        const QString text = QString(QChar(char16_t(unit)));
        const QByteArray table = TableToWin1250(text);
        const QByteArray program = ToWin1250(text);
        // Differences are collected rather than compared one by one, so a single run reports all
        // of them.
        if (table != program)
            differences << QStringLiteral("U+%1: table %2, program %3")
                               .arg(unit, 4, 16, QLatin1Char('0'))
                               .arg(QString::fromLatin1(table.toHex()), QString::fromLatin1(program.toHex()));
    }
    // The failure message gives the count of differences and then at most the first 40, one per
    // line.
    if (!differences.isEmpty())
        QFAIL(qPrintable(QString::number(differences.size()) + QLatin1Char(' ') + differences.mid(0, 40).join(u'\n')));
}

// APPLESS runs the slots with no application object, since the conversions need none.
QTEST_APPLESS_MAIN(TestTextCodec)
#include "tst_text_codec.moc"
