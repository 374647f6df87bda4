/*
 * Checks how serial ports are listed, merged with extra ports from an environment variable,
 * reduced to distinct devices, given stable names and described for display. Each test installs
 * its own port and details sources through SetSerialPortSource and SetSerialPortDetailsSource, so
 * results never depend on the machine's real ports. Cleanup clears both sources and the variable,
 * so nothing one test sets reaches the next. Device checks rely on /dev/null, /dev/zero and
 * /dev/full existing as character devices, and stable-name lookups are pointed at a temporary
 * folder of symbolic links.
 */
#include "PortTools.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestPortTools : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // The variable is cleared before each test as well as after, so a value set in the
        // environment that runs the tests cannot add ports to the expected lists.
        qunsetenv(ExtraPortsVariable);
    }
    void cleanup()
    {
        // Passing an empty function removes the test's source, so later tests such as
        // systemEnumerationNeverFails run without one.
        SetSerialPortSource({});
        SetSerialPortDetailsSource({});
        qunsetenv(ExtraPortsVariable);
    }

    void sortsTextuallyAndCaseInsensitively_data()
    {
        QTest::addColumn<QStringList>("system");
        QTest::addColumn<QStringList>("expected");

        // Plain string order: COM10 sorts before COM2 because '1' precedes '2', so no number
        // inside a name is compared as a number.
        QTest::newRow("textual, not numeric") << QStringList{"COM2", "COM10", "COM1"}
                                              << QStringList{"COM1", "COM10", "COM2"};
        // com3 lands between COM2 and COM4, which shows that case is ignored rather than upper
        // case sorting first.
        QTest::newRow("lower case among upper") << QStringList{"COM4", "com3", "COM2"}
                                                << QStringList{"COM2", "com3", "COM4"};
        QTest::newRow("duplicates kept") << QStringList{"COM3", "COM1", "COM3"}
                                         << QStringList{"COM1", "COM3", "COM3"};
        QTest::newRow("device paths") << QStringList{"/dev/ttyUSB0", "/dev/ttyS10", "/dev/ttyS2", "/dev/ttyACM0"}
                                      << QStringList{"/dev/ttyACM0", "/dev/ttyS10", "/dev/ttyS2", "/dev/ttyUSB0"};
        QTest::newRow("none") << QStringList{} << QStringList{};
    }
    void sortsTextuallyAndCaseInsensitively()
    {
        QFETCH(QStringList, system);
        QFETCH(QStringList, expected);
        SetSerialPortSource([system] { return system; });

        // The target starts with an entry the result must not contain, proving that
        // ListSerialPorts replaces the list instead of appending to it.
        QStringList target{"left over"};
        ListSerialPorts(target);
        QCOMPARE(target, expected);
    }

    // Entries of the environment are listed when they name a character device
    // that the system does not list already; anything else is left out, so
    // that a slip in the variable never becomes the first, chosen port.
    void addsExtraPortsFromEnvironment_data()
    {
        QTest::addColumn<QByteArray>("variable");
        QTest::addColumn<QStringList>("expected");
        // clang-format off
        QTest::newRow("devices, an empty entry between") << QByteArray("/dev/zero::/dev/null") << QStringList{"/dev/null", "/dev/ttyS0", "/dev/zero"};
        // Both /dev/null entries here are refused, one led by a control character and one ending
        // in DEL, and the tab and blank entries are refused too, so only the system's port
        // remains.
        QTest::newRow("blank and control characters") << QByteArray(" :\t:\x01/dev/null:/dev/null\x7f") << QStringList{"/dev/ttyS0"};
        QTest::newRow("dash and root") << QByteArray("-:/") << QStringList{"/dev/ttyS0"};
        // A folder, a regular file and a path that does not exist are each refused, because only
        // character devices are accepted.
        QTest::newRow("a folder, a file, nothing") << QByteArray("/dev:/etc/hostname:/dev/varnel-no-such-port") << QStringList{"/dev/ttyS0"};
        // A bare name is accepted when it resolves to a device, and it is listed as written, which
        // sorts it after /dev/ttyS0.
        QTest::newRow("a bare device name") << QByteArray("null") << QStringList{"/dev/ttyS0", "null"};
        QTest::newRow("the system's port again") << QByteArray("/dev/ttyS0") << QStringList{"/dev/ttyS0"};
        // The bare name null is the same device as /dev/null, so of the three entries only one
        // /dev/null is listed.
        QTest::newRow("one device twice") << QByteArray("/dev/null:null:/dev/null") << QStringList{"/dev/null", "/dev/ttyS0"};
        // clang-format on
    }
    void addsExtraPortsFromEnvironment()
    {
        QFETCH(QByteArray, variable);
        QFETCH(QStringList, expected);
        // The system offers /dev/ttyS0 in every row, so every expected list holds it whether or
        // not the variable adds anything.
        SetSerialPortSource([] { return QStringList{"/dev/ttyS0"}; });
        qputenv(ExtraPortsVariable, variable);

        QStringList target;
        ListSerialPorts(target);
        QCOMPARE(target, expected);
    }

    // A link to a device listed by the environment is the same device.
    void extraPortThroughALinkIsListedOnce()
    {
        QTemporaryDir byId;
        QVERIFY(byId.isValid());
        const QString link = byId.filePath("usb-FTDI_FT232R_USB_UART_A10K3-if00-port0");
        // The link leads to /dev/null, which the system already lists, so the link must be
        // recognised as that device and dropped while /dev/zero is added.
        QVERIFY(QFile::link("/dev/null", link));
        SetSerialPortSource([] { return QStringList{"/dev/null"}; });
        qputenv(ExtraPortsVariable, (link + ":/dev/zero").toLocal8Bit());

        QStringList target;
        ListSerialPorts(target);
        QCOMPARE(target, (QStringList{"/dev/null", "/dev/zero"}));
    }

    // What a reader of text is shown: the system's repeats and the names that
    // lead nowhere are left out, the rest keeps the list's order.
    void distinctPortsLeaveOutRepeatsAndMissingNames()
    {
        QTemporaryDir byId;
        QVERIFY(byId.isValid());
        const QString link = byId.filePath("usb-FTDI_FT232R_USB_UART_A10K3-if00-port0");
        QVERIFY(QFile::link("/dev/zero", link));
        SetSerialPortSource([link] {
            // Six entries naming two devices: /dev/zero under three names (path, bare name, link),
            // /dev/null twice, and one path that leads nowhere.
            return QStringList{"/dev/zero", "/dev/varnel-no-such-port", "/dev/null", "/dev/null", "zero", link};
        });
        QStringList listed;
        ListSerialPorts(listed);
        // ListSerialPorts keeps every system entry, repeats and the missing path included; only
        // ListDistinctSerialPorts resolves and filters them.
        QCOMPARE(listed.size(), 6);
        // After sorting, /dev/null comes first, then the missing path, /dev/zero, the link and
        // zero; the first name of each device is kept, which leaves the two paths.
        QCOMPARE(ListDistinctSerialPorts(), (QStringList{"/dev/null", "/dev/zero"}));
    }

    void systemEnumerationNeverFails()
    {
        // With the source cleared by cleanup, the call must still replace the target, whatever
        // ports the machine has.
        QStringList target{"left over"};
        ListSerialPorts(target);
        QVERIFY(!target.contains("left over"));
    }

    // The stable name is the link in the folder that leads to the same device,
    // whether the port is named by its path, by its bare name or by another link.
    void stableNameLeadsToTheSameDevice_data()
    {
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("link");
        // clang-format off
        QTest::newRow("device path") << "/dev/null" << "usb-FTDI_FT232R_USB_UART_A10K3-if00-port0";
        QTest::newRow("bare name") << "null" << "usb-FTDI_FT232R_USB_UART_A10K3-if00-port0";
        QTest::newRow("another device") << "/dev/zero" << "usb-Prolific_PL2303-if00-port0";
        // /dev/full exists, but no link in the folder leads to it, so its stable name is empty.
        QTest::newRow("no link leads there") << "/dev/full" << "";
        QTest::newRow("missing device") << "/dev/varnel-no-such-port" << "";
        // clang-format on
    }
    void stableNameLeadsToTheSameDevice()
    {
        QFETCH(QString, port);
        QFETCH(QString, link);
        QTemporaryDir byId;
        QVERIFY(byId.isValid());
        QVERIFY(QFile::link("/dev/null", byId.filePath("usb-FTDI_FT232R_USB_UART_A10K3-if00-port0")));
        QVERIFY(QFile::link("/dev/zero", byId.filePath("usb-Prolific_PL2303-if00-port0")));
        // A dangling link sits in the folder, so the lookup must pass over links whose target is
        // missing without failing and without matching them.
        QVERIFY(QFile::link("/dev/varnel-gone", byId.filePath("usb-unplugged-if00-port0")));

        // The expected value is the link's full path in the folder, or an empty string when no
        // link should match.
        const QString expected = link.isEmpty() ? QString() : byId.filePath(link);
        QCOMPARE(StableSerialPortName(port, byId.path()), expected);
        // A folder that does not exist yields an empty name for every port, whether the port
        // exists or not.
        QCOMPARE(StableSerialPortName(port, byId.filePath("missing-folder")), QString());
    }

    void portDescriptions_data()
    {
        QTest::addColumn<QStringList>("fields");  // manufacturer, product, serial number, stable name
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("tooltip");
        const QString id = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A10K3-if00-port0";
        // clang-format off
        QTest::newRow("everything known")
            << QStringList{"FTDI", "FT232R USB UART", "A10K3", id}
            << "FTDI, FT232R USB UART, numer seryjny A10K3, " + id
            << "Producent: FTDI\nUrządzenie: FT232R USB UART\nNumer seryjny: A10K3\nStała nazwa: " + id;
        // Empty fields are left out of both texts together with their labels and separators; here
        // only the product remains.
        QTest::newRow("product only") << QStringList{"", "ttyS0", "", ""} << "ttyS0" << "Urządzenie: ttyS0";
        // When the product equals the manufacturer the summary names it once, yet the tooltip
        // keeps both labelled lines.
        QTest::newRow("product repeats the maker")
            << QStringList{"Prolific", "Prolific", "", ""} << "Prolific" << "Producent: Prolific\nUrządzenie: Prolific";
        // With no field known both texts are empty; the port name is part of neither.
        QTest::newRow("nothing known") << QStringList{"", "", "", ""} << "" << "";
        // clang-format on
    }
    void portDescriptions()
    {
        QFETCH(QStringList, fields);
        QFETCH(QString, summary);
        QFETCH(QString, tooltip);
        // The port name is fixed, and only the four described fields vary between rows.
        const SerialPortDetails port{"/dev/ttyUSB0", fields[0], fields[1], fields[2], fields[3]};
        QCOMPARE(PortSummary(port), summary);
        QCOMPARE(PortTooltip(port), tooltip);
    }

    // The lines for a reader of text: every port in the list's order,
    // its summary after a tab when anything is known of it.
    void textDescriptionFollowsTheList()
    {
        // System entries with a repeat, plus /dev/null from the variable, give four ports sorted
        // as /dev/full, /dev/null, /dev/zero, /dev/zero, which is why ports[3] is /dev/zero.
        SetSerialPortSource([] { return QStringList{"/dev/zero", "/dev/full", "/dev/zero"}; });
        qputenv(ExtraPortsVariable, "/dev/null");
        // Only /dev/zero gets details, so only its lines carry a tab and a summary; the other
        // ports appear as bare names.
        SetSerialPortDetailsSource([](const QString& name) {
            SerialPortDetails port;
            if (name == "/dev/zero") {
                port.manufacturer = "FTDI";
                port.serialNumber = "A10K3";
            }
            return port;
        });

        const QList<SerialPortDetails> ports = DescribeSerialPorts();
        QCOMPARE(ports.size(), 4);
        QCOMPARE(ports[3].name, QString("/dev/zero"));
        const QString zero = "/dev/zero\tFTDI, numer seryjny A10K3";
        // Called with no list, DescribePortsForText describes the full list with its repeat; given
        // the distinct list, it writes /dev/zero once.
        QCOMPARE(DescribePortsForText(), (QStringList{"/dev/full", "/dev/null", zero, zero}));
        QCOMPARE(DescribePortsForText(ListDistinctSerialPorts()), (QStringList{"/dev/full", "/dev/null", zero}));
    }
};

QTEST_MAIN(TestPortTools)
#include "tst_port_tools.moc"
