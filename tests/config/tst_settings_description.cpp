/*
 * Tests how settings are described for people. DescribeSettings turns a SettingsPair into sections
 * of groups, lines and events, DescriptionText renders that as text, and DescribeValue renders one
 * entry's value. One test renders every-kind.orv and compares it with a golden text, writing the
 * actual text to the temp directory on a mismatch. Data rows check single values with units,
 * ranges, flags, reaction and notification sets and texts. Two tests check the layout of the
 * inputs and outputs sections, and that the unedited section appears only when one of its entries
 * differs from start-up.
 */
#include "SettingsDescription.h"
#include "SettingsFile.h"
#include "TextCodec.h"

#include <QtTest>

namespace {

// The name is taken relative to the test data directory.
SettingsPair Load(const QString& name)
{
    SettingsPair pair;
    LoadSettingsFile(QStringLiteral(VARNEL_TEST_DATA_DIR "/") + name, pair.config, pair.users);
    return pair;
}

// Returns an empty string when the file cannot be opened, so the comparison fails instead of the
// read throwing.
QString ReadUtf8(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// Returns the first section with that caption, or null if there is none.
const DescribedSection* Section(const SettingsDescription& d, const QString& caption)
{
    for (const DescribedSection& s : d.sections)
        if (s.caption == caption)
            return &s;
    return nullptr;
}

}  // namespace

class TestSettingsDescription : public QObject {
    Q_OBJECT

private slots:
    // A file with a value of every kind of field, against the text kept beside it.
    void everyKindAgainstItsGoldenText()
    {
        const QString actual = DescriptionText(DescribeSettings(Load(QStringLiteral("every-kind.orv"))));
        const QString golden = ReadUtf8(QStringLiteral(VARNEL_TEST_DATA_DIR "/every-kind.txt"));
        // On a mismatch, the actual text is written to the temp directory so it can be compared
        // with the golden file.
        if (actual != golden) {
            const QString path = QDir::temp().filePath(QStringLiteral("every-kind.actual.txt"));
            QFile out(path);
            if (out.open(QIODevice::WriteOnly))
                out.write(actual.toUtf8());
            QFAIL(qPrintable(QStringLiteral("the description differs from every-kind.txt; it is written to ") + path));
        }
    }

    void values_data()
    {
        QTest::addColumn<QString>("key");
        // -1 leaves the number as at start-up; an empty text likewise leaves the text.
        QTest::addColumn<int>("number");  // -1: leave as at start-up
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("value");
        // clang-format off
        QTest::newRow("reaction time in tenths") << "inputs.1.reaction_time" << 15 << "" << "1,5 s";
        QTest::newRow("whole reaction time") << "inputs.1.reaction_time" << 20 << "" << "2 s";
        // The value is held in tens: 3 shows as "30 s" and 255 as "2550 s".
        QTest::newRow("lock time in tens") << "inputs.1.lock_time" << 3 << "" << "30 s";
        QTest::newRow("largest lock time") << "inputs.1.lock_time" << 255 << "" << "2550 s";
        QTest::newRow("hours") << "basic.report_interval" << 24 << "" << "24 h";
        QTest::newRow("count without unit") << "basic.sms_send_attempts" << 3 << "" << "3";
        QTest::newRow("no unit shown") << "basic.exit_delay" << 0 << "" << "0";
        // A value outside the range is still shown, with the range appended.
        QTest::newRow("below the range") << "basic.sms_confirm_wait" << 5 << "" << "5 s (poza zakresem 10–255 s)";
        // 0 falls below the 0,1 s least of a tenths field, so the scaled range is shown.
        QTest::newRow("scaled out of range") << "inputs.2.reaction_time" << 0 << "" << "0 s (poza zakresem 0,1–25,5 s)";
        QTest::newRow("flag on") << "basic.sms_programming" << 1 << "" << "tak";
        QTest::newRow("flag off") << "outputs.1.sms_control" << 0 << "" << "nie";
        QTest::newRow("inactive") << "inputs.1.on.reaction" << 0x80 << "" << "Opcje nieaktywne";
        QTest::newRow("actions in the dialog's order") << "inputs.1.on.reaction" << 0x0A << "" << "Załącz wyjście 1, załącz alarm akustyczny";
        QTest::newRow("sensor function") << "inputs.4.off.reaction" << 0x61 << "" << "Załącz wyjście 2, Wyłącz wyjście 2, Włącz funkcję \"czujnik wejscia\"";
        QTest::newRow("no action") << "inputs.1.on.reaction" << 0 << "" << "—";
        QTest::newRow("blocking input shows only what its dialog offers") << "special_inputs.blocking.on.reaction" << 0x10 << "" << "Wyłącz wyjście 1";
        QTest::newRow("nobody told") << "inputs.1.on.notification" << 0 << "" << "SMS: —; CLIP: —";
        // In these rows the SMS bits are 0x01, 0x04, 0x10 and 0x40 for users 1 to 4, and the bit
        // above each is CLIP. So 0x11 names users 1 and 3, and 0x88 CLIP users 2 and 4.
        QTest::newRow("named and unnamed users") << "inputs.1.on.notification" << 0x11 << "" << "SMS: Jan Kowalski, Użytkownik 3; CLIP: —";
        QTest::newRow("clip") << "special_inputs.tamper.off.notification" << 0x88 << "" << "SMS: —; CLIP: Użytkownik 2, Użytkownik 4";
        // An output event's notification has only SMS bits, so no CLIP part is shown.
        QTest::newRow("an output's event tells by sms only") << "outputs.2.on.notification" << 0x44 << "" << "SMS: Użytkownik 2, Użytkownik 4";
        QTest::newRow("clip actions") << "basic.clip_unknown_actions" << 0x50 << "" << "Zmień stan na Wy 1, Odeślij raport do użytkownika 1";
        QTest::newRow("empty text") << "inputs.1.on.sms_text" << -1 << "" << "—";
        QTest::newRow("text") << "inputs.1.on.sms_text" << -1 << "Brama otwarta" << "Brama otwarta";
        QTest::newRow("empty code") << "outputs.1.on_code" << -1 << "" << "—";
        // A recognised centre number is followed by an operator in brackets; one more digit drops
        // it.
        QTest::newRow("operator's centre") << "basic.sms_centre" << -1 << "+48501200777" << "+48501200777 (IDEA)";
        QTest::newRow("one digit more is no operator's") << "basic.sms_centre" << -1 << "+485012007770" << "+485012007770";
        // A stored CR LF is shown as a single line break.
        QTest::newRow("note keeps its lines") << "users.2.note" << -1 << "raz\r\ndwa" << "raz\ndwa";
        QTest::newRow("bytes without an editor") << "unedited.bytes_85_88" << -1 << "" << "00 00 00 00";
        // clang-format on
    }

    void values()
    {
        QFETCH(QString, key);
        QFETCH(int, number);
        QFETCH(QString, text);
        const SettingEntry* e = FindSetting(key);
        QVERIFY(e);
        SettingsPair pair = SettingsPair::StartUp();
        // User 1 is named so that notification rows can show a name beside unnamed users.
        TextToCounted(QStringLiteral("Jan Kowalski"), pair.users.Entry[0].Name);
        // The number must be accepted, or the row's expectation means nothing.
        if (number >= 0)
            QVERIFY(SetSettingNumber(*e, pair, number));
        if (!text.isEmpty())
            QCOMPARE(SetSettingText(*e, pair, text), TextProblem::None);
        QTEST(DescribeValue(*e, pair), "value");
    }

    // The data a sheet lays out: every input's events as rows of three parts.
    void inputsAreGroupedByEvent()
    {
        const SettingsDescription d = DescribeSettings(SettingsPair::StartUp());
        const DescribedSection* inputs = Section(d, QStringLiteral("Wejścia"));
        QVERIFY(inputs);
        // Eight input groups; the third is at index 2.
        QCOMPARE(inputs->groups.size(), 8);
        const DescribedGroup& third = inputs->groups[2];
        QCOMPARE(third.caption, QStringLiteral("Wejscie 3"));
        // Two plain lines, while each event carries a reaction, notification and SMS text.
        QCOMPARE(third.lines.size(), 2);
        QCOMPARE(third.lines[0].key, QStringLiteral("inputs.3.reaction_time"));
        QCOMPARE(third.events.size(), 2);
        QCOMPARE(third.events[1].caption, QStringLiteral("na wyłączenie"));
        QCOMPARE(third.events[1].reaction.key, QStringLiteral("inputs.3.off.reaction"));
        QCOMPARE(third.events[1].notification.key, QStringLiteral("inputs.3.off.notification"));
        QCOMPARE(third.events[1].smsText.key, QStringLiteral("inputs.3.off.sms_text"));

        const DescribedSection* outputs = Section(d, QStringLiteral("Wyjścia"));
        QVERIFY(outputs);
        const DescribedGroup& confirmations = outputs->groups.last();
        QCOMPARE(confirmations.caption, QStringLiteral("Potwierdzenie reakcji wyjścia"));
        QCOMPARE(confirmations.events.size(), 4);
        // Output confirmation events have no reaction part.
        QVERIFY(confirmations.events[0].reaction.isEmpty());
        QCOMPARE(confirmations.events[0].caption, QStringLiteral("Wyjście 1 załączone"));
    }

    // Bytes without an editor show only where they differ from the start-up values.
    void uneditedSectionOnlyForDifferences()
    {
        SettingsPair pair = SettingsPair::StartUp();
        // At start-up there is no unedited section at all.
        QVERIFY(!Section(DescribeSettings(pair), UneditedSectionTitle));

        TextToCounted(QStringLiteral("ukryty"), pair.config.SpecialSmsText[3][0]);
        // A zero length leaves only stale slots, which are not a difference.
        pair.config.SpecialSmsText[3][0].Length = 0;  // only stale slots: no difference
        pair.config.Reserved40 = 0x40;
        const SettingsDescription d = DescribeSettings(pair);
        const DescribedSection* unedited = Section(d, UneditedSectionTitle);
        QVERIFY(unedited);
        // The unedited section comes last.
        QCOMPARE(d.sections.last().caption, UneditedSectionTitle);
        QCOMPARE(unedited->groups.size(), 1);
        QCOMPARE(unedited->groups[0].lines.size(), 1);
        QCOMPARE(unedited->groups[0].lines[0].key, QStringLiteral("unedited.byte_40"));
        QCOMPARE(unedited->groups[0].lines[0].value, QStringLiteral("40"));
    }
};

QTEST_GUILESS_MAIN(TestSettingsDescription)
#include "tst_settings_description.moc"
