// The rules of a typed value, as the page checks a field left and as a value
// from outside the window (JSON, varnel-cli set, a series) is checked.
#include "SettingRules.h"
#include "SettingsCatalog.h"

#include <QtTest>

namespace {

// Length messages, shared by every row whose text has the wrong number of characters.
const QString Pin = QStringLiteral("Kod pin musi mieć 4 znaki.");
const QString Code = QStringLiteral("Sms sterujący musi mieć formę dwóch znaków");

// Builds the refusal of one character, naming the field, its page and what the field accepts, in
// the form both checks must produce.
QString Refused(const QString& character, const QString& field, const QString& page, const QString& allowed)
{
    return QStringLiteral("znak \"%1\" jest niedozwolony: w polu \"%2\" na stronie \"%3\" można wpisać %4")
        .arg(character, field, page, allowed);
}

QString NotInPin(const QString& character)
{
    return Refused(character, QStringLiteral("Pin karty"), QStringLiteral("Podstawowe"), QStringLiteral("tylko cyfry"));
}

QString NotInNumber(const QString& character)
{
    return Refused(character, QStringLiteral("tel."), QStringLiteral("numery telefonów"),
                   QStringLiteral("tylko cyfry i jeden znak \"+\" albo \"-\" na pierwszym lub drugim miejscu"));
}

}  // namespace

class TestSettingRules : public QObject {
    Q_OBJECT

private slots:
    // leaveMessage: the page's box when the field is left with the text;
    // valueProblem: a value from outside the window. They differ only where a
    // text cannot be typed (a letter in the PIN, a fifth character) but may
    // come from a file and is then shown, and left, as it is.
    void rules_data()
    {
        // Each row names a setting by its key and gives the text, then the expected message of
        // each check, where empty means accepted.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("leaveMessage");
        QTest::addColumn<QString>("valueProblem");

        QTest::newRow("PIN empty") << "basic.sim_pin"
                                   << ""
                                   << ""
                                   << "";
        QTest::newRow("PIN of four digits") << "basic.sim_pin"
                                            << "0012"
                                            << ""
                                            << "";
        // Too short is reported both on leaving the field and for a value from outside.
        QTest::newRow("PIN of one") << "basic.sim_pin"
                                    << "1" << Pin << Pin;
        QTest::newRow("PIN of three (a lost leading zero)") << "basic.sim_pin"
                                                            << "012" << Pin << Pin;
        // Five digits cannot be typed into the page's field, so leaving it has nothing to say;
        // only a value from outside is refused.
        QTest::newRow("PIN of five") << "basic.sim_pin"
                                     << "12345"
                                     << "" << Pin;
        QTest::newRow("PIN with a letter") << "basic.sim_pin"
                                           << "12a4"
                                           << "" << NotInPin("a");
        QTest::newRow("PIN with a sign") << "basic.sim_pin"
                                         << "+123"
                                         << "" << NotInPin("+");
        QTest::newRow("PIN with a blank") << "basic.sim_pin"
                                          << "12 4"
                                          << "" << NotInPin(" ");
        QTest::newRow("PIN with a tab") << "basic.sim_pin"
                                        << "12\t4"
                                        << "" << NotInPin("\\u0009");
        // The two checks pick different problems: leaving the field reports the length, while the
        // value check reports the bad character before the length.
        QTest::newRow("PIN short and with a letter: the letter first") << "basic.sim_pin"
                                                                       << "1a" << Pin << NotInPin("a");

        // The access code's field has no key filter: any four characters.
        QTest::newRow("access code of letters") << "basic.sms_access_code"
                                                << "ab1Z"
                                                << ""
                                                << "";
        // The access code shares the PIN's four-character message.
        QTest::newRow("access code of three") << "basic.sms_access_code"
                                              << "abc" << Pin << Pin;

        QTest::newRow("code of two") << "outputs.2.off_code"
                                     << "W2"
                                     << ""
                                     << "";
        QTest::newRow("code empty") << "outputs.1.on_code"
                                    << ""
                                    << ""
                                    << "";
        QTest::newRow("code of one") << "outputs.1.on_code"
                                     << "Z" << Code << Code;
        // Three characters cannot be typed into a code field, so only a value from outside is
        // refused.
        QTest::newRow("code of three") << "outputs.2.on_code"
                                       << "Z12"
                                       << "" << Code;

        QTest::newRow("number in international form") << "users.1.phone"
                                                      << "+48600100200"
                                                      << ""
                                                      << "";
        QTest::newRow("local number") << "users.4.phone"
                                      << "600100200"
                                      << ""
                                      << "";
        // A sign is allowed in the second place as well as the first.
        QTest::newRow("sign as the second character") << "users.2.phone"
                                                      << "4+8"
                                                      << ""
                                                      << "";
        QTest::newRow("minus first") << "users.3.phone"
                                     << "-48600"
                                     << ""
                                     << "";
        // In the third place the sign is refused.
        QTest::newRow("sign later") << "users.1.phone"
                                    << "48+600"
                                    << "" << NotInNumber("+");
        // The second character is in an allowed place, but a sign already stands before it: only
        // one is accepted.
        QTest::newRow("second sign") << "users.1.phone"
                                     << "+-48"
                                     << "" << NotInNumber("-");
        QTest::newRow("number with blanks") << "users.1.phone"
                                            << "+48 600 100"
                                            << "" << NotInNumber(" ");
        QTest::newRow("number with a letter") << "users.2.phone"
                                              << "+48600l00200"
                                              << "" << NotInNumber("l");
        // The refused character is the whole pair of UTF-16 units, not half of it.
        QTest::newRow("number with a character outside the BMP")
            << "users.2.phone" << QString::fromUtf8("+48😀") << "" << NotInNumber(QString::fromUtf8("😀"));

        // Fields without a filter or a check take anything.
        QTest::newRow("SMS centre with blanks") << "basic.sms_centre"
                                                << "+48 601 000"
                                                << ""
                                                << "";
        QTest::newRow("name with a tab") << "users.1.name"
                                         << "Jan\tKowalski"
                                         << ""
                                         << "";
        QTest::newRow("SMS text of one character") << "inputs.1.on.sms_text"
                                                   << "A"
                                                   << ""
                                                   << "";
    }
    void rules()
    {
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(QString, leaveMessage);
        QFETCH(QString, valueProblem);
        // FindSetting gives null for an unknown key; the QVERIFY ends the row before it is
        // dereferenced.
        const SettingEntry* entry = FindSetting(key);
        QVERIFY(entry);
        QCOMPARE(LeaveCheckMessage(*entry, text), leaveMessage);
        QCOMPARE(TypedValueProblem(*entry, text), valueProblem);
    }

    // The page's key filter of each field: the PIN takes digits only, a user's
    // number one sign as well, other fields every key.
    void keyFilters_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        // The caret is where the key would be inserted into the text. A null QChar as the result
        // means the key is refused.
        QTest::addColumn<int>("caret");
        QTest::addColumn<QChar>("typed");
        QTest::addColumn<QChar>("result");
        QTest::newRow("PIN, digit") << "basic.sim_pin"
                                    << "12" << 2 << QChar(u'3') << QChar(u'3');
        QTest::newRow("PIN, plus at the start") << "basic.sim_pin"
                                                << "" << 0 << QChar(u'+') << QChar();
        QTest::newRow("PIN, letter") << "basic.sim_pin"
                                     << "" << 0 << QChar(u'x') << QChar();
        QTest::newRow("number, plus at the start") << "users.3.phone"
                                                   << "" << 0 << QChar(u'+') << QChar(u'+');
        // After a leading plus, a minus at the second place is refused, because only one sign is
        // allowed.
        QTest::newRow("number, minus after a sign") << "users.3.phone"
                                                    << "+4" << 1 << QChar(u'-') << QChar();
        QTest::newRow("number, letter") << "users.1.phone"
                                        << "+4" << 2 << QChar(u'a') << QChar();
        QTest::newRow("access code, letter") << "basic.sms_access_code"
                                             << "" << 0 << QChar(u'x') << QChar(u'x');
        // A code field has no filter, so even a blank gets through.
        QTest::newRow("code, blank") << "outputs.1.on_code"
                                     << "Z" << 1 << QChar(u' ') << QChar(u' ');
    }
    void keyFilters()
    {
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(QChar, typed);
        QFETCH(QChar, result);
        // Unlike rules(), the key's entry is not checked for null here, so every key in this table
        // must exist.
        QCOMPARE(FilterTypedKey(*FindSetting(key), text, caret, typed), result);
    }
};

QTEST_GUILESS_MAIN(TestSettingRules)
#include "tst_setting_rules.moc"
