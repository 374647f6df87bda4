/*
 * Exercises the settings pages that PagesFixture builds: the tab order, the label heights under
 * different fonts, the event buttons and their dialogs, and the round trip between TConfigRecord
 * fields and the page controls. Data goes into the pages through model.loadConfig and comes back
 * out through model.storeConfigInto, or is edited by typing and clicking through the fixture's
 * helpers. Many checks compare raw record bytes against a copy taken beforehand, so a change to
 * any byte other than the one expected shows up. Each slot builds its own fixture, so no state
 * carries over between slots apart from the application font, which captionsAsTallAsTheirText
 * restores.
 */
#include "PagesFixture.h"

#include "EventSets.h"
#include "OutputsPage.h"
#include "SettingsCatalog.h"
#include "SpinEdit.h"
#include "TestBytes.h"
#include "TextCodec.h"

#include <QCheckBox>
#include <QLabel>
#include <QtTest>

namespace {
template <std::size_t C>
void SetCounted(TCountedString<C>& s, const QByteArray& bytes)
{
    // The length is passed explicitly, so zero bytes inside the data are copied as well.
    s.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

template <std::size_t C>
QByteArray CountedBytes(const TCountedString<C>& s)
{
    // Only the counted size() bytes are read back, not the whole slot array.
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

// The fields that the inputs, special inputs and outputs pages carry.
bool SameIoFields(const TConfigRecord& a, const TConfigRecord& b)
{
    // The byte counts are 8 per-input times, 2 off times, and 2 by 2 code characters for the two
    // outputs; the texts are compared over their full sizeof, so unused slots must match too.
    return std::memcmp(a.InputReactionTime, b.InputReactionTime, 8) == 0
           && std::memcmp(a.InputLockTime, b.InputLockTime, 8) == 0
           && std::memcmp(a.OutputOffTime, b.OutputOffTime, 2) == 0
           && std::memcmp(a.OutputOnCode, b.OutputOnCode, 4) == 0
           && std::memcmp(a.OutputOffCode, b.OutputOffCode, 4) == 0
           && std::memcmp(a.InputSmsText, b.InputSmsText, sizeof a.InputSmsText) == 0
           && std::memcmp(a.SpecialSmsText, b.SpecialSmsText, sizeof a.SpecialSmsText) == 0;
}
}

class TestSettingsPages : public QObject {
    Q_OBJECT

private slots:
    void tabsInOrder();
    void captionsAsTallAsTheirText_data();
    void captionsAsTallAsTheirText();
    void everyDialogButtonEditsItsEvent_data();
    void everyDialogButtonEditsItsEvent();
    void pageFieldsSurviveLoadAndStore();
    void codesOfAnOutputWithoutSmsSwitchingLoadEmpty();
    void outputCodeLoad_data();
    void outputCodeLoad();
    void outputCodeStore_data();
    void outputCodeStore();
    void hiddenTextsAreCutToCapacity();
    void shorterTextKeepsOldSlots();
};

void TestSettingsPages::tabsInOrder()
{
    PagesFixture f;
    // Checks the page object's name, its five tab captions in order, the object names TabSheet1 to
    // TabSheet5, and that the first tab is current.
    QCOMPARE(f.pages.objectName(), QStringLiteral("PageControl2"));
    const QStringList captions = {QStringLiteral("Podstawowe"), QStringLiteral("numery telefonów"), QStringLiteral("Wejścia"),
                                  QStringLiteral("Wejścia specjalne"), QStringLiteral("Wyjścia")};
    QCOMPARE(f.pages.count(), 5);
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(f.pages.tabText(i), captions[i]);
        QCOMPARE(f.pages.widget(i)->objectName(), QStringLiteral("TabSheet%1").arg(i + 1));
    }
    QCOMPARE(f.pages.currentIndex(), 0);
}

void TestSettingsPages::captionsAsTallAsTheirText_data()
{
    // The pages measure the height of one caption for each font and give it
    // to the others: a larger font, and the pages made again in it, must not
    // keep the smaller one's height.
    QTest::addColumn<qreal>("points");
    // A zero row leaves the application font as it is; the third row builds the pages in the
    // program's font again after the larger one has been used.
    QTest::newRow("program's font") << 0.0;
    QTest::newRow("larger font") << 13.5;
    QTest::newRow("program's font again") << 0.0;
}

void TestSettingsPages::captionsAsTallAsTheirText()
{
    QFETCH(qreal, points);
    // The font is saved so that it can be put back once the row has been checked.
    const QFont programFont = QApplication::font();
    if (points > 0) {
        QFont larger = programFont;
        larger.setPointSizeF(points);
        QApplication::setFont(larger);
    }
    {
        // The fixture lives in an inner scope, so the pages are destroyed before the font is
        // restored.
        PagesFixture f;
        int seen = 0;
        for (int i = 0; i < f.pages.count(); ++i) {
            for (QLabel* label : f.pages.widget(i)->findChildren<QLabel*>()) {
                // Empty and multi-line labels are skipped.
                if (label->text().isEmpty() || label->text().contains(QLatin1Char('\n')))
                    continue;
                QVERIFY2(label->height() >= label->sizeHint().height(), qPrintable(label->text()));
                ++seen;
            }
        }
        // The count keeps the test from passing when it finds almost no labels.
        QVERIFY(seen > 20);
    }
    QApplication::setFont(programFont);
}

void TestSettingsPages::everyDialogButtonEditsItsEvent_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("buttonCaption");
    QTest::addColumn<QString>("dialogCaption");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("shownOptions");  // reaction: sensor/alarms boxes shown; notification: CLIP column

    const QString onOff[2] = {QStringLiteral("na załączenie"), QStringLiteral("na wyłączenie")};
    // The reaction rows give offsets 38 + 2n + m, so input 1, reaction 1 is byte 41 and input 8,
    // reaction 2 is byte 56; the notification rows below use 54 + 2n + m, which runs from 57 to
    // 72.
    for (int n = 1; n <= 8; ++n) {
        for (int m = 1; m <= 2; ++m) {
            const QString button = QStringLiteral("BB_ConfigNumerWe%1Re%2").arg(n).arg(m);
            QTest::newRow(qPrintable(button)) << button << onOff[m - 1]
                                              << QStringLiteral("konfig wejscia %1 reakcji %2").arg(n).arg(m)
                                              << 38 + 2 * n + m << "sensor alarms";
        }
    }
    for (int n = 1; n <= 8; ++n) {
        for (int m = 1; m <= 2; ++m) {
            const QString button = QStringLiteral("BBConfigWorkWe%1Re%2").arg(n).arg(m);
            QTest::newRow(qPrintable(button)) << button << "CLIP/SMS"
                                              << QStringLiteral("Reakcje Wejscie:%1 Reakcja:%2").arg(n).arg(m)
                                              << 54 + 2 * n + m << "clip";
        }
    }
    // clang-format off
    QTest::newRow("tamper on") << "BB_ConfigNumerSpecWe3Re1" << QStringLiteral("załaczenie")
                               << QStringLiteral("wejście sabotażowe reakcja 1") << 77 << "alarms";
    QTest::newRow("tamper off") << "BB_ConfigNumerSpecWe3Re2" << QStringLiteral("wyłączenie")
                                << QStringLiteral("wejście sabotażowe reakcja 2") << 78 << "alarms";
    QTest::newRow("blocking on") << "BB_ConfigNumerSpecWe5Re1" << QStringLiteral("załaczenie")
                                 << QStringLiteral("wejście blokujące reakcja 1") << 81 << "";
    QTest::newRow("blocking off") << "BB_ConfigNumerSpecWe5Re2" << QStringLiteral("wyłączenie")
                                  << QStringLiteral("wejście blokujące reakcja 2") << 82 << "";
    QTest::newRow("tamper on, who") << "BBConfigWorkSpecWe3Re1" << "SMS/CLIP"
                                    << QStringLiteral("Reakcja 1 Wejścia sabotażowego") << 93 << "clip";
    QTest::newRow("tamper off, who") << "BBConfigWorkSpecWe3Re2" << "SMS/CLIP"
                                     << QStringLiteral("Reakcja 2 Wejścia sabotażowego") << 94 << "clip";
    QTest::newRow("blocking on, who") << "BBConfigWorkSpecWe5Re1" << "SMS/CLIP"
                                      << QStringLiteral("Reakcja 1 Wejścia blokującego") << 97 << "clip";
    QTest::newRow("blocking off, who") << "BBConfigWorkSpecWe5Re2" << "SMS/CLIP"
                                       << QStringLiteral("Reakcja 2 Wejścia blokującego") << 98 << "clip";
    QTest::newRow("output 1 on, who") << "BBConfigWorkSpecWe1Re1" << QStringLiteral("załączone")
                                      << QStringLiteral("Reakcja 1 wyjścia 1") << 89 << "";
    QTest::newRow("output 1 off, who") << "BBConfigWorkSpecWe1Re2" << QStringLiteral("wyłączone")
                                       << QStringLiteral("Reakcja 2 wyjścia 1") << 90 << "";
    QTest::newRow("output 2 on, who") << "BBConfigWorkSpecWe2Re1" << QStringLiteral("załączone")
                                      << QStringLiteral("Reakcja 1 wyjścia 2") << 91 << "";
    QTest::newRow("output 2 off, who") << "BBConfigWorkSpecWe2Re2" << QStringLiteral("wyłączone")
                                       << QStringLiteral("Reakcja 2 wyjścia 2") << 92 << "";
    // clang-format on
}

void TestSettingsPages::everyDialogButtonEditsItsEvent()
{
    QFETCH(QString, button);
    QFETCH(QString, buttonCaption);
    QFETCH(QString, dialogCaption);
    QFETCH(int, offset);
    QFETCH(QString, shownOptions);

    PagesFixture f;
    f.type("Enruser1", "+48601000001");
    QCOMPARE(f.control<QPushButton>(button)->text(), buttonCaption);
    // Reaction buttons are named with "BB_"; notification buttons start with "BBConfigWork".
    const bool reaction = button.startsWith("BB_");
    // The held record is copied before the click so that every other byte can be compared
    // afterwards.
    const TConfigRecord before = f.held();

    QString caption;
    QStringList shown;
    // The callback receives the dialog that the click opens: it records the title and which
    // options are visible, ticks boxes and confirms.
    DialogAnswer<> answer([&](QWidget* dialog) {
        caption = dialog->windowTitle();
        if (reaction) {
            if (FindNamed<QCheckBox>(dialog, "ChBTimeRaport")->isVisible())
                shown << "sensor";
            if (FindNamed<QCheckBox>(dialog, "ChBTimeOFFWy1")->isVisible() && FindNamed<QCheckBox>(dialog, "ChBTimeOFFWy2")->isVisible())
                shown << "alarms";
            // The result byte must equal Output1On whatever it held before, so these two clicks
            // must leave exactly that bit set.
            ClickBox(dialog, "ChBNoActiv");
            ClickBox(dialog, "ChBONwy1IN");
        } else {
            if (FindNamed<QLabel>(dialog, "Label6")->isVisible() && FindNamed<QCheckBox>(dialog, "ChBUS1Clip")->isVisible())
                shown << "clip";
            // A notification keeps its earlier bits and only gains user 1's SMS bit, as startValue
            // | SmsBit(1) below expects.
            ClickBox(dialog, "ChBUS1SMS");
        }
        ClickOk(dialog);
    });
    f.click(button);
    QVERIFY(answer.answered());
    QCOMPARE(caption, dialogCaption);
    QCOMPARE(shown.join(' '), shownOptions);

    TConfigRecord expected = before;
    // Only the byte at the row's offset is expected to change; SameBytes then checks that no other
    // byte of the record moved.
    const std::uint8_t startValue = RecordBytes(before)[offset];
    RecordBytes(expected)[offset] = reaction ? std::uint8_t(Output1On) : std::uint8_t(startValue | SmsBit(1));
    QCOMPARE(int(f.byte(offset)), int(RecordBytes(expected)[offset]));
    QVERIFY2(SameBytes(expected, f.held()), "another byte changed");
}

void TestSettingsPages::pageFieldsSurviveLoadAndStore()
{
    PagesFixture f;
    TConfigRecord source = f.record;
    for (int n = 1; n <= 8; ++n) {
        // The times get distinct values: reaction times 11, 21 and so on up to 81, and lock times
        // 254 down to 247.
        source.InputReactionTime[n - 1] = static_cast<std::uint8_t>(10 * n + 1);
        source.InputLockTime[n - 1] = static_cast<std::uint8_t>(255 - n);
        for (int m = 1; m <= 2; ++m)
            TextToCounted(QStringLiteral("Wejście %1 %2").arg(n).arg(m == 1 ? "włączone" : "wyłączone"), source.InputSmsText[n - 1][m - 1]);
    }
    for (int k = 1; k <= 6; ++k)
        for (int m = 1; m <= 2; ++m)
            TextToCounted(QStringLiteral("źródło %1 reakcja %2").arg(k).arg(m), source.SpecialSmsText[k - 1][m - 1]);
    // 36 characters: loaded whole into a 35-character edit and stored back whole.
    SetCounted(source.InputSmsText[6][1], QByteArray(36, 'Z'));
    SetCounted(source.SpecialSmsText[3][0], QByteArray("tekst ukryty czwartego zrodla, 36 zn"));
    // Both outputs are SMS-controlled so that both outputs' code edits load and store their codes.
    source.OptionFlags = Output1SmsControl | Output2SmsControl | Output1TimedOff;
    std::memcpy(source.OutputOnCode, "a1b2", 4);
    std::memcpy(source.OutputOffCode, "\xb9\xbf"
                                      "c3",
                4);  // "ąż" in Windows-1250
    source.OutputOffTime[0] = 7;
    source.OutputOffTime[1] = 200;

    f.model.loadConfig(source);
    QCOMPARE(f.control<QLineEdit>("ETSMS_We7_Re2")->text(), QString(36, 'Z'));
    QCOMPARE(f.control<QLineEdit>("EwylWy1")->text(), QStringLiteral("ąż"));
    // Input 3's reaction time is 10 × 3 + 1 = 31.
    QCOMPARE(f.control<SpinEdit>("SEtimerPod3")->value(), 31);

    TConfigRecord stored = f.record;
    // The texts and times in the target record are cleared, so equal values after storing can only
    // have come from the pages.
    for (auto& row : stored.InputSmsText)
        for (auto& s : row)
            s.clear();
    for (auto& row : stored.SpecialSmsText)
        for (auto& s : row)
            s.clear();
    std::memset(stored.InputReactionTime, 0, 8);
    std::memset(stored.InputLockTime, 0, 8);
    f.model.storeConfigInto(stored);
    QVERIFY(SameIoFields(source, stored));
}

void TestSettingsPages::codesOfAnOutputWithoutSmsSwitchingLoadEmpty()
{
    PagesFixture f;
    TConfigRecord file = f.record;
    // Only output 1 is SMS-controlled, so output 2's codes "2b" and "4d" must neither be shown nor
    // stored.
    file.OptionFlags = Output1SmsControl;
    std::memcpy(file.OutputOnCode, "1a2b", 4);
    std::memcpy(file.OutputOffCode, "3c4d", 4);

    // Whatever the boxes showed before, as when a second file is opened.
    for (std::uint8_t before : {std::uint8_t(0), std::uint8_t(Output2SmsControl)}) {
        // The pages first hold a record with a different flag state, so the result must not depend
        // on what was loaded before.
        TConfigRecord previous = f.record;
        previous.OptionFlags = before;
        f.model.loadConfig(previous);

        f.model.loadConfig(file);
        QCOMPARE(f.control<QLineEdit>("EZalWy2")->text(), QString());
        QCOMPARE(f.control<QLineEdit>("EwylWy2")->text(), QString());
        QVERIFY(!f.control<QLineEdit>("EZalWy2")->isEnabled());
        QVERIFY(!f.control<QLineEdit>("EwylWy2")->isEnabled());
        // Output 1's on code is the first two bytes of OutputOnCode, "1a".
        QCOMPARE(f.control<QLineEdit>("EZalWy1")->text(), QStringLiteral("1a"));
        QVERIFY(f.control<QLineEdit>("EZalWy1")->isEnabled());

        // The target still holds output 2's codes from the file; storing must overwrite them with
        // zero bytes, while output 1's off code "3c" is kept.
        TConfigRecord stored = file;
        f.model.storeConfigInto(stored);
        QCOMPARE(QByteArray(stored.OutputOnCode[1], 2), QByteArray(2, '\0'));
        QCOMPARE(QByteArray(stored.OutputOffCode[1], 2), QByteArray(2, '\0'));
        QCOMPARE(QByteArray(stored.OutputOffCode[0], 2), QByteArray("3c"));
    }
}

void TestSettingsPages::outputCodeLoad_data()
{
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<QString>("shown");
    // clang-format off
    QTest::newRow("two characters") << QByteArray("7#") << "7#";
    // A code with a zero byte in either position loads as an empty edit, never as a single
    // character.
    QTest::newRow("second byte zero") << QByteArray("7\0", 2) << "";
    QTest::newRow("first byte zero") << QByteArray("\0" "7", 2) << "";
    QTest::newRow("Polish letters") << QByteArray("\xb9\xbf") << QStringLiteral("ąż");
    // clang-format on
}

void TestSettingsPages::outputCodeLoad()
{
    QFETCH(QByteArray, code);
    QFETCH(QString, shown);
    PagesFixture f;
    TConfigRecord file = f.record;
    // Both outputs are SMS-controlled so that output 2's off code is loaded; the test bytes go
    // into its slot, OutputOffCode[1].
    file.OptionFlags = Output1SmsControl | Output2SmsControl;
    std::memcpy(file.OutputOffCode[1], code.constData(), 2);
    f.model.loadConfig(file);
    QCOMPARE(f.control<QLineEdit>("EwylWy2")->text(), shown);
}

void TestSettingsPages::outputCodeStore_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("stored");
    QTest::newRow("two characters") << "#9" << QByteArray("#9");
    // A code shorter than two characters is stored as two zero bytes.
    QTest::newRow("one character") << "x" << QByteArray(2, '\0');
    QTest::newRow("empty") << "" << QByteArray(2, '\0');
    QTest::newRow("Polish letters") << QStringLiteral("ął") << QByteArray("\xb9\xb3");
}

void TestSettingsPages::outputCodeStore()
{
    QFETCH(QString, typed);
    QFETCH(QByteArray, stored);
    PagesFixture f;
    // The first flag box enables output 1's codes; its page is shown first so that the box can be
    // ticked.
    auto* smsSwitching = f.control<QCheckBox>("ChBFlags_0");
    f.showPageOf(smsSwitching);
    smsSwitching->setChecked(true);
    // "zz" is put in the slot beforehand so that each row shows what storing writes over an
    // existing code.
    std::memcpy(f.record.OutputOnCode[0], "zz", 2);
    f.type("EZalWy1", typed);
    f.model.storeConfigInto(f.record);
    QCOMPARE(QByteArray(f.record.OutputOnCode[0], 2), stored);
}

void TestSettingsPages::hiddenTextsAreCutToCapacity()
{
    PagesFixture f;
    // A special source without a page keeps its text in the settings only.
    QVERIFY(!FindNamed<QLineEdit>(&f.pages, "ETSpecSMS_We6_Re2"));
    const QString forty = QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyzABCD");
    f.model.setText(*FindSetting(QStringLiteral("unedited.source_6.off.sms_text")), forty);
    f.model.storeConfigInto(f.record);
    // Forty characters are set, and only the first 36 are stored.
    QCOMPARE(CountedBytes(f.record.SpecialSmsText[5][1]), forty.left(36).toLatin1());
}

void TestSettingsPages::shorterTextKeepsOldSlots()
{
    PagesFixture f;
    TConfigRecord file = f.record;
    // The slot starts out holding six characters, "ABCDEF".
    SetCounted(file.InputSmsText[2][1], "ABCDEF");
    f.model.loadConfig(file);
    f.type("ETSMS_We3_Re2", "xy");
    f.model.storeConfigInto(file);
    // The length becomes 2, and only the first two slots are overwritten, so "CDEF" stays in slots
    // 2 to 5 behind the new length.
    QCOMPARE(int(file.InputSmsText[2][1].Length), 2);
    QCOMPARE(QByteArray(file.InputSmsText[2][1].Slots, 6), QByteArray("xyCDEF"));
}

QTEST_MAIN(TestSettingsPages)
#include "tst_settings_pages.moc"
