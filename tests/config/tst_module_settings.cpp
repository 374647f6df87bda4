// What a module holds of the settings programmed into it, against the
// settings themselves: the values the module cannot hold whole.
#include "ImageCodec.h"
#include "ModuleSettings.h"
#include "SettingsFile.h"
#include "TextCodec.h"

#include <QtTest>

#include <functional>

namespace {

using Change = std::function<void(TConfigRecord&)>;

TConfigRecord StartUp()
{
    TConfigRecord config{};
    SetConfigDefaults(config);
    return config;
}

const QString Long = QStringLiteral("+48600100200123");  // 15 characters: the record's whole capacity

// "key: the user's value → the module's value" for each value not held whole.
QStringList Cuts(const TConfigRecord& config)
{
    QStringList cuts;
    for (const SettingDifference& d : ValuesNotStoredWhole(config, TUserDirectory{}))
        cuts << QStringLiteral("%1: %2 → %3").arg(d.key, d.valueA, d.valueB);
    return cuts;
}

}  // namespace

Q_DECLARE_METATYPE(Change)

class TestModuleSettings : public QObject {
    Q_OBJECT

private slots:
    void valuesNotStoredWhole_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<QStringList>("cuts");
        QTest::newRow("start-up values") << Change([](TConfigRecord&) {}) << QStringList{};
        QTest::newRow("every kind of setting") << Change([](TConfigRecord& c) {
            TUserDirectory users{};
            LoadSettingsFile(QStringLiteral(VARNEL_TEST_DATA_DIR "/every-kind.orv"), c, users);
        }) << QStringList{};
        QTest::newRow("12-character number of every user") << Change([](TConfigRecord& c) {
            for (auto& phone : c.UserPhone)
                TextToCounted(QStringLiteral("+48600100200"), phone);
        }) << QStringList{};
        // Its terminating zero lands on the next slot's opening quote: nothing is lost.
        QTest::newRow("13-character number before another") << Change([](TConfigRecord& c) {
            TextToCounted(QStringLiteral("+486001002001"), c.UserPhone[0]);
            TextToCounted(QStringLiteral("+48600100200"), c.UserPhone[1]);
        }) << QStringList{};
        QTest::newRow("15-character number before another") << Change([](TConfigRecord& c) {
            TextToCounted(Long, c.UserPhone[0]);
            TextToCounted(QStringLiteral("+48600100200"), c.UserPhone[1]);
        }) << QStringList{"users.1.phone: +48600100200123 → +4860010020012"};
        QTest::newRow("15-character number before an empty one") << Change([](TConfigRecord& c) {
            TextToCounted(Long, c.UserPhone[2]);
        }) << QStringList{};
        QTest::newRow("four users of 15 characters, then a text") << Change([](TConfigRecord& c) {
            for (auto& phone : c.UserPhone)
                TextToCounted(Long, phone);
            TextToCounted(QStringLiteral("Wejście"), c.InputSmsText[0][0]);
        }) << QStringList{"users.1.phone: +48600100200123 → +4860010020012", "users.2.phone: +48600100200123 → +4860010020012", "users.3.phone: +48600100200123 → +4860010020012", "users.4.phone: +48600100200123 → +4860010020012W"};
        // The last user's closing quote lands on the first text's place.
        QTest::newRow("last user of 14 characters, no text") << Change([](TConfigRecord& c) {
            TextToCounted(QStringLiteral("+4860010020012"), c.UserPhone[3]);
        }) << QStringList{"inputs.1.on.sms_text: — → \""};
        QTest::newRow("15-character SMS centre before user 1") << Change([](TConfigRecord& c) {
            TextToCounted(Long, c.SmsCentre);
            TextToCounted(QStringLiteral("+48600100200"), c.UserPhone[0]);
        }) << QStringList{"basic.sms_centre: +48600100200123 → +4860010020012"};
        QTest::newRow("quote inside a number") << Change([](TConfigRecord& c) {
            TextToCounted(QStringLiteral("+48\"600"), c.UserPhone[1]);
        }) << QStringList{"users.2.phone: +48\"600 → +48"};
        QTest::newRow("PIN of 7 characters") << Change([](TConfigRecord& c) {
            TextToCounted(QStringLiteral("1234567"), c.SimPin);
        }) << QStringList{"basic.sim_pin: 1234567 → 1234"};
        // The frames carry four slots whatever the length says: the module
        // gets the characters left there, as the user's settings hold them.
        QTest::newRow("shortened PIN") << Change([](TConfigRecord& c) {
            TextToCounted(QStringLiteral("1234"), c.SimPin);
            TextToCounted(QStringLiteral("56"), c.SimPin);
        }) << QStringList{};
        QTest::newRow("access code emptied") << Change([](TConfigRecord& c) {
            TextToCounted(QStringLiteral("9876"), c.SmsAccessCode);
            TextToCounted(QString(), c.SmsAccessCode);
        }) << QStringList{};
        QTest::newRow("36-character texts side by side") << Change([](TConfigRecord& c) {
            TextToCounted(QString(36, u'a'), c.InputSmsText[0][0]);
            TextToCounted(QString(36, u'b'), c.InputSmsText[1][0]);
        }) << QStringList{};
    }
    void valuesNotStoredWhole()
    {
        QFETCH(Change, change);
        QFETCH(QStringList, cuts);
        TConfigRecord config = StartUp();
        change(config);
        QCOMPARE(Cuts(config), cuts);
    }

    // What a module holds is compared with the user's settings, not with their
    // image: a module programmed with a cut number differs from them.
    void cutNumberIsADifferenceFromTheModule()
    {
        TConfigRecord settings = StartUp();
        for (auto& phone : settings.UserPhone)
            TextToCounted(Long, phone);
        TModuleImage image{};
        EncodeImage(settings, image);
        const QList<SettingDifference> differences =
            CompareModuleSettings(settings, DecodedModuleSettings(image), TUserDirectory{});
        QCOMPARE(differences.size(), 4);
        QCOMPARE(differences[0].key, QStringLiteral("users.1.phone"));
        QCOMPARE(differences[0].valueA, Long);
        QCOMPARE(differences[0].valueB, QStringLiteral("+4860010020012"));
        QCOMPARE(DifferencePlace(differences[0]), QStringLiteral("Użytkownik 1, tel."));

        // The same settings without the cut hold the same as the module.
        TConfigRecord fitting = StartUp();
        TextToCounted(QStringLiteral("+48600100200"), fitting.UserPhone[0]);
        EncodeImage(fitting, image);
        QVERIFY(CompareModuleSettings(fitting, DecodedModuleSettings(image), TUserDirectory{}).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestModuleSettings)
#include "tst_module_settings.moc"
