// After any input by keys or clicks, "Zapisz jako ..." writes what the window
// shows: every text field typed past its limit, every two-character code, and
// each kind of event dialog, driven through the real controls.
#include "AnsweredBoxes.h"
#include "DialogAnswer.h"
#include "EnabledSettings.h"

#include "ConfigRecord.h"
#include "EventSets.h"
#include "MainWindowUnderTest.h"
#include "NamedControls.h"
#include "NotificationDialog.h"
#include "PageInput.h"
#include "ReactionDialog.h"
#include "SettingsCatalog.h"
#include "SettingsFile.h"
#include "SettingsPages.h"
#include "TextCodec.h"
#include "WindowInFolder.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// The fields a user types into: each text setting whose control is a line
// edit the pages show.
QList<const SettingEntry*> TypedFields(const TGlownaF& window)
{
    QList<const SettingEntry*> fields;
    for (const SettingEntry& entry : SettingsCatalog()) {
        if ((entry.kind != SettingKind::Text && entry.kind != SettingKind::Code) || entry.control.isEmpty())
            continue;
        auto* edit = FindNamed<QLineEdit>(window.pages(), entry.control);
        if (edit && !edit->isHidden())
            fields << &entry;
    }
    return fields;
}

}  // namespace

class TestSavedAsShown : public QObject, private WindowInFolder {
    Q_OBJECT

    QLineEdit* field(const QString& name) const { return FindNamed<QLineEdit>(window->pages(), name); }

    void typeInto(QLineEdit* edit, const QString& text) { TypeInto(window->pages(), edit, text); }
    void leave(QWidget* edit) { QTest::keyClick(edit, Qt::Key_Tab); }

    void open(const SettingsPair& pair) { QVERIFY(openThroughMenu(pair)); }
    SettingsPair save() { return saveThroughMenu(); }

    // What storing the field's shown text writes (a code of one character is
    // stored as none) equals what the file holds.
    void compareFieldWithFile(const SettingEntry& entry, const SettingsPair& saved)
    {
        QLineEdit* edit = field(entry.control);
        SettingsPair expected = saved;
        StoreSettingText(entry, expected, edit->text());
        QVERIFY2(SettingBytes(entry, expected) == SettingBytes(entry, saved),
                 qPrintable(QStringLiteral("%1 shows \"%2\", the file holds \"%3\"")
                                .arg(entry.key, edit->text(), SettingText(entry, saved))));
    }

    // Opens an event's dialog with its button, lets the action answer it.
    template <typename Dialog>
    void throughDialog(const QString& button, const std::function<void(QWidget*)>& action)
    {
        auto* opener = FindNamed<QPushButton>(window->pages(), button);
        QVERIFY2(opener, qPrintable(button));
        ShowPageOf(window->pages(), opener);
        DialogAnswer<Dialog> answer([&](Dialog* dialog) { action(dialog); });
        QTest::mouseClick(opener, Qt::LeftButton);
        QVERIFY(answer.answered());
    }

private slots:
    void initTestCase() { ListOnePort(); }
    void init() { QVERIFY(start()); }
    void cleanup() { stop(); }

    // Forty digits typed into each field: it keeps what its limit allows, and
    // the file holds exactly that.
    void everyFieldTypedPastItsLimit()
    {
        AnsweredBoxes boxes;
        open(EverythingEnabled());
        const QList<const SettingEntry*> fields = TypedFields(*window);
        QCOMPARE(fields.size(), 39);  // every field the pages show
        const QString digits = QStringLiteral("0123456789").repeated(4);
        for (const SettingEntry* entry : fields) {
            QLineEdit* edit = field(entry->control);
            QVERIFY2(edit->isEnabled(), qPrintable(entry->key));
            typeInto(edit, digits);
            leave(edit);
        }
        const SettingsPair saved = save();
        for (const SettingEntry* entry : fields)
            compareFieldWithFile(*entry, saved);
    }

    // A code typed one character, left (the page warns and keeps the focus),
    // then typed on: the field shows two characters and the file holds them.
    void codeCompletedAfterTheWarning_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("output 1 on") << "EZalWy1";
        QTest::newRow("output 2 off") << "EwylWy2";
    }
    void codeCompletedAfterTheWarning()
    {
        QFETCH(QString, control);
        AnsweredBoxes boxes;
        open(EverythingEnabled());
        QLineEdit* edit = field(control);
        typeInto(edit, "1");
        leave(edit);
        QTRY_COMPARE(boxes.shown().size(), 1);
        QTRY_VERIFY(edit->hasFocus());
        QTest::keyClicks(edit, "23");
        QCOMPARE(edit->text(), QString("12"));
        leave(edit);

        const SettingsPair saved = save();
        compareFieldWithFile(*FindSetting(QStringLiteral("outputs.%1.%2_code")
                                              .arg(control.right(1), control.startsWith("EZal") ? "on" : "off")),
                             saved);
    }

    // Each kind of dialog, confirmed with OK: the file holds the byte the
    // dialog's rule gives, the bits it does not show included.
    void dialogConfirmed_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("fileByte");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<int>("savedByte");
        const int blockingOff = ExitTimeFunctionOffset;
        const int tamperOn = SpecialReactionOffset(TamperSource, 1);
        const int output2On = SpecialNotificationOffset(Output2Source, 1);
        const int input3Off = InputNotificationOffset(3, 2);
        // clang-format off
        QTest::newRow("blocking input, inactive ticked")
            << blockingOff << 0x46 << "BB_ConfigNumerSpecWe5Re2" << QStringList{"ChBNoActiv"} << 0x80;
        QTest::newRow("blocking input, inactive clears the exit-time function")
            << blockingOff << 0x47 << "BB_ConfigNumerSpecWe5Re2" << QStringList{"ChBNoActiv"} << 0x80;
        QTest::newRow("blocking input, unchanged keeps the hidden bits")
            << blockingOff << 0x46 << "BB_ConfigNumerSpecWe5Re2" << QStringList{} << 0x46;
        QTest::newRow("blocking input, output 1 on")
            << blockingOff << 0x47 << "BB_ConfigNumerSpecWe5Re2" << QStringList{"ChBONwy1IN"} << 0x4F;
        QTest::newRow("tamper input, inactive ticked")
            << tamperOn << 0x0B << "BB_ConfigNumerSpecWe3Re1" << QStringList{"ChBNoActiv"} << 0x80;
        QTest::newRow("output 2, user 2 without a number")
            << output2On << 0xFF << "BBConfigWorkSpecWe2Re1" << QStringList{} << 0xF3;
        QTest::newRow("input 3, user 2 without a number")
            << input3Off << 0xFF << "BBConfigWorkWe3Re2" << QStringList{"ChBUS1Clip"} << 0xF1;
        // clang-format on
    }
    void dialogConfirmed()
    {
        QFETCH(int, offset);
        QFETCH(int, fileByte);
        QFETCH(QString, button);
        QFETCH(QStringList, boxes);
        QFETCH(int, savedByte);
        TFconfigNumberWeRe reaction(window.get());
        TFConfigWorkWeRe notification(window.get());
        window->setDialogs(&reaction, &notification);

        SettingsPair file = SettingsPair::StartUp();
        for (int u = 1; u <= 4; ++u)
            TextToCounted(QStringLiteral("+4860010020%1").arg(u), file.config.UserPhone[u - 1]);
        RecordBytes(file.config)[offset] = static_cast<std::uint8_t>(fileByte);
        open(file);
        // User 2's number erased by keys.
        QLineEdit* phone = field("Enruser2");
        typeInto(phone, QString());
        leave(phone);

        const bool reactionDialog = button.startsWith("BB_ConfigNumer");
        const auto answer = [&](QWidget* dialog) {
            for (const QString& box : boxes)
                ClickBox(dialog, box);
            QTest::mouseClick(FindNamed<QPushButton>(dialog, "BitBtn1"), Qt::LeftButton);
        };
        if (reactionDialog)
            throughDialog<TFconfigNumberWeRe>(button, answer);
        else
            throughDialog<TFConfigWorkWeRe>(button, answer);

        const SettingsPair saved = save();
        QCOMPARE(int(RecordBytes(saved.config)[offset]), savedByte);
        // The basic page shows the exit-time function as the file holds it
        // (bit 0 of the blocking input's switch-off reaction).
        auto* exitTime = FindNamed<QCheckBox>(window->pages(), "CHB_funkcjaczaswy");
        QCOMPARE(exitTime->isChecked(), bool(RecordBytes(saved.config)[ExitTimeFunctionOffset] & 1));
    }
};

QTEST_MAIN(TestSavedAsShown)
#include "tst_saved_as_shown.moc"
