// The program's icon, drawn only when a size is asked for, gives what an icon
// of the emblem drawn at every size gives: the same sizes, and the same
// picture for every size and state asked for.
#include "Emblem.h"

#include <QApplication>
#include <QtTest>

// Compares ProgramIcon, in both drawing modes, with a QIcon holding one ProgramEmblem pixmap per
// side; that reference is filled once in initTestCase before any other slot runs.
class TestProgramIcon : public QObject {
    Q_OBJECT

    QIcon drawnAtEverySize;

private slots:
    void initTestCase()
    {
        // The reference gets one pixmap per side, so its availableSizes are the sizes of these
        // seven pixmaps, and sameSizes expects ProgramIcon to report the same list.
        for (int side : {16, 24, 32, 48, 64, 128, 256})
            drawnAtEverySize.addPixmap(ProgramEmblem(side));
    }

    void sameSizes()
    {
        QCOMPARE(ProgramIcon().availableSizes(), drawnAtEverySize.availableSizes());
        QCOMPARE(ProgramIcon(IconDrawing::Ahead).availableSizes(), drawnAtEverySize.availableSizes());
    }

    void samePictures_data()
    {
        QTest::addColumn<bool>("ahead");
        QTest::addColumn<QSize>("asked");
        QTest::addColumn<QIcon::Mode>("mode");
        // Every row is added once per drawing mode, so both modes face the same sizes and states;
        // the mode in the row name keeps the names unique.
        for (const bool drawing : {false, true}) {
            const auto row = [drawing](const char* size) -> QTestData& {
                return QTest::addRow("%s, drawn %s", size, drawing ? "ahead" : "when asked");
            };
            row("16") << drawing << QSize(16, 16) << QIcon::Normal;
            // A size of 20 lies between the 16 and 24 pixmaps, and 300 lies above 256, so the icon
            // must choose or scale a pixmap exactly as the reference does.
            row("20, between two sizes") << drawing << QSize(20, 20) << QIcon::Normal;
            row("48") << drawing << QSize(48, 48) << QIcon::Normal;
            row("256") << drawing << QSize(256, 256) << QIcon::Normal;
            row("300, above every size") << drawing << QSize(300, 300) << QIcon::Normal;
            row("40 x 24, not square") << drawing << QSize(40, 24) << QIcon::Normal;
            row("32, disabled") << drawing << QSize(32, 32) << QIcon::Disabled;
            row("22, selected") << drawing << QSize(22, 22) << QIcon::Selected;
        }
    }
    void samePictures()
    {
        QFETCH(bool, ahead);
        QFETCH(QSize, asked);
        QFETCH(QIcon::Mode, mode);
        const QIcon icon = ProgramIcon(ahead ? IconDrawing::Ahead : IconDrawing::WhenAsked);
        // The sizes are compared first, so a wrong choice of pixmap fails apart from a difference
        // in pixels.
        QCOMPARE(icon.actualSize(asked, mode), drawnAtEverySize.actualSize(asked, mode));
        const QImage picture = icon.pixmap(asked, mode).toImage();
        const QImage expected = drawnAtEverySize.pixmap(asked, mode).toImage();
        QCOMPARE(picture.size(), expected.size());
        // Both images are converted to ARGB32, so a difference in pixel format alone does not fail
        // the check.
        QVERIFY(picture.convertToFormat(QImage::Format_ARGB32) == expected.convertToFormat(QImage::Format_ARGB32));
    }
};

QTEST_MAIN(TestProgramIcon)
#include "tst_program_icon.moc"
