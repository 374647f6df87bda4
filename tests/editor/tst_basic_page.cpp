/*
 * Tests the basic settings page: the key filter of numeric fields, the PIN and SMS access code
 * length checks, the SMS centre operator box, the caller-ID action boxes that exclude one another,
 * enabling tied to option flags, and loading and storing a record. Window builds the page over its
 * own SettingsModel and adds four output flag boxes bound to the same model. The option byte is
 * therefore written by boxes of two pages. Tests that need focus, keys or clicks show and activate
 * the window first; the rest work on the page without showing it.
 */
#include "AnsweredBoxes.h"
#include "BasicPage.h"
#include "ConfigRecord.h"
#include "NumericKeyFilter.h"
#include "SettingBinders.h"
#include "SettingsCatalog.h"
#include "SettingsModel.h"
#include "SpinEdit.h"
#include "TestBytes.h"
#include "TextCodec.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstring>
#include <memory>

namespace {

// The basic page over a model of its own, built, with the output flag boxes
// ChBFlags_0..3 that another page of the same window holds tied to the same
// model, as the outputs page ties them.
struct Window {
    SettingsModel model;  // outlives the page
    // Parent of the page and of the four output boxes, so it deletes them when a Window ends.
    QWidget top;
    BasicPage* page;
    QCheckBox* outputFlags[4];

    Window()
    {
        top.resize(760, 430);
        page = new BasicPage(model, &top);
        // Builds the controls now, so findChild finds them without the page being shown.
        page->ensureBuilt();
        for (int bit = 0; bit < 4; ++bit) {
            outputFlags[bit] = new QCheckBox(&top);
            outputFlags[bit]->setObjectName(QStringLiteral("ChBFlags_") + QString::number(bit));
            outputFlags[bit]->move(700, 20 * bit);
            // Bits 0 and 1 are the SMS control flag of outputs 1 and 2; bits 2 and 3 are their
            // timed-off flag. For example, bit 3 gives o = 2 and timed_off.
            const int o = bit % 2 + 1;
            const SettingEntry& flag = *FindSetting(QStringLiteral("outputs.%1.%2").arg(o).arg(bit < 2 ? "sms_control" : "timed_off"));
            // Bound with the flag's own mask, so each box sets or clears one bit of a byte that
            // the page's ChBFlags_4 and ChBFlags_5 also write.
            BindCheckBox(outputFlags[bit], model, flag, flag.where.mask);
        }
    }

    void load(const TConfigRecord& config) { model.loadConfig(config); }
    void store(TConfigRecord& config) const { model.storeConfigInto(config); }

    // Starts from the settings of a file whose SMS centre is PLUS's.
    void loadPlusCentre()
    {
        TConfigRecord config{};
        SetConfigDefaults(config);
        // Fills the counted-string field, a length plus character slots, with the PLUS centre
        // number that operatorPick starts from.
        TextToCounted(QStringLiteral("+48601000310"), config.SmsCentre);
        load(config);
    }

    template <typename T>
    T* get(const char* name) const
    {
        // Searches the page only, so the output boxes held by top are not found here.
        // optionFlagsClearTopBits searches top for them.
        T* w = page->findChild<T*>(QString::fromLatin1(name));
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    QCheckBox* box(const QString& name) const { return get<QCheckBox>(name.toLatin1().constData()); }

    bool showActive()
    {
        top.show();
        top.activateWindow();
        // Keys and focus need an active window; each caller checks the result.
        return QTest::qWaitForWindowActive(&top);
    }
};

TConfigRecord StartupRecord()
{
    TConfigRecord config;
    // Zeroed first, so bytes that SetConfigDefaults leaves alone, padding included, are zero.
    // SameBytes then compares equal records as equal.
    std::memset(&config, 0, sizeof config);
    SetConfigDefaults(config);
    return config;
}

// Every box the page showed is a warning: no icon, one OK button.
void CheckWarningBoxes(const AnsweredBoxes& boxes)
{
    for (const ShownBox& box : boxes.shown()) {
        QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(box.icon, QMessageBox::NoIcon);
    }
}

const QString PinWarning = QStringLiteral("Kod pin musi mieć 4 znaki.");

}  // namespace

class TestBasicPage : public QObject {
    Q_OBJECT
private slots:
    void filterNumericKey_data();
    void filterNumericKey();
    void pinTakesDigitsOnly();
    void enterInShortPinWarnsAndReturns();
    void leavingCodeChecksFourCharacters_data();
    void leavingCodeChecksFourCharacters();

    void operatorPick();
    void typingIntoOperatorKeepsNumber();
    void operatorOnLoad_data();
    void operatorOnLoad();

    void clipExclusionByClicks();
    void clipLoadCascade_data();
    void clipLoadCascade();

    void smsProgrammingEnabling();
    void reportEnabling();
    void loadWithoutSmsProgrammingEmptiesCode();

    void startUpLoadAndStore();
    void optionFlagsClearTopBits();
    void exitTimeFunctionBit_data();
    void exitTimeFunctionBit();
    void countedStringsKeepStaleSlots();
    void storeUsesCorrectedSpinValue();
    void controlsCarryTheirLabels();
};

void TestBasicPage::filterNumericKey_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QChar>("key");
    QTest::addColumn<QChar>("plus");
    QTest::addColumn<QChar>("minus");
    QTest::addColumn<QChar>("result");
    // QChar(0) is the filter's answer for a key it swallows.
    const QChar none(0);
    // Digits, backspace and tab pass; letters, blanks, Ctrl+V and Enter are swallowed. A sign
    // passes only with the caret at 0 or 1 and no sign already in the text: '+' into "5" at 1
    // passes, '+' into "56" at 2 does not. Passing '$' as the plus or minus character forbids that
    // sign. A text holding '$' then counts as already signed, so '-' at 0 into "1$" is refused
    // although it passes into "12".
    QTest::newRow("digit") << "12" << 2 << QChar(u'7') << QChar(u'$') << QChar(u'$') << QChar(u'7');
    QTest::newRow("backspace") << "12" << 2 << QChar(u'\b') << QChar(u'$') << QChar(u'$') << QChar(u'\b');
    QTest::newRow("tab") << "" << 0 << QChar(u'\t') << QChar(u'+') << QChar(u'-') << QChar(u'\t');
    QTest::newRow("letter") << "" << 0 << QChar(u'a') << QChar(u'+') << QChar(u'-') << none;
    QTest::newRow("blank") << "1" << 1 << QChar(u' ') << QChar(u'+') << QChar(u'-') << none;
    QTest::newRow("ctrl+v") << "" << 0 << QChar(0x16) << QChar(u'+') << QChar(u'-') << none;
    QTest::newRow("enter") << "" << 0 << QChar(u'\r') << QChar(u'+') << QChar(u'-') << none;
    QTest::newRow("plus at 0") << "" << 0 << QChar(u'+') << QChar(u'+') << QChar(u'-') << QChar(u'+');
    QTest::newRow("minus at 0") << "12" << 0 << QChar(u'-') << QChar(u'+') << QChar(u'-') << QChar(u'-');
    QTest::newRow("plus at 1") << "5" << 1 << QChar(u'+') << QChar(u'+') << QChar(u'-') << QChar(u'+');
    QTest::newRow("plus at 2") << "56" << 2 << QChar(u'+') << QChar(u'+') << QChar(u'-') << none;
    QTest::newRow("second plus") << "+4" << 0 << QChar(u'+') << QChar(u'+') << QChar(u'-') << none;
    QTest::newRow("minus after plus") << "+4" << 1 << QChar(u'-') << QChar(u'+') << QChar(u'-') << none;
    QTest::newRow("plus after minus") << "-" << 0 << QChar(u'+') << QChar(u'+') << QChar(u'-') << none;
    QTest::newRow("plus forbidden") << "" << 0 << QChar(u'+') << QChar(u'$') << QChar(u'-') << none;
    QTest::newRow("minus still allowed") << "" << 0 << QChar(u'-') << QChar(u'$') << QChar(u'-') << QChar(u'-');
    QTest::newRow("minus forbidden") << "" << 0 << QChar(u'-') << QChar(u'+') << QChar(u'$') << none;
    QTest::newRow("text holding the mark $") << "1$" << 0 << QChar(u'-') << QChar(u'$') << QChar(u'-') << none;
}

void TestBasicPage::filterNumericKey()
{
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(QChar, key);
    QFETCH(QChar, plus);
    QFETCH(QChar, minus);
    QFETCH(QChar, result);
    QCOMPARE(FilterNumericKey(text, caret, key, plus, minus), result);
}

void TestBasicPage::pinTakesDigitsOnly()
{
    Window w;
    auto* pin = w.get<QLineEdit>("EPin");
    // '+', 'a' and '-' are all dropped: the PIN takes digits only, wherever the caret is.
    QTest::keyClicks(pin, "+1a-2");
    QCOMPARE(pin->text(), QStringLiteral("12"));
    pin->setCursorPosition(0);
    // Signs stay refused at positions 0 and 1 as well.
    QTest::keyClicks(pin, "+-");
    pin->setCursorPosition(1);
    QTest::keyClicks(pin, "+-");
    QCOMPARE(pin->text(), QStringLiteral("12"));
    pin->end(false);
    // Only '3' and '4' fit before the four-character limit; '5' and '6' are dropped.
    QTest::keyClicks(pin, "3456");
    QCOMPARE(pin->text(), QStringLiteral("1234"));  // at most four characters
    pin->end(false);
    QTest::keyClick(pin, Qt::Key_Backspace);
    QCOMPARE(pin->text(), QStringLiteral("123"));
}

void TestBasicPage::enterInShortPinWarnsAndReturns()
{
    Window w;
    QVERIFY(w.showActive());
    auto* pin = w.get<QLineEdit>("EPin");
    pin->setFocus();
    QTRY_VERIFY(pin->hasFocus());
    // Two characters, short of the four a PIN needs.
    QTest::keyClicks(pin, "12");

    AnsweredBoxes answerer;
    // Enter runs the check while the PIN still has focus. AnsweredBoxes answers the box, and
    // afterwards the focus must still be in the edit with its text unchanged.
    QTest::keyClick(pin, Qt::Key_Return);
    QTRY_COMPARE(answerer.texts(), QStringList{PinWarning});
    QCOMPARE(answerer.captions(), QStringList{QStringLiteral("Uwaga")});
    CheckWarningBoxes(answerer);
    QTRY_VERIFY(pin->hasFocus());
    QCOMPARE(pin->text(), QStringLiteral("12"));
}

void TestBasicPage::leavingCodeChecksFourCharacters_data()
{
    QTest::addColumn<QByteArray>("edit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("warns");
    // An empty code and a four-character code pass; one or three characters warn. The same rule
    // holds for both edits.
    QTest::newRow("pin empty") << QByteArray("EPin") << "" << false;
    QTest::newRow("pin one") << QByteArray("EPin") << "1" << true;
    QTest::newRow("pin four") << QByteArray("EPin") << "1234" << false;
    QTest::newRow("access code three") << QByteArray("EPINMOD") << "abc" << true;
    QTest::newRow("access code four") << QByteArray("EPINMOD") << "ab12" << false;
    QTest::newRow("access code empty") << QByteArray("EPINMOD") << "" << false;
}

void TestBasicPage::leavingCodeChecksFourCharacters()
{
    QFETCH(QByteArray, edit);
    QFETCH(QString, typed);
    QFETCH(bool, warns);
    Window w;
    // SMS programming is switched on so that the access code edit is enabled and can take focus.
    w.box(QStringLiteral("ChBFlags_5"))->setChecked(true);
    QVERIFY(w.showActive());
    auto* code = w.get<QLineEdit>(edit.constData());
    code->setFocus();
    QTRY_VERIFY(code->hasFocus());
    QTest::keyClicks(code, typed);

    AnsweredBoxes answerer;
    QTest::keyClick(code, Qt::Key_Tab);
    QVERIFY(!code->hasFocus());
    QCoreApplication::processEvents();  // the check runs once the focus has moved
    if (warns) {
        QTRY_COMPARE(answerer.texts(), QStringList{PinWarning});
        CheckWarningBoxes(answerer);
        // After the warning the focus is put back into the code edit.
        QTRY_VERIFY(code->hasFocus());
    } else {
        QCOMPARE(answerer.texts(), QStringList{});
        QVERIFY(!code->hasFocus());
    }
    // The warning never trims or clears what was typed.
    QCOMPARE(code->text(), typed);
}

void TestBasicPage::operatorPick()
{
    Window w;
    w.loadPlusCentre();
    auto* centre = w.get<QComboBox>("CBcentrum");
    auto* number = w.get<QLineEdit>("Ecsms");
    // PLUS is loaded, so one Down moves to ERA and its number replaces the field. The next Down
    // gives IDEA's number, and the next gives 'inne', which empties the field.
    QTest::keyClick(centre, Qt::Key_Down);
    QCOMPARE(centre->currentText(), QStringLiteral("ERA"));
    QCOMPARE(number->text(), QStringLiteral("+48602951111"));

    QTest::keyClick(centre, Qt::Key_Down);
    QCOMPARE(number->text(), QStringLiteral("+48501200777"));
    QTest::keyClick(centre, Qt::Key_Down);
    QCOMPARE(centre->currentText(), QStringLiteral("inne"));
    QCOMPARE(number->text(), QString());

    // The number stays freely editable and does not move the selection.
    QTest::keyClicks(number, "+4812345");
    QCOMPARE(centre->currentText(), QStringLiteral("inne"));
    QCOMPARE(number->text(), QStringLiteral("+4812345"));
}

void TestBasicPage::typingIntoOperatorKeepsNumber()
{
    Window w;
    w.loadPlusCentre();
    auto* centre = w.get<QComboBox>("CBcentrum");
    auto* number = w.get<QLineEdit>("Ecsms");
    // The operator box is editable. Typing a name that matches no entry leaves the loaded number
    // alone.
    centre->lineEdit()->selectAll();
    QTest::keyClicks(centre->lineEdit(), "Orange");
    QCOMPARE(centre->currentText(), QStringLiteral("Orange"));
    QCOMPARE(number->text(), QStringLiteral("+48601000310"));
}

void TestBasicPage::operatorOnLoad_data()
{
    QTest::addColumn<QString>("centre");
    QTest::addColumn<QString>("entry");
    // clang-format off
    QTest::newRow("IDEA") << "+48501200777" << "IDEA";
    QTest::newRow("PLUS") << "+48601000310" << "PLUS";
    // Only an exact match picks an operator. One extra digit, an unknown number and an empty one
    // all show 'inne'.
    QTest::newRow("one character more") << "+486029511110" << "inne";
    QTest::newRow("unknown") << "+48999" << "inne";
    QTest::newRow("empty") << "" << "inne";
    // clang-format on
}

void TestBasicPage::operatorOnLoad()
{
    QFETCH(QString, centre);
    QFETCH(QString, entry);
    Window w;
    TConfigRecord config = StartupRecord();
    TextToCounted(centre, config.SmsCentre);
    w.load(config);
    QCOMPARE(w.get<QComboBox>("CBcentrum")->currentText(), entry);
    QCOMPARE(w.get<QLineEdit>("Ecsms")->text(), centre);

    // Whatever entry it maps to, the number is stored back exactly as it was loaded.
    TConfigRecord stored = config;
    w.store(stored);
    QCOMPARE(CountedToText(stored.SmsCentre), centre);
}

void TestBasicPage::clipExclusionByClicks()
{
    Window w;
    QVERIFY(w.showActive());
    const auto user = [&](int i) { return w.box(QStringLiteral("ChbClipVerif") + QString::number(i)); };
    const auto unknown = [&](int i) { return w.box(QStringLiteral("ChBClipNotVerif") + QString::number(i)); };
    // Checks box 2 and box 1 of the user group and box 2 of the unknown-caller group. The two
    // groups keep separate rules.
    QTest::mouseClick(user(2), Qt::LeftButton);
    QTest::mouseClick(user(1), Qt::LeftButton);
    QTest::mouseClick(unknown(2), Qt::LeftButton);
    QVERIFY(user(2)->isChecked() && user(1)->isChecked() && unknown(2)->isChecked());
    QVERIFY(!user(0)->isEnabled() && !user(4)->isEnabled());  // disabled by box 2

    QTest::mouseClick(user(2), Qt::LeftButton);  // uncheck: 0 and 4 come back
    QVERIFY(user(0)->isEnabled() && user(4)->isEnabled());
    // Checking and unchecking box 2 again leaves it unchecked before box 0 is tried.
    QTest::mouseClick(user(2), Qt::LeftButton);
    QTest::mouseClick(user(2), Qt::LeftButton);

    // Checking "Załącz Wy 1" of the user group.
    QTest::mouseClick(user(0), Qt::LeftButton);
    QVERIFY(user(0)->isChecked());
    // Box 0 clears and disables its partners 2 and 4, while box 1 stays checked and enabled.
    for (int partner : {2, 4}) {
        QVERIFY(!user(partner)->isChecked());
        QVERIFY(!user(partner)->isEnabled());
    }
    QVERIFY(user(1)->isChecked() && user(1)->isEnabled());
    QVERIFY(!user(3)->isEnabled() && !user(5)->isEnabled());  // box 1's own rule
    QVERIFY(unknown(2)->isChecked());
    // In the unknown-caller group only boxes 0 and 4 are disabled, by that group's own checked box
    // 2. The user group's box 0 does not reach across.
    for (int i = 0; i < 7; ++i)
        QVERIFY(i == 0 || i == 4 ? !unknown(i)->isEnabled() : unknown(i)->isEnabled());

    // Unchecking box 0 re-enables 2 and 4 but does not check them again.
    QTest::mouseClick(user(0), Qt::LeftButton);
    QVERIFY(user(2)->isEnabled() && user(4)->isEnabled());
    QVERIFY(!user(2)->isChecked() && !user(4)->isChecked());
}

void TestBasicPage::clipLoadCascade_data()
{
    QTest::addColumn<int>("loaded");
    QTest::addColumn<QList<bool>>("checked");  // boxes 0, 2, 4
    QTest::addColumn<QList<bool>>("enabled");
    QTest::addColumn<int>("stored");
    // Of boxes 0, 2 and 4, the highest one set in the loaded byte wins, and storing clears the
    // losers. 0x05 sets boxes 0 and 2, so box 2 stays checked and 0x04 is stored. 0x15 keeps only
    // box 4, giving 0x10. In 0xC1 the bits 0xC0 pass through unchanged beside box 0.
    QTest::newRow("switch on and off") << 0x05 << QList<bool>{false, true, false} << QList<bool>{false, true, false} << 0x04;
    QTest::newRow("off and change") << 0x14 << QList<bool>{false, false, true} << QList<bool>{true, false, true} << 0x10;
    QTest::newRow("all three") << 0x15 << QList<bool>{false, false, true} << QList<bool>{true, false, true} << 0x10;
    QTest::newRow("with report and forwarding") << 0xC1 << QList<bool>{true, false, false} << QList<bool>{true, false, false} << 0xC1;
}

void TestBasicPage::clipLoadCascade()
{
    QFETCH(int, loaded);
    QFETCH(QList<bool>, checked);
    QFETCH(QList<bool>, enabled);
    QFETCH(int, stored);
    // Runs once for each group. The other group's byte is zero in the start-up record and must
    // store as zero.
    for (const QString& prefix : {QStringLiteral("ChbClipVerif"), QStringLiteral("ChBClipNotVerif")}) {
        Window w;
        TConfigRecord config = StartupRecord();
        (prefix == QStringLiteral("ChbClipVerif") ? config.ClipUserActions : config.ClipUnknownActions) = static_cast<std::uint8_t>(loaded);
        w.load(config);
        for (int k = 0; k < 3; ++k) {
            QCheckBox* box = w.box(prefix + QString::number(2 * k));
            QCOMPARE(box->isChecked(), checked[k]);
            QCOMPARE(box->isEnabled(), enabled[k]);
        }
        TConfigRecord out = config;
        w.store(out);
        const bool userSet = prefix == QStringLiteral("ChbClipVerif");
        QCOMPARE(int(userSet ? out.ClipUserActions : out.ClipUnknownActions), stored);
        QCOMPARE(int(userSet ? out.ClipUnknownActions : out.ClipUserActions), 0);
    }
}

void TestBasicPage::smsProgrammingEnabling()
{
    Window w;
    QVERIFY(w.showActive());
    auto* allow = w.box(QStringLiteral("ChBFlags_5"));
    auto* code = w.get<QLineEdit>("EPINMOD");
    auto* label = w.get<QLabel>("Label28");
    // The start-up flags leave SMS programming off, so the code and its label start disabled.
    QVERIFY(!code->isEnabled() && !label->isEnabled());
    QTest::mouseClick(allow, Qt::LeftButton);
    QVERIFY(code->isEnabled() && label->isEnabled());
    QTest::keyClicks(code, "12ab");
    // Unchecking clears the code, and checking again does not bring it back.
    QTest::mouseClick(allow, Qt::LeftButton);
    QCOMPARE(code->text(), QString());
    QVERIFY(!code->isEnabled() && !label->isEnabled());
    QTest::mouseClick(allow, Qt::LeftButton);
    QCOMPARE(code->text(), QString());
    QVERIFY(code->isEnabled());
}

void TestBasicPage::reportEnabling()
{
    Window w;
    QVERIFY(w.showActive());
    auto* report = w.box(QStringLiteral("ChBFlags_4"));
    auto* every = w.get<SpinEdit>("SEtestokr");
    QTest::mouseClick(report, Qt::LeftButton);
    QVERIFY(every->isEnabled());
    every->setValue(12);
    // Disabling the interval keeps the value it held.
    QTest::mouseClick(report, Qt::LeftButton);
    QVERIFY(!every->isEnabled());
    QCOMPARE(every->value(), 12);
    // The '[h]' unit label stays enabled whatever state the report box is in.
    for (QLabel* label : w.page->findChildren<QLabel*>())
        if (label->text() == QStringLiteral("[h]"))
            QVERIFY(label->isEnabled());
}

void TestBasicPage::loadWithoutSmsProgrammingEmptiesCode()
{
    Window w;
    TConfigRecord config = StartupRecord();
    TextToCounted(QStringLiteral("9876"), config.SmsAccessCode);
    // PeriodicReport alone: the loaded access code is not shown, and storing writes its length as
    // zero.
    config.OptionFlags = PeriodicReport;
    config.ReportInterval = 6;
    w.load(config);
    auto* code = w.get<QLineEdit>("EPINMOD");
    QCOMPARE(code->text(), QString());
    QVERIFY(!code->isEnabled());
    QVERIFY(w.get<SpinEdit>("SEtestokr")->isEnabled());
    w.store(config);
    QCOMPARE(int(config.SmsAccessCode.Length), 0);

    // SmsProgramming without PeriodicReport: the code shows, and the interval is disabled but
    // keeps its 6.
    config.OptionFlags = SmsProgramming;
    TextToCounted(QStringLiteral("9876"), config.SmsAccessCode);
    w.load(config);
    QCOMPARE(code->text(), QStringLiteral("9876"));
    QVERIFY(code->isEnabled());
    QVERIFY(!w.get<SpinEdit>("SEtestokr")->isEnabled());
    QCOMPARE(w.get<SpinEdit>("SEtestokr")->value(), 6);
}

void TestBasicPage::startUpLoadAndStore()
{
    Window w;
    const TConfigRecord defaults = StartupRecord();
    w.load(defaults);

    QCOMPARE(w.get<QComboBox>("CBcentrum")->currentText(), QStringLiteral("inne"));
    QCOMPARE(w.get<QLineEdit>("Ecsms")->text(), QString());
    // Spins show their stored value corrected into range: SEInNONCSTAT18 shows 10 and the others
    // 1. Storing writes those shown values back, as the checks below show.
    const struct {
        const char* name;
        int shown;
    } spins[] = {
        {"SEcallingTimer", 1},
        {"SECALL_TIMER", 1},
        {"SEInONstat916", 1},
        {"SEtestokr", 1},
        {"SEInNONCSTAT18", 10},
        {"SE1190", 1},
        {"SE1191", 1},
        {"SE1192", 1},
    };
    for (const auto& spin : spins)
        QCOMPARE(w.get<SpinEdit>(spin.name)->text(), QString::number(spin.shown));
    for (const char* name : {"EPin", "EPINMOD"})
        QCOMPARE(w.get<QLineEdit>(name)->text(), QString());
    // With start-up values every box on the page is unchecked.
    for (QCheckBox* box : w.page->findChildren<QCheckBox*>())
        QVERIFY2(!box->isChecked(), qPrintable(box->objectName()));
    QVERIFY(!w.get<SpinEdit>("SEtestokr")->isEnabled());
    QVERIFY(!w.get<QLineEdit>("EPINMOD")->isEnabled());

    TConfigRecord stored = defaults;
    w.store(stored);
    QCOMPARE(int(stored.SmsConfirmWait), 10);
    QCOMPARE(int(stored.SmsSendAttempts), 1);
    QCOMPARE(int(stored.ReportInterval), 1);
    QCOMPARE(int(stored.ClipRingTime), 1);
    QCOMPARE(int(stored.ClipRejectTime), 1);
    // Nothing else moves but the outputs' times, which their own boxes raise to 1.
    TConfigRecord expected = defaults;
    expected.SmsConfirmWait = 10;
    expected.SmsSendAttempts = expected.ReportInterval = expected.ClipRingTime = expected.ClipRejectTime = 1;
    expected.OutputOffTime[0] = expected.OutputOffTime[1] = 1;
    // SameBytes compares the whole record, so any other byte the page writes makes the test fail.
    QVERIFY(SameBytes(stored, expected));
}

void TestBasicPage::optionFlagsClearTopBits()
{
    Window w;
    TConfigRecord config = StartupRecord();
    // All eight bits set: boxes 0 to 5 show checked, and storing keeps only bits 0 to 5, giving
    // 0x3F.
    config.OptionFlags = 0xFF;
    w.load(config);
    for (int bit = 0; bit < 6; ++bit)
        QVERIFY(w.top.findChild<QCheckBox*>(QStringLiteral("ChBFlags_") + QString::number(bit))->isChecked());
    w.store(config);
    QCOMPARE(int(config.OptionFlags), 0x3F);

    // Clearing bit 1, an output box held by top, and bit 5 gives 0x3F & ~0x22 = 0x1D.
    w.outputFlags[1]->setChecked(false);
    w.box(QStringLiteral("ChBFlags_5"))->setChecked(false);
    w.store(config);
    QCOMPARE(int(config.OptionFlags), 0x1D);
}

void TestBasicPage::exitTimeFunctionBit_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<int>("after");
    // Byte 82: the box shows and stores bit 0 only, and the other bits are kept. 0x88 unchecked
    // stays 0x88, since its bit 0 is already clear.
    QTest::newRow("checked over 0x80") << 0x80 << true << 0x81;
    QTest::newRow("unchecked over 0x81") << 0x81 << false << 0x80;
    QTest::newRow("unchecked over 0x01") << 0x01 << false << 0x00;
    QTest::newRow("unchecked over 0x88") << 0x88 << false << 0x88;
}

void TestBasicPage::exitTimeFunctionBit()
{
    QFETCH(int, before);
    QFETCH(bool, checked);
    QFETCH(int, after);
    Window w;
    TConfigRecord config = StartupRecord();
    RecordBytes(config)[82] = static_cast<std::uint8_t>(before);
    w.load(config);
    auto* box = w.box(QStringLiteral("CHB_funkcjaczaswy"));
    QCOMPARE(box->isChecked(), bool(before & 1));
    box->setChecked(checked);
    w.store(config);
    QCOMPARE(int(RecordBytes(config)[82]), after);
}

void TestBasicPage::countedStringsKeepStaleSlots()
{
    Window w;
    TConfigRecord config = StartupRecord();
    TextToCounted(QStringLiteral("1234567"), config.SimPin);
    w.load(config);
    QCOMPARE(w.get<QLineEdit>("EPin")->text(), QStringLiteral("1234567"));  // shown whole

    // Storing "98" sets the length to 2 and overwrites only the first two slots, so "34567" stays
    // in the slots past the length.
    w.get<QLineEdit>("EPin")->setText(QStringLiteral("98"));
    w.get<QLineEdit>("Ecsms")->setText(QStringLiteral("+4860100031099999"));  // 17 characters
    w.store(config);
    QCOMPARE(int(config.SimPin.Length), 2);
    QCOMPARE(QByteArray(config.SimPin.Slots, 7), QByteArray("9834567"));
    // The centre's counted string takes at most 15 characters, so the 17 set are cut to 15.
    QCOMPARE(int(config.SmsCentre.Length), 15);
    QCOMPARE(CountedToText(config.SmsCentre), QStringLiteral("+48601000310999"));
}

void TestBasicPage::storeUsesCorrectedSpinValue()
{
    Window w;
    QVERIFY(w.showActive());
    auto* exitDelay = w.get<SpinEdit>("SE1190");
    auto* wait = w.get<SpinEdit>("SEInNONCSTAT18");
    exitDelay->setFocus();
    QTRY_VERIFY(exitDelay->hasFocus());
    // 999 is over the spin's range. Storing while the edit still has focus must take the corrected
    // 255, not the raw text.
    exitDelay->setText(QString());
    QTest::keyClicks(exitDelay, "999");
    wait->setText(QString());  // empty reads as its minimum

    TConfigRecord config = StartupRecord();
    w.store(config);  // stored while the focus is still in the box
    QCOMPARE(int(config.ExitDelay), 255);
    // The emptied wait stores as 10, its minimum.
    QCOMPARE(int(config.SmsConfirmWait), 10);
}

void TestBasicPage::controlsCarryTheirLabels()
{
    Window w;
    const struct {
        const char* name;
        const char* label;
    } fields[] = {
        {"EPin", "Pin karty"},
        {"CBcentrum", "centrum sms"},
        {"Ecsms", "nr centrum sms"},
        {"SEInNONCSTAT18", "Oczekianie na potwiedzenie"},
        {"SEInONstat916", "ilość prób wysłania sms-a"},
        {"EPINMOD", "Kod dostępu przez SMS"},
        {"SEcallingTimer", "Dzwoń przez"},
        {"SECALL_TIMER", "Odrzuć po"},
        {"SE1191", "czas na wejście"},
        {"SE1190", "czas na wyjście"},
        {"SE1192", "czas trwania alarmu akustycznego"},
    };
    // Each control's accessible name is its label's text, so assistive tools can announce it.
    for (const auto& field : fields)
        QCOMPARE(w.get<QWidget>(field.name)->accessibleName(), QString::fromUtf8(field.label));
    // The report interval needs some accessible name, whatever its text.
    QVERIFY(!w.get<QWidget>("SEtestokr")->accessibleName().isEmpty());

    // Focus order within the page, Tab by Tab, as the groups list their controls.
    const QStringList order = {
        "EPin", "CBcentrum", "Ecsms", "SEInNONCSTAT18", "SEInONstat916", "ChBFlags_4", "SEtestokr",
        "ChbClipVerif7", "ChBFlags_5", "EPINMOD", "SEcallingTimer", "SECALL_TIMER",
        "ChbClipVerif0", "ChbClipVerif1", "ChbClipVerif2", "ChbClipVerif3", "ChbClipVerif4", "ChbClipVerif5", "ChbClipVerif6",
        "ChBClipNotVerif0", "ChBClipNotVerif1", "ChBClipNotVerif2", "ChBClipNotVerif3", "ChBClipNotVerif4",
        "ChBClipNotVerif5", "ChBClipNotVerif6", "SE1191", "SE1190", "SE1192", "CHB_funkcjaczaswy"};
    // Walks the focus chain from EPin, one Tab at a time, comparing each named stop with the list.
    QWidget* current = w.get<QWidget>("EPin");
    for (qsizetype i = 1; i < order.size(); ++i) {
        QWidget* next = current->nextInFocusChain();
        // Widgets that take no focus, have a focus proxy or carry no object name are not stops, so
        // only named controls are compared.
        while (next->focusPolicy() == Qt::NoFocus || next->focusProxy() || next->objectName().isEmpty())
            next = next->nextInFocusChain();
        QCOMPARE(next->objectName(), order[i]);
        current = next;
    }
}

// QTEST_MAIN makes a full QApplication, which the widgets these tests build need.
QTEST_MAIN(TestBasicPage)
#include "tst_basic_page.moc"
