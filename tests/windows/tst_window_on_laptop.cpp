// The main window on a small laptop's screen as Windows makes it: 1366 × 768
// pixels at 120 dots an inch (125 %). The window starts wholly on the screen,
// its menu bar and information list included. scripts/test-windows.sh runs it
// under Wine on such a screen and sets VARNEL_TEST_LAPTOP_SCREEN; without it
// the test is skipped.
#include "MainWindowUnderTest.h"

#include <QApplication>
#include <QScreen>
#include <QTest>

class TestWindowOnLaptop : public QObject {
    Q_OBJECT
private slots:
    void startsWithinTheScreen()
    {
        if (qEnvironmentVariableIsEmpty("VARNEL_TEST_LAPTOP_SCREEN"))
            QSKIP("not on a 1366 × 768 screen at 125 % (VARNEL_TEST_LAPTOP_SCREEN)");
        const QScreen* screen = QGuiApplication::primaryScreen();
        const QRect room = screen->availableGeometry();
        const auto said = [&](const QWidget& window) {
            return QStringLiteral("screen %1 x %2 (ratio %3), window %4 x %5 at %6, %7, smallest %8 x %9")
                .arg(room.width())
                .arg(room.height())
                .arg(screen->devicePixelRatio())
                .arg(window.frameGeometry().width())
                .arg(window.frameGeometry().height())
                .arg(window.frameGeometry().x())
                .arg(window.frameGeometry().y())
                .arg(window.minimumSizeHint().width())
                .arg(window.minimumSizeHint().height());
        };
        QCOMPARE(screen->devicePixelRatio(), 1.25);
        auto window = ShowMainWindow();
        QVERIFY2(room.contains(window->frameGeometry()), qPrintable(said(*window)));
        qInfo("%s", qPrintable(said(*window)));
    }
};

QTEST_MAIN(TestWindowOnLaptop)
#include "tst_window_on_laptop.moc"
