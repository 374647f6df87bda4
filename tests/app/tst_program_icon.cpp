// The program's icon, drawn only when a size is asked for, gives what an icon
// of the emblem drawn at every size gives: the same sizes, and the same
// picture for every size and state asked for.
#include "Emblem.h"

#include <QApplication>
#include <QtTest>

class TestProgramIcon : public QObject {
    Q_OBJECT

    QIcon drawnAtEverySize;

private slots:
    void initTestCase()
    {
        for (int side : {16, 24, 32, 48, 64, 128, 256})
            drawnAtEverySize.addPixmap(ProgramEmblem(side));
    }

    void sameSizes() { QCOMPARE(ProgramIcon().availableSizes(), drawnAtEverySize.availableSizes()); }

    void samePictures_data()
    {
        QTest::addColumn<QSize>("asked");
        QTest::addColumn<QIcon::Mode>("mode");
        QTest::newRow("16") << QSize(16, 16) << QIcon::Normal;
        QTest::newRow("20, between two sizes") << QSize(20, 20) << QIcon::Normal;
        QTest::newRow("48") << QSize(48, 48) << QIcon::Normal;
        QTest::newRow("256") << QSize(256, 256) << QIcon::Normal;
        QTest::newRow("300, above every size") << QSize(300, 300) << QIcon::Normal;
        QTest::newRow("40 x 24, not square") << QSize(40, 24) << QIcon::Normal;
        QTest::newRow("32, disabled") << QSize(32, 32) << QIcon::Disabled;
        QTest::newRow("22, selected") << QSize(22, 22) << QIcon::Selected;
    }
    void samePictures()
    {
        QFETCH(QSize, asked);
        QFETCH(QIcon::Mode, mode);
        const QIcon icon = ProgramIcon();
        QCOMPARE(icon.actualSize(asked, mode), drawnAtEverySize.actualSize(asked, mode));
        const QImage picture = icon.pixmap(asked, mode).toImage();
        const QImage expected = drawnAtEverySize.pixmap(asked, mode).toImage();
        QCOMPARE(picture.size(), expected.size());
        QVERIFY(picture.convertToFormat(QImage::Format_ARGB32) == expected.convertToFormat(QImage::Format_ARGB32));
    }
};

QTEST_MAIN(TestProgramIcon)
#include "tst_program_icon.moc"
