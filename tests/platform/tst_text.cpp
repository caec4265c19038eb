#include "platform/text.h"

#include <QTest>

class TestText : public QObject
{
    Q_OBJECT

private slots:
    void equals_data();
    void equals();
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
}

void TestText::equals()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, equal);
    QCOMPARE(textEquals(a, b), equal);
    QCOMPARE(textEquals(b, a), equal);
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
