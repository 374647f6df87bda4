#include "PortTools.h"

#include <QtTest>

class TestPortTools : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        qunsetenv(ExtraPortsVariable);
    }
    void cleanup()
    {
        SetSerialPortSource({});
        qunsetenv(ExtraPortsVariable);
    }

    void sortsTextuallyAndCaseInsensitively_data()
    {
        QTest::addColumn<QStringList>("system");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("textual, not numeric") << QStringList{"COM2", "COM10", "COM1"}
                                              << QStringList{"COM1", "COM10", "COM2"};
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

        QStringList target{"left over"};
        ListSerialPorts(target);
        QCOMPARE(target, expected);
    }

    void addsExtraPortsFromEnvironment()
    {
        SetSerialPortSource([] { return QStringList{"/dev/ttyS0"}; });
        qputenv(ExtraPortsVariable, "/dev/pts/7::/dev/pts/12");

        QStringList target;
        ListSerialPorts(target);
        QCOMPARE(target, (QStringList{"/dev/pts/12", "/dev/pts/7", "/dev/ttyS0"}));
    }

    void systemEnumerationNeverFails()
    {
        QStringList target{"left over"};
        ListSerialPorts(target);
        QVERIFY(!target.contains("left over"));
    }
};

QTEST_MAIN(TestPortTools)
#include "tst_port_tools.moc"
