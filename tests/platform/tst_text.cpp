#include "platform/text.h"

#include <QRandomGenerator>
#include <QTest>

class TestText : public QObject
{
    Q_OBJECT

private slots:
    void equals_data();
    void equals();
    void equalsAsQtComparesWithoutCase();
    void indexOf_data();
    void indexOf();
    void endsWith_data();
    void endsWith();
};

void TestText::equals_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("equal");
    QTest::newRow("same") << "a.txt" << "a.txt" << true;
    QTest::newRow("case") << "QuillmarkLog.txt" << "quillmarklog.TXT" << true;
    QTest::newRow("accented case") << "Élan" << "élan" << true;
    QTest::newRow("Greek case") << "ΣΟΦΊΑ" << "σοφία" << true;
    QTest::newRow("Chinese") << "文件" << "文件" << true;
    QTest::newRow("full-width differs from ASCII") << "ａ" << "a" << false;
    QTest::newRow("prefix only") << "abc" << "ab" << false;
    QTest::newRow("empty and empty") << "" << "" << true;
    // Equal units are passed over four at a time: case and other differences after them, in
    // a whole four and in the units past the last.
    QTest::newRow("the same eight units") << "abcdefgh" << "abcdefgh" << true;
    QTest::newRow("case in the second four") << "abcdEFGH" << "abcdefgh" << true;
    QTest::newRow("case in the last unit after eight") << "abcdefghI" << "abcdefghi" << true;
    QTest::newRow("differs in the last unit after eight") << "abcdefgh1" << "abcdefgh2"
                                                          << false;
    QTest::newRow("differs in the second four") << "abcdefgh" << "abcdefgx" << false;
    QTest::newRow("Kelvin sign after four equal units") << "abcd\u212A" << "ABCDk" << true;
    QTest::newRow("empty and text") << "" << "a" << false;
    QTest::newRow("ASCII, then accented case") << "IMG_Élan.JPG" << "img_élan.jpg" << true;
    QTest::newRow("ASCII, then the Kelvin sign against k") << "ok\u212A.txt" << "OKk.TXT" << true;
    QTest::newRow("ASCII differs before Chinese") << "ab文件" << "ac文件" << false;
    QTest::newRow("Chinese first, ASCII case after") << "文件A.txt" << "文件a.TXT" << true;
    QTest::newRow("ASCII against full-width after a lead") << "xa" << "xａ" << false;
    // A character beyond 16 bits is a pair of units; a pair across the end of a whole four.
    QTest::newRow("Deseret case, its pair across a four")
        << u"abc\U00010400.txt"_qs << u"abc\U00010428.txt"_qs << true;
    QTest::newRow("Deseret case, its pair within a four")
        << u"ab\U00010400.txt"_qs << u"ab\U00010428.txt"_qs << true;
    QTest::newRow("Deseret letters that differ, across a four")
        << u"abc\U00010400.txt"_qs << u"abc\U00010429.txt"_qs << false;
}

void TestText::equals()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, equal);
    QCOMPARE(textEquals(a, b), equal);
    QCOMPARE(textEquals(b, a), equal);
}

// Against Qt's own comparison without regard to case, over random texts of ASCII, Latin, Greek
// and cased letters beyond 16 bits (Deseret, Osage, Adlam), each unit anywhere in the step of
// four units: the second text is the first with the case of some characters turned, and now and
// then one character replaced.
void TestText::equalsAsQtComparesWithoutCase()
{
    const char32_t letters[] = {U'a', U'B', U'z', U'1', U'.', U'é', U'Σ', U'σ', U'\u212A',
                                U'\U00010400', U'\U00010428', U'\U0001044F', U'\U000104B0',
                                U'\U000104D8', U'\U0001E900', U'\U0001E922', U'文'};
    QRandomGenerator random(20261225);
    qsizetype equalPairs = 0;
    for (int pair = 0; pair < 40000; ++pair) {
        QString a, b;
        const int length = int(random.bounded(1, 12));
        for (int k = 0; k < length; ++k) {
            const QString c = QString::fromUcs4(&letters[random.bounded(int(std::size(letters)))], 1);
            a += c;
            if (random.bounded(40) == 0)
                b += QString::fromUcs4(&letters[random.bounded(int(std::size(letters)))], 1);
            else
                b += random.bounded(2) ? c.toUpper() : c.toLower();
        }
        if (a.size() != b.size())
            continue; // a replacement of another width: both compare unequal by their sizes
        const bool expected = a.compare(b, Qt::CaseInsensitive) == 0;
        equalPairs += expected;
        QVERIFY2(textEquals(a, b) == expected, qPrintable(a + QStringLiteral(" / ") + b));
    }
    QVERIFY(equalPairs > 10000); // most pairs differ in case alone
}

void TestText::indexOf_data()
{
    QTest::addColumn<QString>("haystack");
    QTest::addColumn<QString>("needle");
    QTest::addColumn<qsizetype>("from");
    QTest::addColumn<qsizetype>("position");
    QTest::newRow("case") << "autoCAD" << "cad" << qsizetype(0) << qsizetype(4);
    QTest::newRow("from skips") << "abab" << "AB" << qsizetype(1) << qsizetype(2);
    QTest::newRow("none") << "abc" << "d" << qsizetype(0) << qsizetype(-1);
    QTest::newRow("Chinese") << "我的照片" << "照片" << qsizetype(0) << qsizetype(2);
    QTest::newRow("past the end") << "abc" << "c" << qsizetype(3) << qsizetype(-1);
    QTest::newRow("at the very end") << "abCAD" << "cad" << qsizetype(0) << qsizetype(2);
    QTest::newRow("after a false start") << "aaab" << "AAB" << qsizetype(0) << qsizetype(1);
    QTest::newRow("needle longer") << "ab" << "abc" << qsizetype(0) << qsizetype(-1);
    QTest::newRow("digits and marks") << "x_01.b" << "_01." << qsizetype(0) << qsizetype(1);
    QTest::newRow("Kelvin sign folds to k") << "\u212Aelvin" << "KEL" << qsizetype(0)
                                            << qsizetype(0);
    QTest::newRow("long s folds to s") << "mi\u017Fs" << "ss" << qsizetype(0) << qsizetype(2);
    QTest::newRow("Kelvin sign after the first four units") << "abcde\u212Aelvin" << "KEL"
                                                            << qsizetype(0) << qsizetype(5);
    // ASCII windows are matched directly up to the first other unit: a match on either side
    // of one, and a folding character in a window's later units.
    QTest::newRow("a match before Chinese") << "cad文件" << "CAD" << qsizetype(0) << qsizetype(0);
    QTest::newRow("a match after Chinese") << "文件cad" << "CAD" << qsizetype(0) << qsizetype(2);
    QTest::newRow("from past Chinese") << "文cadcad" << "cad" << qsizetype(2) << qsizetype(4);
    QTest::newRow("Kelvin sign second in a window") << "xxo\u212A" << "OK" << qsizetype(0)
                                                    << qsizetype(2);
    QTest::newRow("Kelvin sign in the last unit") << "abc\u212A" << "ck" << qsizetype(0)
                                                  << qsizetype(2);
    QTest::newRow("Chinese and no match") << "ab文cd" << "bc" << qsizetype(0) << qsizetype(-1);
}

void TestText::indexOf()
{
    QFETCH(QString, haystack);
    QFETCH(QString, needle);
    QFETCH(qsizetype, from);
    QFETCH(qsizetype, position);
    QCOMPARE(textIndexOf(haystack, needle, from), position);
}

void TestText::endsWith_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("ending");
    QTest::addColumn<bool>("ends");
    QTest::newRow("case") << "list.TXT" << ".txt" << true;
    QTest::newRow("longer ending") << "txt" << ".txt" << false;
    QTest::newRow("other") << "list.doc" << ".txt" << false;
}

void TestText::endsWith()
{
    QFETCH(QString, text);
    QFETCH(QString, ending);
    QFETCH(bool, ends);
    QCOMPARE(textEndsWith(text, ending), ends);
}

QTEST_GUILESS_MAIN(TestText)
#include "tst_text.moc"
