// The window on a small laptop's screen: 1366 × 768 less a task bar of 40
// pixels, at a text size of 125 %. It starts within the screen, menu bar and
// all, and every control of every page can be reached: the pages scroll.
#include "MainWindowUnderTest.h"

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

class TestSmallScreen : public QObject {
    Q_OBJECT

    // The controls of the page that take the focus by the Tab key.
    static QList<QWidget*> tabStops(QWidget* page)
    {
        QList<QWidget*> stops;
        for (QWidget* w : page->findChildren<QWidget*>())
            if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(page) && w->isEnabled() && !w->focusProxy())
                stops << w;
        return stops;
    }

private slots:
    void startsWithinTheScreen()
    {
        const QScreen* screen = QGuiApplication::primaryScreen();
        QCOMPARE(screen->devicePixelRatio(), 1.25);
        QVERIFY(qAbs(screen->availableGeometry().width() * 1.25 - 1366) < 2);
        QVERIFY(qAbs(screen->availableGeometry().height() * 1.25 - 728) < 2);

        auto window = ShowMainWindow();
        QVERIFY(window->isActiveWindow());
        QVERIFY2(screen->availableGeometry().contains(window->frameGeometry()),
                 qPrintable(QStringLiteral("%1 × %2 at %3, %4")
                                .arg(window->frameGeometry().width())
                                .arg(window->frameGeometry().height())
                                .arg(window->frameGeometry().x())
                                .arg(window->frameGeometry().y())));
        QCOMPARE(window->size(), TGlownaF::FittedInnerSize(screen->availableGeometry().size()));
        QVERIFY(window->height() < TGlownaF::InnerSize.height());
        QCOMPARE(window->width(), TGlownaF::InnerSize.width());
    }

    // Every control that takes the focus on every page is shown whole once
    // it has it; the last of the inputs' page as well as the first.
    void everyControlReachable()
    {
        auto window = ShowMainWindow();
        QVERIFY(window->isActiveWindow());
        SettingsPages* pages = window->pages();
        bool scrolled = false;
        for (int i = 0; i < pages->count(); ++i) {
            pages->setCurrentIndex(i);
            QWidget* page = pages->widget(i);
            const QList<QWidget*> stops = tabStops(page);
            QVERIFY(!stops.isEmpty());
            const QRect shown(page->mapTo(window.get(), QPoint()), page->size());
            for (QWidget* control : stops) {
                control->setFocus(Qt::TabFocusReason);
                QVERIFY(control->hasFocus());
                const QRect at(control->mapTo(window.get(), QPoint()), control->size());
                QVERIFY2(shown.contains(at), qPrintable(pages->tabText(i) + QStringLiteral(": ") + control->objectName()));
            }
            for (const QScrollArea* area : page->findChildren<QScrollArea*>())
                scrolled = scrolled || area->verticalScrollBar()->value() > 0;
        }
        QVERIFY(scrolled);

        // By the keys: Tab from the first control of "Wejścia" to its last.
        pages->setCurrentIndex(2);
        QWidget* inputs = pages->widget(2);
        QWidget* last = inputs->findChild<QWidget*>("ETSMS_We8_Re2");
        QVERIFY(last);
        QWidget* first = tabStops(inputs).first();
        first->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < 200 && !last->hasFocus(); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(last->hasFocus());
        const QRect shown(inputs->mapTo(window.get(), QPoint()), inputs->size());
        QVERIFY(shown.contains(QRect(last->mapTo(window.get(), QPoint()), last->size())));
    }
};

int main(int argc, char* argv[])
{
    // The screen's free area, in the screen's pixels, and the text size.
    QTemporaryDir folder;
    QFile config(folder.filePath(QStringLiteral("screen.json")));
    if (!folder.isValid() || !config.open(QIODevice::WriteOnly)
        || config.write(R"({"screens": [{"name": "laptop", "x": 0, "y": 0, "width": 1366, "height": 728,
                                          "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
               < 0)
        return 1;
    config.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
    qputenv("QT_SCALE_FACTOR", "1.25");
    QApplication app(argc, argv);
    TestSmallScreen test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_small_screen.moc"
