/*
 * Tests SpinEdit, a numeric text box constructed from a minimum, a maximum and a third size
 * argument, along with LimitTyping, which caps typing in a QLineEdit. Tests that need no focus
 * work on a bare control. Tests that depend on focus changes, or on undo and the context menu,
 * place a heap-allocated SpinEdit into FocusHost, which takes ownership of it through its layout.
 * Those tests must wait for the window to become active before they give the control the focus.
 */
#include "SpinEdit.h"
#include "TypingLimit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

// A shown, active window holding the control under test and a second control
// to which the focus can move.
struct FocusHost {
    QWidget window;
    QLineEdit* other;

    // Adding the control to the layout reparents it into the window, so the window deletes it.
    explicit FocusHost(QWidget* control)
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(control);
        other = new QLineEdit(&window);
        layout->addWidget(other);
        window.show();
        window.activateWindow();
    }
    // Returns false if the window never becomes active; callers check this before moving the
    // focus.
    bool ready() { return QTest::qWaitForWindowActive(&window); }
};

// The box focused, showing 7, and the text typed over it; whether it got the focus.
bool TypeOverSeven(SpinEdit* spin, const char* text)
{
    spin->setValue(7);
    spin->setFocus();
    // Gives up and returns false if the box never gets the focus.
    if (!QTest::qWaitFor([spin] { return spin->hasFocus(); }))
        return false;
    // The shown 7 is selected so that the typed text replaces it.
    spin->selectAll();
    QTest::keyClicks(spin, text);
    return true;
}

class TestSpinEdit : public QObject {
    Q_OBJECT
private slots:
    void setValueClamps_data();
    void setValueClamps();
    void typingTakesDigitsUpToTheLimit();
    void focusLossClampsButKeepsEmpty_data();
    void focusLossClampsButKeepsEmpty();
    void nonNumberReadsAsMinimum();
    void arrowsStepWithinRange();
    void typingAfterOwnUndoAndRedo_data();
    void typingAfterOwnUndoAndRedo();
    void rightClickMenuTakesNothingBack();

    void typingLimitKeepsLoadedTextWhole();
    void typingLimitCutsPaste();
};

void TestSpinEdit::setValueClamps_data()
{
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("set");
    QTest::addColumn<QString>("shown");
    // Values outside the range are clamped when set: 5 with a range of 10..255 shows 10, and 255
    // with a maximum of 240 shows 240.
    QTest::newRow("below minimum") << 10 << 255 << 5 << "10";
    QTest::newRow("zero into 1..24") << 1 << 24 << 0 << "1";
    QTest::newRow("above maximum") << 1 << 240 << 255 << "240";
    QTest::newRow("in range") << 0 << 255 << 77 << "77";
    QTest::newRow("range ends") << 0 << 255 << 255 << "255";
}

void TestSpinEdit::setValueClamps()
{
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, set);
    QFETCH(QString, shown);
    SpinEdit spin(minimum, maximum, 3);
    spin.setValue(set);
    QCOMPARE(spin.text(), shown);
    QCOMPARE(spin.value(), shown.toInt());
}

void TestSpinEdit::typingTakesDigitsUpToTheLimit()
{
    SpinEdit spin(1, 10, 2);
    spin.setText(QString());
    // Letters, signs and spaces are ignored; "1" and "0" give "10", and the final 9 is refused.
    QTest::keyClicks(&spin, "a1-+ 0x9");
    QCOMPARE(spin.text(), QStringLiteral("10"));
}

void TestSpinEdit::focusLossClampsButKeepsEmpty_data()
{
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("afterExit");
    QTest::addColumn<int>("value");
    // clang-format off
    QTest::newRow("above maximum") << 0 << 255 << "999" << "255" << 255;
    QTest::newRow("below minimum") << 10 << 255 << "5" << "10" << 10;
    QTest::newRow("in range") << 10 << 255 << "42" << "42" << 42;
    QTest::newRow("empty stays empty") << 10 << 255 << "" << "" << 10;
    // clang-format on
}

void TestSpinEdit::focusLossClampsButKeepsEmpty()
{
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(QString, typed);
    QFETCH(QString, afterExit);
    QFETCH(int, value);
    auto* spin = new SpinEdit(minimum, maximum, 3);
    FocusHost host(spin);
    QVERIFY(host.ready());
    spin->setFocus();
    QTRY_VERIFY(spin->hasFocus());
    spin->setText(QString());
    QTest::keyClicks(spin, typed);
    // While the box has the focus, typed text stays as typed, even above the maximum.
    QCOMPARE(spin->text(), typed);
    // Leaving with Tab clamps the text, so "999" becomes "255"; an empty box stays empty, though
    // its value still reads as the minimum.
    QTest::keyClick(spin, Qt::Key_Tab);
    QTRY_VERIFY(host.other->hasFocus());
    QCOMPARE(spin->text(), afterExit);
    QCOMPARE(spin->value(), value);
}

void TestSpinEdit::nonNumberReadsAsMinimum()
{
    SpinEdit spin(10, 255, 3);
    // Both a non-number and an empty text read as the minimum, 10.
    spin.setText(QStringLiteral("abc"));
    QCOMPARE(spin.value(), 10);
    spin.setText(QString());
    QCOMPARE(spin.value(), 10);
}

void TestSpinEdit::arrowsStepWithinRange()
{
    SpinEdit spin(1, 24, 2);
    spin.setValue(23);
    // The up arrow stops at the maximum (23, then 24, then 24), and the down arrow stops at the
    // minimum (2, then 1, then 1).
    QTest::keyClick(&spin, Qt::Key_Up);
    QCOMPARE(spin.value(), 24);
    QTest::keyClick(&spin, Qt::Key_Up);
    QCOMPARE(spin.value(), 24);
    spin.setValue(2);
    QTest::keyClick(&spin, Qt::Key_Down);
    QTest::keyClick(&spin, Qt::Key_Down);
    QCOMPARE(spin.value(), 1);
}

// Ctrl+Z and Ctrl+Y are not the box's own (Qt's undo and redo of a spin box's
// field spoil the typing after them): after them, typing goes on where it was.
void TestSpinEdit::typingAfterOwnUndoAndRedo_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // After "53", a digit is appended, giving "535"; a letter is ignored; of "99", only one 9 fits
    // within three characters.
    QTest::newRow("a digit") << "5"
                             << "535";
    QTest::newRow("a letter") << "x"
                              << "53";
    QTest::newRow("a digit over the limit") << "99"
                                            << "539";
}

void TestSpinEdit::typingAfterOwnUndoAndRedo()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    auto* spin = new SpinEdit(0, 255, 3);
    FocusHost host(spin);
    QVERIFY(host.ready());
    QVERIFY(TypeOverSeven(spin, "53"));
    QTest::keyClick(spin, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(spin, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(spin->text(), QStringLiteral("53"));
    QTest::keyClicks(spin, typed);
    QCOMPARE(spin->text(), shown);
}

// The right-click menu's "Undo" and "Redo" would go Qt's way too: they are
// there but disabled, and choosing them changes nothing.
void TestSpinEdit::rightClickMenuTakesNothingBack()
{
    auto* spin = new SpinEdit(0, 255, 3);
    FocusHost host(spin);
    QVERIFY(host.ready());
    QVERIFY(TypeOverSeven(spin, "53"));

    QList<bool> enabled;
    // The zero-delay timer fires while the menu is open, since the checks after sendEvent rely on
    // it having run: it records each entry's enabled state, triggers the first two entries and
    // closes the menu.
    QTimer::singleShot(0, [&enabled] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        const QList<QAction*> entries = menu->actions();
        for (QAction* entry : entries)
            enabled << entry->isEnabled();
        entries.at(0)->trigger();
        entries.at(1)->trigger();
        menu->close();
    });
    // A keyboard-style context menu event opens the box's menu at a point inside it.
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(4, 4), spin->mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(spin, &menuKey);

    QVERIFY(enabled.size() > 2);
    // The first two entries are disabled, but triggering them must still leave "53" unchanged,
    // with typing continuing after it.
    QCOMPARE(enabled.mid(0, 2), (QList<bool>{false, false}));
    QVERIFY(enabled.contains(true));  // the rest of the menu stays
    QCOMPARE(spin->text(), QStringLiteral("53"));
    QTest::keyClicks(spin, "5");
    QCOMPARE(spin->text(), QStringLiteral("535"));
}

void TestSpinEdit::typingLimitKeepsLoadedTextWhole()
{
    QLineEdit edit;
    // Typing is capped at 12 characters, but text set by code is not cut.
    LimitTyping(&edit, 12);
    const QString fromModule = QStringLiteral("+48123456789012");  // 15 characters
    edit.setText(fromModule);
    QCOMPARE(edit.text(), fromModule);

    // Moves the cursor to the end without selecting, so the typed 7 would append.
    edit.end(false);
    QTest::keyClicks(&edit, "7");
    // A 15-character text is already over the cap, so it cannot grow; a backspace still shortens
    // it to 14.
    QCOMPARE(edit.text(), fromModule);  // cannot grow past what it holds
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QCOMPARE(edit.text(), fromModule.left(14));  // can shrink

    edit.clear();
    // Sixteen typed digits keep only the first 12.
    QTest::keyClicks(&edit, "1234567890123456");
    QCOMPARE(edit.text(), QStringLiteral("123456789012"));
}

void TestSpinEdit::typingLimitCutsPaste()
{
    QLineEdit edit;
    LimitTyping(&edit, 4);
    QTest::keyClicks(&edit, "12");
    QApplication::clipboard()->setText(QStringLiteral("abcdef"));
    // Only as much of the pasted text as fits is kept: "12" plus "ab" fills the four places, and
    // the cursor ends at 4.
    edit.paste();
    QCOMPARE(edit.text(), QStringLiteral("12ab"));
    QCOMPARE(edit.cursorPosition(), 4);
}

QTEST_MAIN(TestSpinEdit)
#include "tst_spin_edit.moc"
