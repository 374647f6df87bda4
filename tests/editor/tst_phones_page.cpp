/*
 * Checks the phones page, which has a number, name and note edit for each of four users. The tests
 * cover which keys the number edit takes, where Enter and Tab move the focus, and how texts travel
 * through SettingsModel to and from TConfigRecord and TUserDirectory. The Page helper owns a model
 * and the page built on it, and finds controls by prefix and user number. Records are zeroed
 * first, so their fixed-size slots hold known bytes.
 */
#include "ConfigRecord.h"
#include "PhonesPage.h"
#include "SettingsModel.h"
#include "TextCodec.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <cstring>

namespace {

// The model is declared before the page, so it is constructed first and the page receives a
// constructed model.
struct Page {
    SettingsModel model;
    PhonesPage page{model};

    // Builds the page at once, so the lookups by object name find its controls.
    Page() { page.ensureBuilt(); }

    QLineEdit* number(int u) const { return edit<QLineEdit>("Enruser", u); }
    QLineEdit* name(int u) const { return edit<QLineEdit>("Eosoba", u); }
    QPlainTextEdit* note(int u) const { return edit<QPlainTextEdit>("Muser", u); }

    template <typename T>
    T* edit(const char* prefix, int u) const
    {
        // Object names are the prefix followed by the user number, from 1 to 4.
        T* w = page.findChild<T*>(QString::fromLatin1(prefix) + QString::number(u));
        // qFatal stops the run and names the missing control, instead of letting a null pointer
        // crash a later check.
        if (!w)
            qFatal("no control %s%d", prefix, u);
        return w;
    }

    bool showActive()
    {
        page.show();
        page.activateWindow();
        return QTest::qWaitForWindowActive(&page);
    }
};

// Returns a value with every byte zero, so text slots the test does not set hold zeros. It is used
// here only for plain record types.
template <typename T>
T Zeroed()
{
    T value;
    std::memset(&value, 0, sizeof value);
    return value;
}

}  // namespace

class TestPhonesPage : public QObject {
    Q_OBJECT
private slots:
    void usersNumbersValid_data();
    void usersNumbersValid();
    void numberKeys_data();
    void numberKeys();
    void enterMovesOnAndTabFollowsBlocks();
    void numberTypingLimit();

    void phonesLoadAndStore();
    void namesCutToCapacity();
    void notesKeepLineBreaksAsCrLf();
    void noteCutKeepsPairsWhole();
};

// The rows imply that a number of three or more characters must begin with '+', while shorter
// texts such as "-5" or "ab" are not examined. One failing user makes the whole check fail.
void TestPhonesPage::usersNumbersValid_data()
{
    QTest::addColumn<QStringList>("numbers");
    QTest::addColumn<bool>("valid");
    QTest::newRow("all empty") << QStringList{"", "", "", ""} << true;
    QTest::newRow("12 characters with plus") << QStringList{"+48601234567", "", "", ""} << true;
    QTest::newRow("11 digits without plus") << QStringList{"48601234567", "", "", ""} << false;
    QTest::newRow("short texts not examined") << QStringList{"1", "12", "-5", "ab"} << true;
    QTest::newRow("leading minus") << QStringList{"", "-48601", "", ""} << false;
    QTest::newRow("digit then plus") << QStringList{"", "", "", "5+4"} << false;
    QTest::newRow("only the last fails") << QStringList{"+48", "+48601", "", "601234567"} << false;
    QTest::newRow("all international") << QStringList{"+48601", "+49", "+1", "+420123"} << true;
}

// Sets the edits directly, bypassing key filtering, so texts the keys would refuse can still be
// checked.
void TestPhonesPage::usersNumbersValid()
{
    QFETCH(QStringList, numbers);
    QFETCH(bool, valid);
    Page p;
    for (int u = 1; u <= 4; ++u)
        p.number(u)->setText(numbers[u - 1]);
    QCOMPARE(UsersNumbersInternational(p.model.config()), valid);
    for (int u = 1; u <= 4; ++u)
        QCOMPARE(p.number(u)->text(), numbers[u - 1]);  // the check changes nothing
}

// A plus or minus is taken only as the first sign and only at position 0 or 1: after "5" a "+"
// gives "5+", but after "56" it is refused. Letters, blanks and other signs are dropped, so "a1b2
// #" gives "12". A text holding a blank is emptied at the next key, which is then filtered as
// usual, so "1 2" followed by "x" leaves "".
void TestPhonesPage::numberKeys_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("after");
    // clang-format off
    QTest::newRow("plus into empty") << 1 << "" << 0 << "+48" << "+48";
    QTest::newRow("plus after one digit") << 1 << "5" << 1 << "+" << "5+";
    QTest::newRow("plus after two digits") << 1 << "56" << 2 << "+" << "56";
    QTest::newRow("second sign anywhere") << 1 << "+48" << 0 << "+-" << "+48";
    QTest::newRow("second sign at 1") << 1 << "-48" << 1 << "+-" << "-48";
    QTest::newRow("letters") << 1 << "" << 0 << "a1b2 #" << "12";
    QTest::newRow("blank empties first") << 1 << "12 34" << 5 << "+" << "+";
    QTest::newRow("blank empties even for a letter") << 1 << "1 2" << 3 << "x" << "";
    QTest::newRow("second user filtered alike") << 2 << "" << 0 << "+48a 1" << "+481";
    QTest::newRow("fourth user filtered alike") << 4 << "1 2" << 3 << "-5" << "-5";
    // clang-format on
}

void TestPhonesPage::numberKeys()
{
    QFETCH(int, user);
    QFETCH(QString, before);
    QFETCH(int, caret);
    QFETCH(QString, typed);
    QFETCH(QString, after);
    Page p;
    QLineEdit* number = p.number(user);
    number->setText(before);
    number->setCursorPosition(caret);
    QTest::keyClicks(number, typed);
    QCOMPARE(number->text(), after);
}

// Enter and keypad Enter move from a number to that user's name. Tab moves from name to note and
// from note to the next user's number, so the note does not keep Tab as text.
void TestPhonesPage::enterMovesOnAndTabFollowsBlocks()
{
    Page p;
    QVERIFY(p.showActive());
    p.number(1)->setFocus();
    QTRY_VERIFY(p.number(1)->hasFocus());
    QTest::keyClicks(p.number(1), "+4");
    QTest::keyClick(p.number(1), Qt::Key_Return);
    QVERIFY(p.name(1)->hasFocus());
    QCOMPARE(p.number(1)->text(), QStringLiteral("+4"));

    QTest::keyClick(p.name(1), Qt::Key_Tab);
    QVERIFY(p.note(1)->hasFocus());
    QTest::keyClick(p.note(1), Qt::Key_Tab);
    QVERIFY(p.number(2)->hasFocus());
    QTest::keyClick(p.number(2), Qt::Key_Enter);
    QVERIFY(p.name(2)->hasFocus());

    // A blank in the number does not empty it on Enter or Tab.
    p.number(3)->setText(QStringLiteral("1 2"));
    p.number(3)->setFocus();
    QTest::keyClick(p.number(3), Qt::Key_Tab);
    QVERIFY(p.name(3)->hasFocus());
    QCOMPARE(p.number(3)->text(), QStringLiteral("1 2"));
}

void TestPhonesPage::numberTypingLimit()
{
    Page p;
    // Fourteen characters are typed, and only the first 12 are kept.
    QTest::keyClicks(p.number(1), "+4860123456789");
    QCOMPARE(p.number(1)->text(), QStringLiteral("+48601234567"));
}

// A 15-character number from a loaded record is shown and stored back whole, although typing stops
// at 12. Storing "+49" sets Length to 3 and writes only those three slots, so "601234567" from the
// old number stays behind them.
void TestPhonesPage::phonesLoadAndStore()
{
    Page p;
    // Zeroed, so user 2's phone is empty and its Length of 0 can be checked after storing.
    auto config = Zeroed<TConfigRecord>();
    TextToCounted(QStringLiteral("+48601234567890"), config.UserPhone[0]);  // 15 from a module
    TextToCounted(QStringLiteral("+48601234567"), config.UserPhone[2]);
    p.model.loadConfig(config);
    QCOMPARE(p.number(1)->text(), QStringLiteral("+48601234567890"));
    QCOMPARE(p.number(2)->text(), QString());
    QCOMPARE(p.number(3)->text(), QStringLiteral("+48601234567"));

    p.number(3)->setText(QStringLiteral("+49"));
    p.model.storeConfigInto(config);
    QCOMPARE(CountedToText(config.UserPhone[0]), QStringLiteral("+48601234567890"));
    QCOMPARE(int(config.UserPhone[2].Length), 3);
    QCOMPARE(QByteArray(config.UserPhone[2].Slots, 12), QByteArray("+49601234567"));  // old slots stay
    QCOMPARE(int(config.UserPhone[1].Length), 0);
}

// A 40-letter name is cut to 30 when read from the model, and Length counts characters even for
// 'ż'. Loading the cut entry back fills the edit with the same 30 letters.
void TestPhonesPage::namesCutToCapacity()
{
    Page p;
    auto users = Zeroed<TUserDirectory>();
    p.name(2)->setText(QString(40, u'ż'));
    users = p.model.users();
    QCOMPARE(int(users.Entry[1].Name.Length), 30);
    QCOMPARE(CountedToText(users.Entry[1].Name), QString(30, u'ż'));

    p.name(2)->clear();
    p.model.loadUsers(users);
    QCOMPARE(p.name(2)->text(), QString(30, u'ż'));
}

// A break typed in a note is stored as CR LF. Loading takes LF and CR LF alike as one break, as
// the two blocks of note 3 show. Reading back a note loaded with LF stores it with CR LF.
void TestPhonesPage::notesKeepLineBreaksAsCrLf()
{
    Page p;
    p.note(1)->setFocus();
    QTest::keyClicks(p.note(1), "ab");
    QTest::keyClick(p.note(1), Qt::Key_Return);
    QTest::keyClicks(p.note(1), "cd");
    auto users = Zeroed<TUserDirectory>();
    users = p.model.users();
    QCOMPARE(QByteArray(users.Entry[0].Note.Slots, users.Entry[0].Note.Length), QByteArray("ab\r\ncd"));

    TextToCounted(QStringLiteral("x\ny"), users.Entry[1].Note);    // LF
    TextToCounted(QStringLiteral("x\r\ny"), users.Entry[2].Note);  // CR LF
    p.model.loadUsers(users);
    QCOMPARE(p.note(1)->toPlainText(), QStringLiteral("ab\ncd"));
    QCOMPARE(p.note(2)->toPlainText(), QStringLiteral("x\ny"));
    QCOMPARE(p.note(3)->toPlainText(), QStringLiteral("x\ny"));
    QCOMPARE(p.note(3)->document()->blockCount(), 2);

    users = p.model.users();
    QCOMPARE(QByteArray(users.Entry[1].Note.Slots, users.Entry[1].Note.Length), QByteArray("x\r\ny"));
}

// Notes hold at most 250 stored characters, and a CR LF pair is never split at the cut.
void TestPhonesPage::noteCutKeepsPairsWhole()
{
    Page p;
    // 249 letters and a break: the CR LF pair would be split at 250.
    p.note(4)->setPlainText(QString(249, u'a') + u'\n' + QStringLiteral("tail"));
    auto users = Zeroed<TUserDirectory>();
    users = p.model.users();
    QCOMPARE(int(users.Entry[3].Note.Length), 249);

    // Every break counts two characters against the 250.
    p.note(4)->setPlainText(QString(100, u'\n') + QString(100, u'b'));
    users = p.model.users();
    QCOMPARE(int(users.Entry[3].Note.Length), 250);
    QCOMPARE(QByteArray(users.Entry[3].Note.Slots + 198, 4), QByteArray("\r\nbb"));
}

QTEST_MAIN(TestPhonesPage)
#include "tst_phones_page.moc"
