// Going from page to page by the tabs puts the keyboard focus into no field of
// the page shown, so no field's exit check runs for a field the user never
// entered; leaving a field the user was in still runs its check.
#include "PagesFixture.h"

#include "BasicPage.h"
#include "TextCodec.h"

#include <QMessageBox>
#include <QSpontaneKeyEvent>
#include <QTabBar>
#include <QWheelEvent>

namespace {

void ClickTab(QTabBar* tabs, int index)
{
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(index).center());
}

// Turns the mouse wheel up over a tab by some notches; each goes one tab left.
void WheelOverTab(QTabBar* tabs, int index, int notches)
{
    const QPointF at = tabs->tabRect(index).center();
    for (int i = 0; i < notches; ++i) {
        QWheelEvent wheel(at, tabs->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&wheel);  // as from the mouse, which moves the focus
        qApp->notify(tabs, &wheel);
    }
}

}  // namespace

class TestTabFocus : public QObject {
    Q_OBJECT

private slots:
    void tabsEnterNoField_data()
    {
        QTest::addColumn<QString>("backBy");
        QTest::newRow("tab clicked") << "click";
        QTest::newRow("wheel over the tabs") << "wheel";
        QTest::newRow("Ctrl+Shift+Tab") << "keys";
    }
    void tabsEnterNoField()
    {
        QFETCH(QString, backBy);
        PagesFixture f;
        TextToCounted(QStringLiteral("12"), f.record.SimPin);  // a PIN that fails the check, as from a file
        f.model.loadConfig(f.record);
        QVERIFY(QTest::qWaitForWindowActive(&f.pages));
        AnsweredBoxes boxes;

        QTabBar* tabs = f.pages.tabBar();
        ClickTab(tabs, 2);  // "Wejścia"
        QCOMPARE(f.pages.currentIndex(), 2);
        auto* sms = f.control<QLineEdit>("ETSMS_We1_Re1");
        QTest::mouseClick(sms, Qt::LeftButton);
        TypeText(sms, "Alarm");
        if (backBy == "wheel") {
            WheelOverTab(tabs, 2, 2);
        } else if (backBy == "keys") {
            for (int i = 0; i < 2; ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        } else {
            ClickTab(tabs, 0);  // "Podstawowe"
        }
        QCOMPARE(f.pages.currentIndex(), 0);
        QVERIFY(!f.pages.basicPage()->isAncestorOf(QApplication::focusWidget()));

        auto* exitTime = f.control<QCheckBox>("CHB_funkcjaczaswy");
        const bool wasChecked = exitTime->isChecked();
        QTest::mouseClick(exitTime, Qt::LeftButton);
        QCoreApplication::processEvents();  // an exit check would run here
        QVERIFY2(boxes.isEmpty(), qPrintable(boxes.texts().join('\n')));
        QCOMPARE(exitTime->isChecked(), !wasChecked);
        QVERIFY(exitTime->hasFocus());
        QCOMPARE(f.control<QLineEdit>("EPin")->text(), QString("12"));
    }

    // The user was in a field with a check: leaving it by a tab (clicked, or
    // Ctrl+Tab) runs its check, and the focus comes back to the field, on its
    // page, so that what the user types next goes where it can be seen.
    void leavingAFieldByATabChecksIt_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("byKeys");
        QTest::addColumn<QString>("warning");
        const QString pinWarning = QStringLiteral("Kod pin musi mieć 4 znaki.");
        const QString codeWarning = QStringLiteral("Sms sterujący musi mieć formę dwóch znaków");
        QTest::newRow("PIN, tab clicked") << "EPin" << 0 << "12" << false << pinWarning;
        QTest::newRow("PIN, Ctrl+Tab") << "EPin" << 0 << "12" << true << pinWarning;
        QTest::newRow("output code, tab clicked") << "EZalWy1" << 4 << "7" << false << codeWarning;
        QTest::newRow("output code, Ctrl+Tab") << "EwylWy2" << 4 << "7" << true << codeWarning;
    }
    void leavingAFieldByATabChecksIt()
    {
        QFETCH(QString, field);
        QFETCH(int, page);
        QFETCH(QString, typed);
        QFETCH(bool, byKeys);
        QFETCH(QString, warning);
        PagesFixture f;
        f.record.OptionFlags |= Output1SmsControl | Output2SmsControl;  // the codes can be typed
        f.model.loadConfig(f.record);
        QVERIFY(QTest::qWaitForWindowActive(&f.pages));
        AnsweredBoxes boxes;
        QTabBar* tabs = f.pages.tabBar();
        ClickTab(tabs, page);
        auto* edit = f.control<QLineEdit>(field);
        QTest::mouseClick(edit, Qt::LeftButton);
        TypeText(edit, typed);
        if (byKeys)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
        else
            ClickTab(tabs, (page + 2) % tabs->count());
        QTRY_COMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().text, warning);
        QTRY_VERIFY(edit->hasFocus());
        QCOMPARE(f.pages.currentIndex(), page);
        QVERIFY(edit->isVisible());
        TypeText(QApplication::focusWidget(), "8");
        QCOMPARE(edit->text(), typed + "8");
    }
};

QTEST_MAIN(TestTabFocus)
#include "tst_tab_focus.moc"
