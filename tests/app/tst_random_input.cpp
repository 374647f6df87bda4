// Random input through the real controls of a shown main window, from fixed
// seeds: pages brought to the front by their tabs or Ctrl+Tab, the focus moved
// by clicks and Tab, characters typed, text edited and selected, number boxes
// stepped, boxes ticked, steps taken back and given again. A round opens the
// start-up settings, every switch on, or every switch on with every field
// filled. After every action the settings a save would write hold what each
// control of the pages shows (and each is enabled as they say), the focus is
// in no control of a page not shown, and at most one box came; at the end
// "Zapisz jako ..." must write it all, and opening that file must show it all
// again. A failure prints the seed and the actions of the round.
//
// For a longer search by hand:
//   RANDOM_INPUT_SEEDS=1-200 RANDOM_INPUT_ACTIONS=60 ./tst_random_input
// and RANDOM_INPUT_TRACE=1 prints each action as it is taken (for a crash or
// a hang, where no failure message comes).
#include "AnsweredBoxes.h"
#include "MainWindowUnderTest.h"
#include "RandomPageInput.h"
#include "WindowInFolder.h"

#include <QApplication>
#include <QMap>
#include <QtTest>

#include <optional>

class TestRandomInput : public QObject, private WindowInFolder {
    Q_OBJECT

    std::optional<RandomPageInput> m_input;

private slots:
    void initTestCase() { ListOnePort(); }
    void init()
    {
        QVERIFY(start());
        m_input.emplace(window->pages());
    }
    void cleanup()
    {
        if (QTest::currentTestFailed() && m_input && m_input->hasTrail())
            qInfo().noquote() << m_input->trail();
        m_input.reset();
        stop();
    }

    void savedAndOpenedAsShown_data()
    {
        AddRandomInputRows({1, 2, 3, 4, 5, 6});
    }
    void savedAndOpenedAsShown()
    {
        QFETCH(quint32, seed);
        RandomPageInput& input = *m_input;
        input.start(seed);
        // The only boxes that input by keys and clicks may bring are the
        // warnings of fields left too short; each goes into the trail.
        AnsweredBoxes boxes;
        QStringList unexpectedBoxes;
        boxes.onShown = [&input, &unexpectedBoxes](const ShownBox& box) {
            input.noteResult(QStringLiteral("box \"%1\"").arg(box.text));
            if (!LeaveCheckTexts().contains(box.text))
                unexpectedBoxes << box.text;
        };
        QVERIFY(openThroughMenu(OpenedForSeed(seed).settings));
        QStringList missing;
        const QList<ShownSetting> shown = ShownSettings(window->pages(), missing);
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u' ')));

        {
            // The event dialogs and anything else modal must not open from this input.
            DialogGuard guard;
            // A save may come after any action: the settings it would write
            // hold what the window shows all along.
            for (int i = RandomInputActions(60); i > 0; --i) {
                const int boxesBefore = boxes.count();
                input.act();
                // One field left too short warns once, not again and again.
                QVERIFY2(boxes.count() - boxesBefore <= 1, "one action brought more than one box");
                // Keys go where the user sees them: never into a control of a page not shown.
                QWidget* focus = QApplication::focusWidget();
                QVERIFY2(!focus || focus->isVisible(),
                         qPrintable(QStringLiteral("the focus is in %1, which is not shown")
                                        .arg(focus->objectName())));
                const QString differs = Disagreement(shown, window->ShownSettings(), QStringLiteral("the window"));
                QVERIFY2(differs.isEmpty(), qPrintable(differs));
            }
            QVERIFY2(unexpectedBoxes.isEmpty(),
                     qPrintable(QStringLiteral("a box came: %1").arg(unexpectedBoxes.join(u' '))));
            QVERIFY2(guard.seen().isEmpty(),
                     qPrintable(QStringLiteral("a dialog opened: %1").arg(guard.seen().join(u' '))));
        }
        QVERIFY(QTest::qWaitForWindowActive(window.get()));

        const SettingsPair saved = saveThroughMenu();
        QVERIFY(QFile::exists(path(QStringLiteral("zapisany.orv"))));
        const QString differs = Disagreement(shown, saved, QStringLiteral("the file"));
        QVERIFY2(differs.isEmpty(), qPrintable(differs));
        const QMap<QString, QString> before = ShownView(shown, &saved);

        QVERIFY(openFileThroughMenu(path(QStringLiteral("zapisany.orv"))));
        const QMap<QString, QString> after = ShownView(shown, nullptr);
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            QVERIFY2(after.value(it.key()) == it.value(),
                     qPrintable(QStringLiteral("%1 showed \"%2\", opened again \"%3\"")
                                    .arg(it.key(), it.value(), after.value(it.key()))));
    }
};

QTEST_MAIN(TestRandomInput)
#include "tst_random_input.moc"
