/*
 * Opens the notification dialog of input and special events by clicking their buttons on the
 * PagesFixture pages, answers it through DialogAnswer, and checks the notification byte left in
 * the record. The checks show that each user owns two neighbouring bits: SMS at 2(u-1) and CLIP at
 * 2(u-1)+1. Only users with a phone number get enabled boxes, and OK clears the bits of users
 * without one.
 */
#include "PagesFixture.h"

#include "EventSets.h"

#include <QCheckBox>
#include <QLabel>
#include <QtTest>

namespace {
QCheckBox* Box(QWidget* dialog, const QString& name)
{
    return FindNamed<QCheckBox>(dialog, name);
}

// Types a distinct number into the phone edit of each listed user, which enables that user's boxes
// in the dialog.
void GiveNumbers(PagesFixture& f, const QList<int>& users)
{
    for (int u : users)
        f.type(QStringLiteral("Enruser%1").arg(u), QStringLiteral("+4860010020%1").arg(u));
}
}

class TestNotificationDialog : public QObject {
    Q_OBJECT

private slots:
    void userWithoutNumberLosesBothBits_data();
    void userWithoutNumberLosesBothBits();
    void outputEventHidesClipAndKeepsItsBits();
    void nothingTickedStoresZero();
    void usersAreNamedAsThePhonePageStandsAtOpening();
};

void TestNotificationDialog::userWithoutNumberLosesBothBits_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("expected");
    QTest::newRow("OK") << "OK" << 0x3F;
    QTest::newRow("Anuluj") << "Anuluj" << 0xFF;
    QTest::newRow("Esc") << "Esc" << 0xFF;
    QTest::newRow("close button") << "close" << 0xFF;
}

// Users 1 to 3 have numbers and the byte is 0xFF, so the dialog shows their six boxes enabled and
// ticked. OK stores 0x3F, clearing user 4's bits 0x40 and 0x80. Cancel, Esc and the close button
// leave 0xFF.
void TestNotificationDialog::userWithoutNumberLosesBothBits()
{
    QFETCH(QString, how);
    QFETCH(int, expected);
    PagesFixture f;
    GiveNumbers(f, {1, 2, 3});
    f.setByte(InputNotificationOffset(2, 1), 0xFF);

    QStringList enabled, ticked;
    // Runs inside the modal dialog once it opens. It records which boxes are enabled and ticked,
    // in user order, then closes the dialog the way the row names.
    DialogAnswer<> answer([&](QWidget* dialog) {
        for (int u = 1; u <= 4; ++u) {
            for (const QString& kind : {QStringLiteral("SMS"), QStringLiteral("Clip")}) {
                QCheckBox* box = Box(dialog, QStringLiteral("ChBUS%1%2").arg(u).arg(kind));
                if (box->isEnabled())
                    enabled << box->objectName();
                if (box->isChecked())
                    ticked << box->objectName();
            }
        }
        if (how == "OK")
            ClickOk(dialog);
        else if (how == "Anuluj")
            ClickCancel(dialog);
        else if (how == "Esc")
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            dialog->close();
    });
    f.click("BBConfigWorkWe2Re1");
    QVERIFY(answer.answered());
    const QStringList firstThree = {"ChBUS1SMS", "ChBUS1Clip", "ChBUS2SMS", "ChBUS2Clip", "ChBUS3SMS", "ChBUS3Clip"};
    QCOMPARE(enabled, firstThree);
    QCOMPARE(ticked, firstThree);
    QCOMPARE(int(f.byte(InputNotificationOffset(2, 1))), expected);
}

// Output events have no CLIP column, so the header label and all four CLIP boxes are hidden. The
// stored 0x0B is user 1's newly ticked SMS bit 0x01 plus the kept CLIP bits 0x02 and 0x08.
void TestNotificationDialog::outputEventHidesClipAndKeepsItsBits()
{
    PagesFixture f;
    GiveNumbers(f, {1, 2});
    const int offset = SpecialNotificationOffset(2, 1);
    f.setByte(offset, 0xAA);  // CLIP to everyone

    bool clipHeaderShown = true, clipBoxShown = true;
    DialogAnswer<> answer([&](QWidget* dialog) {
        clipHeaderShown = FindNamed<QLabel>(dialog, "Label6")->isVisible();
        for (int u = 1; u <= 4; ++u)
            clipBoxShown = clipBoxShown && Box(dialog, QStringLiteral("ChBUS%1Clip").arg(u))->isVisible();
        ClickBox(dialog, "ChBUS1SMS");
        ClickOk(dialog);
    });
    f.click("BBConfigWorkSpecWe2Re1");
    QVERIFY(answer.answered());
    QVERIFY(!clipHeaderShown);
    QVERIFY(!clipBoxShown);
    // Users 1 and 2 keep their CLIP bits; 3 and 4 have no number and lose them.
    QCOMPARE(int(f.byte(offset)), 0x0B);
}

// 0x41 holds the SMS bits of users 1 and 4. Clicking both boxes unticks them, and OK then stores
// 0x00.
void TestNotificationDialog::nothingTickedStoresZero()
{
    PagesFixture f;
    GiveNumbers(f, {1, 2, 3, 4});
    const int offset = SpecialNotificationOffset(TamperSource, 2);
    f.setByte(offset, 0x41);
    DialogAnswer<> answer([](QWidget* dialog) {
        ClickBox(dialog, "ChBUS1SMS");
        ClickBox(dialog, "ChBUS4SMS");
        ClickOk(dialog);
    });
    f.click("BBConfigWorkSpecWe3Re2");
    QVERIFY(answer.answered());
    QCOMPARE(int(f.byte(offset)), 0x00);
}

// The dialog labels users by the names on the phone page at the moment it opens. A name of blanks
// is shown as typed, and a user with no name is shown as "Użytkownik" followed by its number.
void TestNotificationDialog::usersAreNamedAsThePhonePageStandsAtOpening()
{
    PagesFixture f;
    f.type("Eosoba1", QStringLiteral("Zażółć Gęślą"));
    f.type("Eosoba2", QStringLiteral("   "));
    f.type("Eosoba4", QStringLiteral("Ola"));

    QStringList labels;
    auto readLabels = [&labels](QWidget* dialog) {
        labels.clear();
        for (int u = 1; u <= 4; ++u)
            labels << FindNamed<QLabel>(dialog, QStringLiteral("Luser%1").arg(u))->text();
        ClickCancel(dialog);
    };
    {
        DialogAnswer<> answer(readLabels);
        f.click("BBConfigWorkWe1Re1");
    }
    QCOMPARE(labels, (QStringList{QStringLiteral("Zażółć Gęślą"), "   ", QStringLiteral("Użytkownik 3"), "Ola"}));

    // A name emptied on the page, not yet saved, falls back at the next opening.
    f.type("Eosoba4", QString());
    DialogAnswer<> answer(readLabels);
    f.click("BBConfigWorkSpecWe5Re1");
    QCOMPARE(labels.last(), QStringLiteral("Użytkownik 4"));
}

QTEST_MAIN(TestNotificationDialog)
#include "tst_notification_dialog.moc"
