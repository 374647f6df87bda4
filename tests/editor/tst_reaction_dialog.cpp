/*
 * Exercises the reaction dialog TFconfigNumberWeRe in two ways: directly through ShowEvent and
 * StoredByte, and by clicking an event's button on the PagesFixture pages and answering the modal
 * dialog with DialogAnswer. The checks cover how the two boxes of an output exclude each other and
 * how the inactive box disables and clears the others. They also cover which byte OK stores for a
 * given starting byte and set of clicks, and that dismissing stores nothing. Each offset is the
 * byte of the record that its button edits.
 */
#include "PagesFixture.h"

#include "CatalogSetting.h"
#include "EventSets.h"
#include "TestBytes.h"

#include <QCheckBox>
#include <QtTest>

namespace {
// Every reaction box except ChBNoActiv, with ChBTimeRaport first so that mid(1) skips it.
const QStringList SevenBoxes = {"ChBTimeRaport", "ChBTimeOFFWy1", "ChBTimeOFFWy2", "ChBONwy1IN",
                                "ChBOFFwy1In", "ChBonWy2In", "ChBOFFWY2iN"};

QCheckBox* Box(QWidget* dialog, const QString& name)
{
    return FindNamed<QCheckBox>(dialog, name);
}
}

class TestReactionDialog : public QObject {
    Q_OBJECT

private slots:
    void outputPairExcludeEachOther_data();
    void outputPairExcludeEachOther();
    void inactiveDisablesTheOthers();
    void okStoresComposedSet_data();
    void okStoresComposedSet();
    void bothBoxesOfAnOutputOpenAsOnOnly();
    void emptySetReopensAsInactive();
    void dismissingStoresNothing_data();
    void dismissingStoresNothing();
};

void TestReactionDialog::outputPairExcludeEachOther_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("partner");
    // clang-format off
    QTest::newRow("output 1 on") << "ChBONwy1IN" << "ChBOFFwy1In";
    QTest::newRow("output 1 off") << "ChBOFFwy1In" << "ChBONwy1IN";
    QTest::newRow("output 2 on") << "ChBonWy2In" << "ChBOFFWY2iN";
    QTest::newRow("output 2 off") << "ChBOFFWY2iN" << "ChBonWy2In";
    // clang-format on
}

// Ticking one box of an output disables its partner and leaves it unticked. Unticking re-enables
// the partner without ticking it.
void TestReactionDialog::outputPairExcludeEachOther()
{
    QFETCH(QString, box);
    QFETCH(QString, partner);
    TFconfigNumberWeRe dialog;
    // Opens with only SpecialFunction set, so neither output box starts ticked.
    dialog.ShowEvent(EditedSetting("inputs.1.on.reaction"), SpecialFunction);
    dialog.show();

    ClickBox(&dialog, box);
    QVERIFY(Box(&dialog, box)->isChecked());
    QVERIFY(!Box(&dialog, partner)->isEnabled());
    QVERIFY(!Box(&dialog, partner)->isChecked());

    ClickBox(&dialog, box);
    QVERIFY(!Box(&dialog, box)->isChecked());
    QVERIFY(Box(&dialog, partner)->isEnabled());
    QVERIFY(!Box(&dialog, partner)->isChecked());

    // The other pair is not touched by either click.
    for (const char* other : {"ChBONwy1IN", "ChBOFFwy1In", "ChBonWy2In", "ChBOFFWY2iN"})
        QVERIFY2(Box(&dialog, other)->isEnabled(), other);
}

// Ticking the inactive box disables the seven other boxes and unticks all but ChBTimeRaport, which
// stays ticked but no longer counts: the byte becomes Inactive. Unticking it enables them again,
// but the output and alarm ticks are not restored, so only SpecialFunction remains.
void TestReactionDialog::inactiveDisablesTheOthers()
{
    TFconfigNumberWeRe dialog;
    dialog.ShowEvent(EditedSetting("inputs.1.on.reaction"), Output2On | Output1On | AcousticAlarm | LightAlarm | SpecialFunction);
    dialog.show();

    ClickBox(&dialog, "ChBNoActiv");
    for (const QString& name : SevenBoxes)
        QVERIFY2(!Box(&dialog, name)->isEnabled(), qPrintable(name));
    for (const QString& name : SevenBoxes.mid(1))
        QVERIFY2(!Box(&dialog, name)->isChecked(), qPrintable(name));
    QVERIFY(Box(&dialog, "ChBTimeRaport")->isChecked());
    QCOMPARE(dialog.StoredByte(), Inactive);

    ClickBox(&dialog, "ChBNoActiv");
    for (const QString& name : SevenBoxes)
        QVERIFY2(Box(&dialog, name)->isEnabled(), qPrintable(name));
    for (const QString& name : SevenBoxes.mid(1))
        QVERIFY2(!Box(&dialog, name)->isChecked(), qPrintable(name));
    QVERIFY(Box(&dialog, "ChBTimeRaport")->isChecked());
    QCOMPARE(dialog.StoredByte(), SpecialFunction);
}

// The rows pin the bits: output 1 is on 0x08 and off 0x10, output 2 is on 0x20 and off 0x40, and
// inactive is 0x80. Both bits of one output reduce to the on bit, so 0x18 gives 0x08 and 0x60
// gives 0x20. Inactive with more reduces to 0x80, and zero becomes 0x80. Blocking keeps bits 0-2,
// so 0x0F with output 1 unticked and output 2 ticked gives 0x07 | 0x20 = 0x27. Ticking inactive
// stores 0x80 whatever was kept.
void TestReactionDialog::okStoresComposedSet_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<int>("expected");

    QTest::newRow("unchanged set") << "BB_ConfigNumerWe2Re1" << 43 << 0x4B << QStringList{} << 0x4B;
    QTest::newRow("both of output 1") << "BB_ConfigNumerWe3Re2" << 46 << 0x18 << QStringList{} << 0x08;
    QTest::newRow("both of output 2") << "BB_ConfigNumerWe8Re1" << 55 << 0x60 << QStringList{} << 0x20;
    QTest::newRow("inactive with more") << "BB_ConfigNumerWe1Re1" << 41 << 0x88 << QStringList{} << 0x80;
    QTest::newRow("zero") << "BB_ConfigNumerWe1Re2" << 42 << 0x00 << QStringList{} << 0x80;
    QTest::newRow("everything unticked") << "BB_ConfigNumerWe4Re1" << 47 << 0x80 << QStringList{"ChBNoActiv"} << 0x80;
    QTest::newRow("inactive ticked over a set") << "BB_ConfigNumerWe5Re2" << 50 << 0x27
                                                << QStringList{"ChBNoActiv"} << 0x80;
    QTest::newRow("sensor and light alarm") << "BB_ConfigNumerWe6Re1" << 51 << 0x80
                                            << QStringList{"ChBNoActiv", "ChBTimeRaport", "ChBTimeOFFWy2"} << 0x05;
    QTest::newRow("switch output 2 over") << "BB_ConfigNumerWe7Re2" << 54 << 0x20
                                          << QStringList{"ChBonWy2In", "ChBOFFWY2iN"} << 0x40;
    QTest::newRow("blocking keeps bits 0-2") << "BB_ConfigNumerSpecWe5Re2" << 82 << 0x0F << QStringList{} << 0x0F;
    QTest::newRow("blocking keeps bits 0-2 when changed")
        << "BB_ConfigNumerSpecWe5Re2" << 82 << 0x0F << QStringList{"ChBONwy1IN", "ChBonWy2In"} << 0x27;
    QTest::newRow("blocking exit time alone") << "BB_ConfigNumerSpecWe5Re2" << 82 << 0x01 << QStringList{} << 0x01;
    QTest::newRow("blocking made inactive") << "BB_ConfigNumerSpecWe5Re1" << 81 << 0x17
                                            << QStringList{"ChBNoActiv"} << 0x80;
    QTest::newRow("tamper keeps bit 0") << "BB_ConfigNumerSpecWe3Re1" << 77 << 0x41
                                        << QStringList{"ChBTimeOFFWy1"} << 0x43;
    QTest::newRow("tamper made inactive") << "BB_ConfigNumerSpecWe3Re2" << 78 << 0x41
                                          << QStringList{"ChBNoActiv"} << 0x80;
}

// After OK, the byte at offset must equal expected and every other byte must match the copy taken
// before the click, so the dialog writes one byte only.
void TestReactionDialog::okStoresComposedSet()
{
    QFETCH(QString, button);
    QFETCH(int, offset);
    QFETCH(int, stored);
    QFETCH(QStringList, clicks);
    QFETCH(int, expected);

    PagesFixture f;
    f.setByte(offset, static_cast<std::uint8_t>(stored));
    TConfigRecord before = f.held();
    DialogAnswer<> answer([&](QWidget* dialog) {
        for (const QString& box : clicks)
            ClickBox(dialog, box);
        ClickOk(dialog);
    });
    f.click(button);
    QVERIFY(answer.answered());
    QCOMPARE(int(f.byte(offset)), expected);
    // Writes the expected byte into the copy, so a single whole-record comparison covers both the
    // changed byte and the untouched ones.
    RecordBytes(before)[offset] = static_cast<std::uint8_t>(expected);
    QVERIFY(SameBytes(before, f.held()));
}

// A stored 0x18 has both output 1 bits. The dialog opens with only the on box ticked and the off
// box disabled, and Cancel leaves the byte as it was.
void TestReactionDialog::bothBoxesOfAnOutputOpenAsOnOnly()
{
    PagesFixture f;
    f.setByte(46, 0x18);
    bool onTicked = false, offTicked = true, offEnabled = true;
    DialogAnswer<> answer([&](QWidget* dialog) {
        onTicked = Box(dialog, "ChBONwy1IN")->isChecked();
        offTicked = Box(dialog, "ChBOFFwy1In")->isChecked();
        offEnabled = Box(dialog, "ChBOFFwy1In")->isEnabled();
        ClickCancel(dialog);
    });
    f.click("BB_ConfigNumerWe3Re2");
    QVERIFY(onTicked);
    QVERIFY(!offTicked);
    QVERIFY(!offEnabled);
    QCOMPARE(int(f.byte(46)), 0x18);
}

// Unticking the only box of 0x02 and pressing OK stores 0x80, not 0. The next opening shows the
// inactive box ticked and all seven others disabled.
void TestReactionDialog::emptySetReopensAsInactive()
{
    PagesFixture f;
    f.setByte(44, 0x02);
    {
        DialogAnswer<> answer([](QWidget* dialog) {
            ClickBox(dialog, "ChBTimeOFFWy1");
            ClickOk(dialog);
        });
        f.click("BB_ConfigNumerWe2Re2");
    }
    QCOMPARE(int(f.byte(44)), 0x80);

    bool inactive = false;
    QStringList enabled;
    DialogAnswer<> answer([&](QWidget* dialog) {
        inactive = Box(dialog, "ChBNoActiv")->isChecked();
        for (const QString& name : SevenBoxes)
            if (Box(dialog, name)->isEnabled())
                enabled << name;
        ClickCancel(dialog);
    });
    f.click("BB_ConfigNumerWe2Re2");
    QVERIFY(inactive);
    QCOMPARE(enabled, QStringList());
}

void TestReactionDialog::dismissingStoresNothing_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Anuluj") << "Anuluj";
    QTest::newRow("Esc") << "Esc";
    QTest::newRow("close button") << "close";
}

// Boxes are changed before the dialog is dismissed by Cancel, Esc or the close button, and the
// byte 0x08 must still be unchanged.
void TestReactionDialog::dismissingStoresNothing()
{
    QFETCH(QString, how);
    PagesFixture f;
    f.setByte(81, 0x08);
    DialogAnswer<> answer([&](QWidget* dialog) {
        ClickBox(dialog, "ChBONwy1IN");
        ClickBox(dialog, "ChBOFFWY2iN");
        if (how == "Anuluj")
            ClickCancel(dialog);
        else if (how == "Esc")
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            dialog->close();
    });
    f.click("BB_ConfigNumerSpecWe5Re1");
    QVERIFY(answer.answered());
    QCOMPARE(int(f.byte(81)), 0x08);
}

QTEST_MAIN(TestReactionDialog)
#include "tst_reaction_dialog.moc"
