// The main window on a COM port of Windows, through its own controls: the port
// field lists the port the system knows, "programuj" programs the module and
// "Odczyt ustawień." reads it back. scripts/test-windows.sh runs it under Wine
// with the module simulator linked as a COM port of the Wine prefix and names
// that port in VARNEL_TEST_COM_PORT; without it the test is skipped.
#include "AnsweredBoxes.h"
#include "LinkExchange.h"
#include "MainWindow.h"
#include "MainWindowUnderTest.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

class TestWindowOnCom : public QObject {
    Q_OBJECT
private slots:
    void programsAndReadsBackOnTheComPort()
    {
        const QString port = qEnvironmentVariable("VARNEL_TEST_COM_PORT");
        if (port.isEmpty())
            QSKIP("no COM port with the module simulator (VARNEL_TEST_COM_PORT)");
        AnsweredBoxes boxes;
        std::unique_ptr<MainWindowUnderTest> window = ShowMainWindow();
        QVERIFY(window->waitForPortList());
        auto* field = window->findChild<QComboBox*>(QStringLiteral("CBcom"));
        auto* list = window->findChild<QListWidget*>(QStringLiteral("ListBox1"));
        auto* program = window->findChild<QPushButton*>(QStringLiteral("Bprogramuj"));
        auto* load = window->findChild<QPushButton*>(QStringLiteral("BBload"));
        auto* pin = window->findChild<QLineEdit*>(QStringLiteral("EPin"));
        const auto lastLine = [list] { return list->count() ? list->item(list->count() - 1)->text() : QString(); };

        const int listed = field->findText(port);
        QVERIFY2(listed >= 0, qPrintable(QStringLiteral("%1 is not listed").arg(port)));
        field->setCurrentIndex(listed);

        pin->setText(QStringLiteral("4321"));
        QSignalSpy ended(window->link(), &LinkExchange::exchangeEnded);
        QTest::mouseClick(program, Qt::LeftButton);
        QVERIFY(ended.wait(30000));
        QCOMPARE(lastLine(), QStringLiteral("Programowanie zakończone pomyślnie."));

        pin->setText(QStringLiteral("1111"));
        QTest::mouseClick(load, Qt::LeftButton);
        QVERIFY(ended.wait(30000));
        QCOMPARE(lastLine(), QStringLiteral("zaladowane ustawienia z eprom"));
        QCOMPARE(pin->text(), QStringLiteral("4321"));
        QCOMPARE(boxes.shown().size(), 0);

        // What the window looked like at the end, for a person to look at.
        const QString picture = qEnvironmentVariable("VARNEL_TEST_SCREENSHOT");
        if (!picture.isEmpty())
            QVERIFY(window->grab().save(picture));
    }
};

QTEST_MAIN(TestWindowOnCom)
#include "tst_window_on_com.moc"
