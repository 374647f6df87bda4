/*
 * Checks WindowsSerialErrorAdvice, which picks one of three hints by the Win32 number in the error
 * text: 2 and 1167 give the missing-port hint, 5 and 32 the busy hint, and 87 and 31 the driver
 * hint. Any other number, or none, gives an empty string.
 */
#include "LinkAdviceWindows.h"

#include <QtTest>

// The advice the program gives on Windows, by the Win32 error number of the
// serial error's text (the texts are plain, so they are checked on every
// platform).
class TestLinkAdviceWindows : public QObject {
    Q_OBJECT
private slots:
    void advicePerErrorNumber_data()
    {
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("advice");
        const QString missing = "Nie ma portu COM7. Sprawdź, czy adapter jest podłączony, a w Menedżerze urządzeń "
                                "(„Porty (COM i LPT)”), jaki numer portu COM dostał; lista portów pokazuje porty "
                                "dostępne teraz.";
        const QString busy = "Port COM7 jest zajęty przez inny program (na przykład terminal albo drugie okno "
                             "programu Varnel). Zamknij ten program i spróbuj ponownie.";
        const QString driver = "Sterownik adaptera portu COM7 nie przyjął ustawień portu albo nie działa. Odłącz "
                               "adapter i podłącz go ponownie; jeśli to nie pomoże, zainstaluj ponownie jego "
                               "sterownik (Menedżer urządzeń).";
        QTest::newRow("no such port") << "Unable to open com port (win error code: 2)" << missing;
        QTest::newRow("adapter unplugged") << "WriteFile function failed (win error code: 1167)" << missing;
        QTest::newRow("held by another program") << "Unable to open com port (win error code: 5)" << busy;
        QTest::newRow("sharing violation (Wine)") << "Unable to open com port (win error code: 32)" << busy;
        QTest::newRow("settings refused") << "SetCommState function failed (win error code: 87)" << driver;
        QTest::newRow("driver fails") << "SetupComm function failed (win error code: 31)" << driver;
        // 1460 belongs to none of the three groups, so no advice is given.
        QTest::newRow("write time-out") << "WriteFile function failed (win error code: 1460)"
                                        << "";
        QTest::newRow("no number") << "Unable to open com port"
                                   << "";
    }
    void advicePerErrorNumber()
    {
        QFETCH(QString, error);
        QFETCH(QString, advice);
        QCOMPARE(WindowsSerialErrorAdvice(error, "COM7"), advice);
    }
};

// No application object is created, because only strings are compared.
QTEST_APPLESS_MAIN(TestLinkAdviceWindows)
#include "tst_link_advice_windows.moc"
