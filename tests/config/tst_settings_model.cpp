// The rules of the settings as the window edits them, without any window:
// what a load makes of a record, what each edit writes, and which controls
// the settings leave enabled.
#include "EventSets.h"
#include "SettingsCatalog.h"
#include "SettingsModel.h"
#include "TestBytes.h"
#include "TextCodec.h"

#include <QSignalSpy>
#include <QTest>

#include <cstring>
#include <functional>

namespace {

using RecordEdit = std::function<void(TConfigRecord&)>;

TConfigRecord StartUp()
{
    return SettingsPair::StartUp().config;
}

const SettingEntry& Setting(const char* key)
{
    const SettingEntry* entry = FindSetting(QString::fromLatin1(key));
    if (!entry)
        qFatal("no setting %s", key);
    return *entry;
}

}  // namespace

Q_DECLARE_METATYPE(RecordEdit)

class TestSettingsModel : public QObject {
    Q_OBJECT
private slots:
    // A record in, the record the window holds after loading it out.
    void loadRules_data()
    {
        QTest::addColumn<RecordEdit>("file");
        QTest::addColumn<RecordEdit>("held");
        const RecordEdit none = [](TConfigRecord&) {};
        // clang-format off
        QTest::newRow("start-up values stay") << none << none;
        QTest::newRow("start-up numbers below their ranges raised")
            << RecordEdit([](TConfigRecord& r) { r.SmsConfirmWait = 0; }) << none;
        QTest::newRow("numbers clamped into their boxes' ranges")
            << RecordEdit([](TConfigRecord& r) { r.SmsConfirmWait = 3; r.ReportInterval = 200; r.InputReactionTime[4] = 0; r.OutputOffTime[1] = 0; r.ClipRingTime = 250; })
            << RecordEdit([](TConfigRecord& r) { r.SmsConfirmWait = 10; r.ReportInterval = 24; r.InputReactionTime[4] = 1; r.OutputOffTime[1] = 1; r.ClipRingTime = 240; });
        QTest::newRow("a text ends at a zero byte, its slots beyond stay")
            << RecordEdit([](TConfigRecord& r) { std::memcpy(r.InputSmsText[2][0].Slots, "ab\0cd", 5); r.InputSmsText[2][0].Length = 5; })
            << RecordEdit([](TConfigRecord& r) { std::memcpy(r.InputSmsText[2][0].Slots, "ab\0cd", 5); r.InputSmsText[2][0].Length = 2; });
        QTest::newRow("a length above the capacity reads as the capacity")
            << RecordEdit([](TConfigRecord& r) { std::memset(r.SmsCentre.Slots, '7', 15); r.SmsCentre.Length = 200; })
            << RecordEdit([](TConfigRecord& r) { std::memset(r.SmsCentre.Slots, '7', 15); r.SmsCentre.Length = 15; });
        QTest::newRow("bits 6 and 7 of the option byte cleared")
            << RecordEdit([](TConfigRecord& r) { r.OptionFlags = 0xC0 | PeriodicReport; })
            << RecordEdit([](TConfigRecord& r) { r.OptionFlags = PeriodicReport; });
        QTest::newRow("access code emptied without SMS programming")
            << RecordEdit([](TConfigRecord& r) { TextToCounted(QStringLiteral("1234"), r.SmsAccessCode); })
            << RecordEdit([](TConfigRecord& r) { TextToCounted(QStringLiteral("1234"), r.SmsAccessCode); r.SmsAccessCode.Length = 0; });
        QTest::newRow("access code kept with SMS programming")
            << RecordEdit([](TConfigRecord& r) { r.OptionFlags = SmsProgramming; TextToCounted(QStringLiteral("1234"), r.SmsAccessCode); })
            << RecordEdit([](TConfigRecord& r) { r.OptionFlags = SmsProgramming; TextToCounted(QStringLiteral("1234"), r.SmsAccessCode); });
        QTest::newRow("codes of an output without SMS switching emptied")
            << RecordEdit([](TConfigRecord& r) { r.OptionFlags = Output2SmsControl; std::memcpy(r.OutputOnCode, "a1b2", 4); std::memcpy(r.OutputOffCode, "c3d4", 4); })
            << RecordEdit([](TConfigRecord& r) { r.OptionFlags = Output2SmsControl; std::memcpy(r.OutputOnCode, "\0\0b2", 4); std::memcpy(r.OutputOffCode, "\0\0d4", 4); });
        QTest::newRow("a code with a zero byte is none")
            << RecordEdit([](TConfigRecord& r) { r.OptionFlags = Output1SmsControl; std::memcpy(r.OutputOnCode[0], "x\0", 2); })
            << RecordEdit([](TConfigRecord& r) { r.OptionFlags = Output1SmsControl; std::memcpy(r.OutputOnCode[0], "\0\0", 2); });
        QTest::newRow("CLIP boxes 0 and 2 in load order: 2 wins")
            << RecordEdit([](TConfigRecord& r) { r.ClipUserActions = 0x05; })
            << RecordEdit([](TConfigRecord& r) { r.ClipUserActions = 0x04; });
        QTest::newRow("CLIP boxes 1, 3 and 5: 5 wins")
            << RecordEdit([](TConfigRecord& r) { r.ClipUnknownActions = 0x2A; })
            << RecordEdit([](TConfigRecord& r) { r.ClipUnknownActions = 0x20; });
        QTest::newRow("CLIP boxes 6 and 7 exclude nothing")
            << RecordEdit([](TConfigRecord& r) { r.ClipUserActions = 0xC3; })
            << RecordEdit([](TConfigRecord& r) { r.ClipUserActions = 0xC3; });
        QTest::newRow("bytes no control edits stay")
            << RecordEdit([](TConfigRecord& r) { r.Reserved13 = 0x5A; r.Reserved85[2] = 0xA5; r.SimPin.Slots[6] = '9'; })
            << RecordEdit([](TConfigRecord& r) { r.Reserved13 = 0x5A; r.Reserved85[2] = 0xA5; r.SimPin.Slots[6] = '9'; });
        // clang-format on
    }
    void loadRules()
    {
        QFETCH(RecordEdit, file);
        QFETCH(RecordEdit, held);
        // The start-up values as a window holds them, with the case's bytes over them.
        const TConfigRecord startUp = StoredAfterOpening(StartUp());
        TConfigRecord in = startUp;
        file(in);
        TConfigRecord expected = startUp;
        held(expected);
        QVERIFY(SameBytes(StoredAfterOpening(in), expected));
        // Loading what the window holds changes nothing more.
        QVERIFY(SameBytes(StoredAfterOpening(expected), expected));
    }

    // The CLIP boxes load one after another against the state the boxes had:
    // a second load over another group of ticks gives the same result as the first.
    void clipLoadDoesNotDependOnThePreviousLoad()
    {
        SettingsModel model;
        TConfigRecord first = StartUp();
        first.ClipUserActions = 0x04;  // box 2 ticks, 0 and 4 disabled
        model.loadConfig(first);
        QVERIFY(!model.enabled(Setting("basic.clip_user_actions"), 0x01));
        TConfigRecord second = StartUp();
        second.ClipUserActions = 0x05;
        model.loadConfig(second);
        QCOMPARE(int(model.config().ClipUserActions), 0x04);
        QVERIFY(model.enabled(Setting("basic.clip_user_actions"), 0x02));
    }

    // What each kind of edit writes, with the rules the boxes run.
    void editRules()
    {
        SettingsModel model;
        QSignalSpy changed(&model, &SettingsModel::changed);

        // A number is clamped into the box's range.
        model.setNumber(Setting("basic.sms_send_attempts"), 99);
        QCOMPARE(int(model.config().SmsSendAttempts), 10);

        // A text is cut to the capacity; a code of one character is none.
        model.setText(Setting("basic.sms_centre"), QStringLiteral("+4860100031099999"));
        QCOMPARE(CountedToText(model.config().SmsCentre), QStringLiteral("+48601000310999"));
        model.setBit(Setting("outputs.1.sms_control"), Output1SmsControl, true);
        model.setText(Setting("outputs.1.on_code"), QStringLiteral("ą1"));
        QCOMPARE(QByteArray(model.config().OutputOnCode[0], 2), QByteArray("\xb9"
                                                                           "1"));
        model.setText(Setting("outputs.1.off_code"), QStringLiteral("x"));
        QCOMPARE(QByteArray(model.config().OutputOffCode[0], 2), QByteArray(2, '\0'));

        // SMS switching off empties the codes, and says so.
        changed.clear();
        model.setBit(Setting("outputs.1.sms_control"), Output1SmsControl, false);
        QCOMPARE(QByteArray(model.config().OutputOnCode[0], 2), QByteArray(2, '\0'));
        QVERIFY(changed.contains(QVariantList{QVariant::fromValue(&Setting("outputs.1.on_code"))}));
        QVERIFY(!model.enabled(Setting("outputs.1.on_code")));

        // SMS programming off empties the access code.
        model.setBit(Setting("basic.sms_programming"), SmsProgramming, true);
        model.setText(Setting("basic.sms_access_code"), QStringLiteral("4321"));
        QVERIFY(model.enabled(Setting("basic.sms_access_code")));
        model.setBit(Setting("basic.sms_programming"), SmsProgramming, false);
        QCOMPARE(int(model.config().SmsAccessCode.Length), 0);
        QVERIFY(!model.enabled(Setting("basic.sms_access_code")));

        // A CLIP box unticks and disables its partners; unticked, it enables them again.
        const SettingEntry& clip = Setting("basic.clip_unknown_actions");
        model.setBit(clip, 0x02, true);
        model.setBit(clip, 0x08, true);
        QCOMPARE(int(model.config().ClipUnknownActions), 0x08);
        QVERIFY(!model.enabled(clip, 0x02) && !model.enabled(clip, 0x20) && model.enabled(clip, 0x01));
        model.setBit(clip, 0x08, false);
        QVERIFY(model.enabled(clip, 0x02) && model.enabled(clip, 0x20));
        // Bit 7 of each group lies in the same byte and keeps its own state.
        model.setBit(Setting("basic.forward_unknown_sms"), 0x80, true);
        model.setBit(Setting("basic.clip_user_actions"), 0x01, true);
        QCOMPARE(int(model.config().ClipUserActions), 0x81);

        // A set from a dialog is written whole.
        const SettingEntry& reaction = Setting("inputs.2.off.reaction");
        model.setNumber(reaction, Output2On | AcousticAlarm);
        QCOMPARE(int(RecordBytes(model.config())[InputReactionOffset(2, 2)]), Output2On | AcousticAlarm);

        // A note keeps its line breaks as CR LF.
        const SettingEntry& note = Setting("users.3.note");
        model.setText(note, QStringLiteral("a\nb"));
        QCOMPARE(QByteArray(model.users().Entry[2].Note.Slots, model.users().Entry[2].Note.Length), QByteArray("a\r\nb"));
        QCOMPARE(model.text(note), QStringLiteral("a\nb"));
    }

    void enablingRules_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("flag");
        QTest::addColumn<int>("bit");
        QTest::newRow("report interval") << "basic.report_interval"
                                         << "basic.periodic_report" << int(PeriodicReport);
        QTest::newRow("access code") << "basic.sms_access_code"
                                     << "basic.sms_programming" << int(SmsProgramming);
        QTest::newRow("output 2 on code") << "outputs.2.on_code"
                                          << "outputs.2.sms_control" << int(Output2SmsControl);
        QTest::newRow("output 1 off time") << "outputs.1.off_time"
                                           << "outputs.1.timed_off" << int(Output1TimedOff);
    }
    void enablingRules()
    {
        QFETCH(QString, key);
        QFETCH(QString, flag);
        QFETCH(int, bit);
        SettingsModel model;
        const SettingEntry& entry = *FindSetting(key);
        QVERIFY(!model.enabled(entry));
        model.setBit(*FindSetting(flag), std::uint8_t(bit), true);
        QVERIFY(model.enabled(entry));
    }

    // What the pages store leaves every byte they do not own as it was.
    void storeKeepsBytesThePagesDoNotOwn()
    {
        SettingsModel model;
        TConfigRecord target{};
        std::memset(&target, 0xEE, sizeof target);
        model.storeConfigInto(target);
        QCOMPARE(int(target.Reserved13), 0xEE);
        QCOMPARE(int(target.Reserved85[3]), 0xEE);
        QCOMPARE(std::uint8_t(target.SimPin.Slots[5]), std::uint8_t(0xEE));
        QCOMPARE(int(target.OptionFlags), 0x00);  // bits 6 and 7 written as 0
        QCOMPARE(int(target.SmsConfirmWait), 10);
        QCOMPARE(std::uint8_t(target.InputSmsText[0][0].Slots[0]), std::uint8_t(0xEE));  // beyond the length
    }
};

QTEST_MAIN(TestSettingsModel)
#include "tst_settings_model.moc"
