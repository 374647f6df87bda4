/*
 * Drives the outputs page (OutputsPage) and the input pages of PagesFixture through real mouse
 * clicks, key presses and focus changes. It then checks enabled states, texts, warning boxes and
 * stored records. Each output-page test builds its own SettingsModel and page and activates the
 * window first, so that the focus changes the checks depend on reach the widgets. The input tests
 * go through PagesFixture, which finds controls by object name and holds the model and the record.
 * Data-driven tests run once for each row of their matching _data function.
 */
#include "PagesFixture.h"

#include "OutputsPage.h"
#include "SpinEdit.h"

#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QtTest>

namespace {
// True when the focused widget is w or lies inside it, so a composite control such as a spin edit
// counts as focused while its inner editor holds the focus.
bool HasFocus(QWidget* w)
{
    QWidget* focus = QApplication::focusWidget();
    return focus && (focus == w || w->isAncestorOf(focus));
}

// Moves the focus elsewhere with a Tab reason, so the control that had it loses focus and runs
// whatever it does on leaving.
void Leave(QWidget* to)
{
    to->setFocus(Qt::TabFocusReason);
}
}

class TestIoPages : public QObject {
    Q_OBJECT

private slots:
    void smsSwitchingEmptiesAndDisablesCodes_data();
    void smsSwitchingEmptiesAndDisablesCodes();
    void timedOffDisablesTimeButKeepsIt_data();
    void timedOffDisablesTimeButKeepsIt();
    void codeNeedsTwoCharacters_data();
    void codeNeedsTwoCharacters();
    void smsTextRefusesThe36thCharacter_data();
    void smsTextRefusesThe36thCharacter();
    void inputTimersNeverGoBelowOne();
    void inputsFocusMovesRowByRow();

private:
    // Shows the widget and waits until the window system reports it active; setFocus and the key
    // clicks in the tests rely on that.
    void activate(QWidget* w)
    {
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
    }
};

void TestIoPages::smsSwitchingEmptiesAndDisablesCodes_data()
{
    QTest::addColumn<int>("output");
    QTest::newRow("output 1") << 1;
    QTest::newRow("output 2") << 2;
}

// Ticks both SMS flags and fills both codes of both outputs, then unticks one output. That
// output's codes and their labels become disabled and emptied, while the other output keeps its
// texts. Ticking again re-enables the edits but does not bring the old text back.
void TestIoPages::smsSwitchingEmptiesAndDisablesCodes()
{
    QFETCH(int, output);
    // The other output: 1 gives 2, and 2 gives 1.
    const int other = 3 - output;
    SettingsModel model;
    OutputsPage page(model, {});
    activate(&page);
    for (int o = 1; o <= 2; ++o) {
        // FlagBox is zero-based, while OnCodeEdit and OffCodeEdit take the output number. The
        // click lands at (6, 6) inside the box, so it takes the mouse path a user takes.
        QTest::mouseClick(page.FlagBox(o - 1), Qt::LeftButton, {}, QPoint(6, 6));
        QVERIFY(page.OnCodeEdit(o)->isEnabled());
        page.OnCodeEdit(o)->setFocus();
        // Codes become "a1"/"b1" for output 1 and "a2"/"b2" for output 2, so the later checks can
        // tell which output kept its text.
        QTest::keyClicks(page.OnCodeEdit(o), "a" + QString::number(o));
        page.OffCodeEdit(o)->setFocus();
        QTest::keyClicks(page.OffCodeEdit(o), "b" + QString::number(o));
    }
    // Label numbers follow the output: output 1 uses Label43 and Label45, and output 2 uses
    // Label44 and Label46.
    auto* onLabel = page.findChild<QLabel*>(QStringLiteral("Label%1").arg(42 + output));
    auto* offLabel = page.findChild<QLabel*>(QStringLiteral("Label%1").arg(44 + output));
    QCOMPARE(onLabel->text(), QStringLiteral("Kod załączenia"));
    QCOMPARE(offLabel->text(), QStringLiteral("Kod wyłączenia"));

    // The flag was ticked in the loop, so this click unticks it.
    QTest::mouseClick(page.FlagBox(output - 1), Qt::LeftButton, {}, QPoint(6, 6));
    QVERIFY(!page.FlagBox(output - 1)->isChecked());
    for (QWidget* w : {static_cast<QWidget*>(page.OnCodeEdit(output)), static_cast<QWidget*>(page.OffCodeEdit(output)),
                       static_cast<QWidget*>(onLabel), static_cast<QWidget*>(offLabel)})
        QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
    QCOMPARE(page.OnCodeEdit(output)->text(), QString());
    QCOMPARE(page.OffCodeEdit(output)->text(), QString());
    QCOMPARE(page.OnCodeEdit(other)->text(), "a" + QString::number(other));
    QCOMPARE(page.OffCodeEdit(other)->text(), "b" + QString::number(other));
    QVERIFY(page.OnCodeEdit(other)->isEnabled());

    QTest::mouseClick(page.FlagBox(output - 1), Qt::LeftButton, {}, QPoint(6, 6));
    QVERIFY(page.OnCodeEdit(output)->isEnabled());
    QVERIFY(page.OffCodeEdit(output)->isEnabled());
    QCOMPARE(page.OnCodeEdit(output)->text(), QString());
}

void TestIoPages::timedOffDisablesTimeButKeepsIt_data()
{
    QTest::addColumn<int>("output");
    QTest::newRow("output 1") << 1;
    QTest::newRow("output 2") << 2;
}

// The timed-off flag of an output starts unticked, with its time disabled. Ticking it enables the
// time, its label and its unit. Unticking disables all three but leaves the typed value in place.
void TestIoPages::timedOffDisablesTimeButKeepsIt()
{
    QFETCH(int, output);
    SettingsModel model;
    OutputsPage page(model, {});
    activate(&page);
    // Timed-off flags sit after the two SMS flags: output 1 uses FlagBox(2) and output 2 uses
    // FlagBox(3), so the other output's flag is FlagBox(4 - output).
    QCheckBox* flag = page.FlagBox(output + 1);
    SpinEdit* time = page.OffTimeBox(output);
    // Label24 or Label25 holds the caption, and Label47 or Label48 holds the unit.
    auto* label = page.findChild<QLabel*>(QStringLiteral("Label%1").arg(23 + output));
    auto* unit = page.findChild<QLabel*>(QStringLiteral("Label%1").arg(46 + output));
    QCOMPARE(label->text(), QStringLiteral("Wyłacz wyjście %1 po czasie").arg(output));
    QVERIFY(!time->isEnabled());

    QTest::mouseClick(flag, Qt::LeftButton, {}, QPoint(6, 6));
    QVERIFY(time->isEnabled() && label->isEnabled() && unit->isEnabled());
    time->setFocus();
    // Selecting first makes the typed "30" replace the current value instead of adding to it.
    time->selectAll();
    QTest::keyClicks(time, "30");

    QTest::mouseClick(flag, Qt::LeftButton, {}, QPoint(6, 6));
    QVERIFY(!time->isEnabled() && !label->isEnabled() && !unit->isEnabled());
    QCOMPARE(time->value(), 30);
    // The other output's time is not affected.
    QVERIFY(!page.OffTimeBox(3 - output)->isEnabled());
    QVERIFY(!page.FlagBox(4 - output)->isChecked());
}

void TestIoPages::codeNeedsTwoCharacters_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("warned");
    // clang-format off
    QTest::newRow("one character, off code of output 2") << "EwylWy2" << "x" << true;
    QTest::newRow("one Polish letter, on code of output 1") << "EZalWy1" << QStringLiteral("ą") << true;
    QTest::newRow("empty") << "EZalWy2" << "" << false;
    QTest::newRow("two characters") << "EwylWy1" << "#1" << false;
    // clang-format on
}

// Ticks both SMS flags so the code edits take input, types into one of them and moves the focus
// away. A single character, a Polish letter included, brings one warning box and sends the focus
// back to the code. An empty code or two characters pass quietly. The typed text is kept in every
// case.
void TestIoPages::codeNeedsTwoCharacters()
{
    QFETCH(QString, edit);
    QFETCH(QString, typed);
    QFETCH(bool, warned);
    SettingsModel model;
    OutputsPage page(model, {});
    activate(&page);
    QTest::mouseClick(page.FlagBox(0), Qt::LeftButton, {}, QPoint(6, 6));
    QTest::mouseClick(page.FlagBox(1), Qt::LeftButton, {}, QPoint(6, 6));
    auto* code = page.findChild<QLineEdit*>(edit);
    code->setFocus();
    TypeText(code, typed);

    // Created before the focus leaves, so it catches a box that opens during the focus change.
    AnsweredBoxes boxes;
    Leave(page.SmsTextEdit(2, 2));
    if (warned) {
        QTRY_COMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().caption, QStringLiteral("Uwaga"));
        QCOMPARE(boxes.last().text, QStringLiteral("Sms sterujący musi mieć formę dwóch znaków"));
        // The focus is back on the code edit of the window.
        QTRY_COMPARE(page.focusWidget(), code);
    } else {
        // Gives a late box time to appear before asserting that none did.
        QTest::qWait(100);
        QVERIFY(boxes.isEmpty());
        QCOMPARE(page.focusWidget(), page.SmsTextEdit(2, 2));
    }
    QCOMPARE(code->text(), typed);
}

void TestIoPages::smsTextRefusesThe36thCharacter_data()
{
    QTest::addColumn<QString>("edit");
    QTest::newRow("input 1 on") << "ETSMS_We1_Re1";
    QTest::newRow("input 8 off") << "ETSMS_We8_Re2";
    QTest::newRow("tamper on") << "ETSpecSMS_We3_Re1";
    QTest::newRow("blocking off") << "ETSpecSMS_We5_Re2";
    QTest::newRow("output 2 off") << "ETSpecSMS_We2_Re2";
}

// The SMS text edits hold at most 35 characters, so typing a 36th leaves the first 35. The length
// check guards the sample text itself, since each of its Polish letters must count as one
// character.
void TestIoPages::smsTextRefusesThe36thCharacter()
{
    QFETCH(QString, edit);
    PagesFixture f;
    const QString text35 = QStringLiteral("Alarm w garażu, wejście otwarte!!!!");
    QCOMPARE(text35.size(), 35);
    f.type(edit, text35 + "X");
    QCOMPARE(f.control<QLineEdit>(edit)->text(), text35);
}

// A 0 typed into an input's reaction time shows as 1 once the focus leaves, while an emptied lock
// time keeps its empty text. Storing writes 1 for both, even over zeros already in the record.
void TestIoPages::inputTimersNeverGoBelowOne()
{
    PagesFixture f;
    f.pages.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.pages));
    auto* reaction = f.control<SpinEdit>("SEtimerPod3");
    auto* lock = f.control<SpinEdit>("SEtimerTorBuf5");
    f.showPageOf(reaction);

    reaction->setFocus();
    reaction->selectAll();
    QTest::keyClick(reaction, Qt::Key_Delete);
    QTest::keyClicks(reaction, "0");
    lock->setFocus();
    QCOMPARE(reaction->text(), QStringLiteral("1"));

    lock->selectAll();
    QTest::keyClick(lock, Qt::Key_Delete);
    reaction->setFocus();
    QCOMPARE(lock->text(), QString());

    // Index 2 is input 3 and index 4 is input 5, matching SEtimerPod3 and SEtimerTorBuf5. Zeros
    // are written first, so the 1 seen afterwards can only come from storing.
    f.record.InputReactionTime[2] = 0;
    f.record.InputLockTime[4] = 0;
    f.model.storeConfigInto(f.record);
    QCOMPARE(int(f.record.InputReactionTime[2]), 1);
    QCOMPARE(int(f.record.InputLockTime[4]), 1);
}

// From the reaction timer of input 3, Tab goes to its lock timer. It then passes the number
// button, work button and SMS text of reaction 1, then those of reaction 2, and ends at the
// reaction timer of input 4.
void TestIoPages::inputsFocusMovesRowByRow()
{
    PagesFixture f;
    f.pages.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.pages));
    auto* first = f.control<SpinEdit>("SEtimerPod3");
    f.showPageOf(first);
    first->setFocus();
    const QStringList order = {"SEtimerTorBuf3", "BB_ConfigNumerWe3Re1", "BBConfigWorkWe3Re1", "ETSMS_We3_Re1",
                               "BB_ConfigNumerWe3Re2", "BBConfigWorkWe3Re2", "ETSMS_We3_Re2", "SEtimerPod4"};
    for (const QString& name : order) {
        // Keys go to whatever holds the focus, which may be an inner editor of the named control;
        // HasFocus accepts that.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY2(HasFocus(f.control(name)), qPrintable(name));
    }
}

QTEST_MAIN(TestIoPages)
#include "tst_io_pages.moc"
