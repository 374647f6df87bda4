// The port field as a user meets it: a list that follows the ports plugged in
// and out, entries that say what each port is, and error boxes that say what
// to do.
#include "AnsweredBoxes.h"
#include "DialogAnswer.h"

#include "LinkExchange.h"
#include "MainWindow.h"
#include "MainWindowUnderTest.h"
#include "ModuleSimulator.h"
#include "PortListRefresh.h"
#include "PortTools.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSerialPort>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <utility>

namespace {

// The system's ports as a test sets them.
QStringList systemPorts;

}  // namespace

class TestPortField : public QObject {
    Q_OBJECT

    QTemporaryDir configHome;
    std::unique_ptr<MainWindowUnderTest> window;
    QComboBox* field = nullptr;

    QStringList items() const
    {
        QStringList names;
        for (int i = 0; i < field->count(); ++i)
            names << field->itemText(i);
        return names;
    }
    void start(const QStringList& ports)
    {
        systemPorts = ports;
        window = ShowMainWindow();
        QVERIFY(window->isActiveWindow());
        QVERIFY(window->waitForPortList());
        field = window->findChild<QComboBox*>("CBcom");
    }
    // Opens the list from the keyboard, as a user does, and closes it again.
    void openList()
    {
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Down, Qt::AltModifier);
        QTRY_VERIFY(field->view()->isVisible());
        QTest::keyClick(field->view(), Qt::Key_Escape);
        QTRY_VERIFY(!field->view()->isVisible());
    }
    void typeName(const QString& name)
    {
        field->setFocus();
        field->lineEdit()->selectAll();
        QTest::keyClick(field->lineEdit(), Qt::Key_Backspace);
        QTest::keyClicks(field->lineEdit(), name);
    }

private slots:
    void initTestCase()
    {
        // The program's settings (the port kept between starts) in a folder of the test's own.
        QVERIFY(configHome.isValid());
        qputenv("XDG_CONFIG_HOME", configHome.path().toLocal8Bit());
        qunsetenv(ExtraPortsVariable);
        SetSerialPortSource([] { return systemPorts; });
    }
    void cleanup()
    {
        window.reset();
        SetSerialPortSource([] { return systemPorts; });
        SetSerialPortDetailsSource({});
    }
    void cleanupTestCase()
    {
        SetSerialPortSource({});
    }

    // Ports appear and vanish between two looks at the list; the field's text
    // stays as it was, and an empty field takes a port that appears.
    void listFollowsTheSystem_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("typed");  // empty: the first port stays chosen; "-": the field cleared
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<bool>("byPoll");  // else by opening the list
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("index");

        const QStringList one{"/dev/ttyS0"};
        const QStringList two{"/dev/ttyS0", "/dev/ttyUSB0"};
        QTest::newRow("appears, chosen kept") << one << "" << QStringList{"/dev/ttyACM0", "/dev/ttyS0"} << false
                                              << "/dev/ttyS0" << 1;
        QTest::newRow("another vanishes, chosen kept") << two << "" << one << false << "/dev/ttyS0" << 0;
        QTest::newRow("chosen vanishes, its name stays") << one << "" << QStringList{"/dev/ttyUSB0"} << false
                                                         << "/dev/ttyS0" << -1;
        QTest::newRow("typed name kept") << one << "/dev/pts/4" << two << false << "/dev/pts/4" << -1;
        QTest::newRow("typed name becomes a listed port") << one << "/dev/ttyUSB0" << two << false << "/dev/ttyUSB0"
                                                          << 1;
        QTest::newRow("empty field filled") << QStringList{} << "" << one << false << "/dev/ttyS0" << 0;
        QTest::newRow("cleared field takes the new port, not the first")
            << QStringList{"/dev/ttyUSB1"} << "-" << QStringList{"/dev/ttyUSB0", "/dev/ttyUSB1"} << false
            << "/dev/ttyUSB0" << 0;
        QTest::newRow("by the poll: appears") << one << "" << two << true << "/dev/ttyS0" << 0;
        QTest::newRow("by the poll: empty field filled") << QStringList{} << "" << one << true << "/dev/ttyS0" << 0;
        QTest::newRow("by the poll: typed name kept") << two << "COM7" << one << true << "COM7" << -1;
    }
    void listFollowsTheSystem()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, typed);
        QFETCH(QStringList, after);
        QFETCH(bool, byPoll);
        QFETCH(QString, text);
        QFETCH(int, index);

        start(before);
        QCOMPARE(items(), before);
        if (typed == "-")
            typeName({});
        else if (!typed.isEmpty())
            typeName(typed);

        systemPorts = after;
        if (byPoll)
            QTRY_COMPARE_WITH_TIMEOUT(items(), after, 4 * PortListRefresh::PollIntervalMs);
        else
            openList();
        QCOMPARE(items(), after);
        QCOMPARE(field->currentText(), text);
        QCOMPARE(field->currentIndex(), index);
        QCOMPARE(window->PortName(), text);
    }

    // The window is shown and can be typed into before the system has told
    // which ports there are; its answer then fills the list, and chooses the
    // first port only if the user has not typed or picked one meanwhile.
    void windowComesBeforeTheSystemAnswers_data()
    {
        QTest::addColumn<QString>("typed");  // empty: nothing typed; "-": typed, then erased
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("index");
        QTest::newRow("nothing typed: the first port") << ""
                                                       << "/dev/ttyS0" << 0;
        QTest::newRow("a name typed stays") << "/dev/pts/4"
                                            << "/dev/pts/4" << -1;
        QTest::newRow("a listed name typed is that entry") << "/dev/ttyUSB0"
                                                           << "/dev/ttyUSB0" << 1;
        QTest::newRow("an erased field stays empty") << "-"
                                                     << "" << -1;
    }
    void windowComesBeforeTheSystemAnswers()
    {
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QFETCH(int, index);

        // The system answers only when the test lets it (at the latest when
        // the test function ends, so that a failed check does not leave the
        // question waiting).
        static QSemaphore answer;
        bool answered = false;
        const auto letAnswer = [&answered] {
            if (!std::exchange(answered, true))
                answer.release();
        };
        const auto atEnd = qScopeGuard(letAnswer);
        SetSerialPortSource([] {
            answer.acquire();
            return QStringList{"/dev/ttyUSB0", "/dev/ttyS0"};
        });
        window = ShowMainWindow();
        QVERIFY(window->isActiveWindow());
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        field = window->findChild<QComboBox*>("CBcom");
        auto* refresh = window->findChild<PortListRefresh*>();
        QVERIFY(refresh->answerPending());
        QCOMPARE(field->count(), 0);
        QCOMPARE(field->currentText(), QString());
        if (typed == "-") {
            typeName("COM");
            typeName({});
        } else if (!typed.isEmpty()) {
            typeName(typed);
        }

        QSignalSpy filled(refresh, &PortListRefresh::filled);
        letAnswer();
        QVERIFY(filled.wait(10000));
        QCOMPARE(items(), (QStringList{"/dev/ttyS0", "/dev/ttyUSB0"}));
        QCOMPARE(field->currentText(), text);
        QCOMPARE(field->currentIndex(), index);
        QCOMPARE(window->PortName(), text);
        if (!typed.isEmpty())
            QCOMPARE(field->lineEdit()->cursorPosition(), int(text.size()));
    }

    // While an exchange runs the list is left alone; after it, the poll catches up.
    void noPollDuringAnExchange()
    {
        SimulatorOptions silent;
        silent.fault = SimulatorOptions::Fault::Silent;
        ModuleSimulator module(silent);
        QVERIFY(module.start());
        start({"/dev/ttyS0"});
        window->link()->setReplyTimeout(4 * PortListRefresh::PollIntervalMs);
        typeName(module.portPath());

        QSignalSpy ended(window->link(), &LinkExchange::exchangeEnded);
        QTest::mouseClick(window->findChild<QPushButton*>("BBload"), Qt::LeftButton);
        systemPorts = {"/dev/ttyS0", "/dev/ttyUSB0"};
        QTest::qWait(2 * PortListRefresh::PollIntervalMs + 500);  // two turns of the poll
        QVERIFY(window->link()->readingBack());
        QCOMPARE(items(), QStringList{"/dev/ttyS0"});
        QVERIFY(ended.wait(10000));
        QTRY_COMPARE_WITH_TIMEOUT(items(), systemPorts, 4 * PortListRefresh::PollIntervalMs);
        QCOMPARE(field->currentText(), module.portPath());
    }

    // Each entry says what the system knows of its port; the text is the bare name.
    void entriesSayWhatThePortIs()
    {
        SetSerialPortDetailsSource([](const QString& name) {
            SerialPortDetails port;
            if (name == "/dev/ttyUSB0") {
                port.manufacturer = "FTDI";
                port.product = "FT232R USB UART";
                port.serialNumber = "A10K3";
                port.stableName = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A10K3-if00-port0";
            }
            return port;
        });
        start({"/dev/ttyUSB0", "/dev/ttyS0"});
        QCOMPARE(items(), (QStringList{"/dev/ttyS0", "/dev/ttyUSB0"}));
        QCOMPARE(field->itemData(0, Qt::ToolTipRole).toString(), QString());
        QCOMPARE(field->itemData(1, Qt::ToolTipRole).toString(),
                 QString("Producent: FTDI\nUrządzenie: FT232R USB UART\nNumer seryjny: A10K3\n"
                         "Stała nazwa: /dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A10K3-if00-port0"));

        // A port that comes later carries its description too.
        systemPorts << "/dev/ttyUSB1";
        SetSerialPortDetailsSource([](const QString& name) {
            SerialPortDetails port;
            if (name == "/dev/ttyUSB1")
                port.manufacturer = "Prolific";
            return port;
        });
        openList();
        QCOMPARE(field->itemData(2, Qt::ToolTipRole).toString(), QString("Producent: Prolific"));
        field->setCurrentIndex(2);
        QCOMPARE(window->PortName(), QString("/dev/ttyUSB1"));
    }

    // The error box keeps the error's text and adds what to do under it.
    // The port that programmed or read a module is chosen at the next start
    // when it is listed then; the other ports and a start without it listed
    // stay as they were.
    void lastPortChosenAtStart_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("programmed") << "Bprogramuj";
        QTest::newRow("read") << "BBload";
    }
    void lastPortChosenAtStart()
    {
        QFETCH(QString, button);
        const auto forget = [] { QSettings(QStringLiteral("Varnel"), QStringLiteral("Varnel")).clear(); };
        forget();
        const auto forgetAfter = qScopeGuard(forget);
        ModuleSimulator module;
        QVERIFY(module.start());
        // In the list's order: the module's port is not the first.
        const QStringList listed{"/dev/modem", module.portPath(), "/dev/ttyUSB0"};

        start(listed);
        QCOMPARE(field->currentText(), QString("/dev/modem"));
        // A failed exchange keeps nothing.
        typeName("/dev/varnel-no-such-port");
        AnsweredBoxes boxes;
        QTest::mouseClick(window->findChild<QPushButton*>("Bprogramuj"), Qt::LeftButton);
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(PortListRefresh::remembered(), QString());

        typeName(module.portPath());
        QSignalSpy ended(window->link(), &LinkExchange::exchangeEnded);
        QTest::mouseClick(window->findChild<QPushButton*>(button), Qt::LeftButton);
        QVERIFY(ended.wait(15000));
        QCOMPARE(PortListRefresh::remembered(), module.portPath());
        window.reset();

        start(listed);
        QCOMPARE(items(), listed);
        QCOMPARE(field->currentText(), module.portPath());
        window.reset();

        // Not listed: the first port, as with nothing kept, and the kept one stays.
        start({"/dev/modem", "/dev/ttyUSB0"});
        QCOMPARE(field->currentText(), QString("/dev/modem"));
        QCOMPARE(PortListRefresh::remembered(), module.portPath());
    }

    void errorBoxAddsAdvice_data()
    {
        QTest::addColumn<QString>("typed");  // "missing", "empty", or the name of a busy port: "device", "link"
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("advice");
        const QString busy = "Port %1 jest zajęty przez inny program. Zamknij ten program i spróbuj ponownie.";
        QTest::newRow("missing port") << "missing"
                                      << "Unable to open com port (win error code: 2)"
                                      << "Nie ma portu %1. Sprawdź, czy kabel jest podłączony; lista portów "
                                         "pokazuje porty dostępne teraz.";
        QTest::newRow("busy port") << "device"
                                   << "Unable to open com port (win error code: 16)" << busy;
        QTest::newRow("busy port through a link") << "link"
                                                  << "Unable to open com port (win error code: 16)" << busy;
        QTest::newRow("no port chosen") << "empty"
                                        << "Unable to open com port (win error code: 21)"
                                        << "Nie wybrano portu. Wybierz port, do którego podłączony jest moduł: "
                                           "przejściówka USB pojawia się jako /dev/ttyUSB0 lub /dev/ttyACM0, a jej "
                                           "stała nazwa w /dev/serial/by-id/.";
    }
    void errorBoxAddsAdvice()
    {
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QFETCH(QString, advice);
        ModuleSimulator module;
        QVERIFY(module.start());
        start({});
        QTemporaryDir byId;
        QVERIFY(byId.isValid());
        QSerialPort other;
        QString port = "/dev/varnel-no-such-port";
        if (typed == "empty") {
            port.clear();
        } else if (typed != "missing") {
            // Another program holds the device; the name typed leads to it.
            port = module.portPath();
            other.setPortName(port);
            QVERIFY(other.open(QIODevice::ReadWrite));
            if (typed == "link") {
                port = byId.filePath("usb-FTDI_FT232R_USB_UART_A10K3-if00-port0");
                QVERIFY(QFile::link(module.portPath(), port));
            }
        }
        typeName(port);
        QCOMPARE(window->PortName(), port);

        AnsweredBoxes boxes;
        QTest::mouseClick(window->findChild<QPushButton*>("Bprogramuj"), Qt::LeftButton);
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().caption, QString("Varnel"));
        QCOMPARE(boxes.last().text, text);
        QCOMPARE(boxes.last().informativeText, advice.contains("%1") ? advice.arg(port) : advice);
        // The information list says nothing of it, as before.
        QCOMPARE(window->findChild<QListWidget*>("ListBox1")->count(), 0);
        QCOMPARE(module.counters().bytesIn, 0);
    }
};

QTEST_MAIN(TestPortField)
#include "tst_port_field.moc"
