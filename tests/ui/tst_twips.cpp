// Twips to pixels: 15 to one, rounded to the nearest.

#include "ui/twips.h"

#include <QTest>

// Checks the conversion of single lengths from a table, then that rectangles and sizes convert
// each of their numbers in the same way.
class TestTwips : public QObject
{
    Q_OBJECT
private slots:
    void toPixels_data();
    void toPixels();
    void rect();
};

void TestTwips::toPixels_data()
{
    QTest::addColumn<int>("twips");
    QTest::addColumn<int>("pixels");
    QTest::newRow("nothing") << 0 << 0;
    QTest::newRow("under half a pixel") << 7 << 0;
    QTest::newRow("over half a pixel") << 8 << 1;
    QTest::newRow("one pixel") << 15 << 1;
    QTest::newRow("one and a bit") << 22 << 1;
    QTest::newRow("one and over a half") << 23 << 2;
    QTest::newRow("help page height, rounded up") << 4030 << 269;
    QTest::newRow("outer width") << 7545 << 503;
    QTest::newRow("outer height") << 4995 << 333;
    // Adding 7 and dividing by 15 would give 0 here, as integer division cuts toward zero; -8 / 15
    // is about -0.53, nearest to -1.
    QTest::newRow("negative, rounded away from zero") << -8 << -1;
    QTest::newRow("negative, rounded toward zero") << -7 << 0;
}

void TestTwips::toPixels()
{
    QFETCH(int, twips);
    QFETCH(int, pixels);
    QCOMPARE(twipsToPixels(twips), pixels);
}

void TestTwips::rect()
{
    // 4030 / 15 is about 268.67, hence 269; the other three divide evenly.
    QCOMPARE(twipsRect(4920, 120, 2415, 4030), QRect(328, 8, 161, 269));
    QCOMPARE(twipsSize(7545, 4995), QSize(503, 333));
}

QTEST_GUILESS_MAIN(TestTwips)
#include "tst_twips.moc"
