/*
 * Checks the small text functions applied to file names: repeating a text, finding characters a
 * name must not hold under a given code page, finding and replacing line ends, and splitting a
 * name at its last dot. Each test builds its own input, so they do not depend on one another or on
 * an order. The tables aim at limits: lengths and indexes around 16 bits, characters just inside
 * and outside the forbidden ranges, and line ends at different places in a group of units.
 */
#include "engine/namehelpers.h"

#include <QTest>

class TestNameHelpers : public QObject
{
    Q_OBJECT

private slots:
    void repeatString_data();
    void repeatString();
    void repeatStringPastSixteenBits();
    void illegalChars_data();
    void illegalChars();
    void illegalCharsInLongText();
    void lineEnds_data();
    void lineEnds();
    void extension_data();
    void extension();
};

void TestNameHelpers::repeatString_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("count");
    QTest::addColumn<QString>("result");
    QTest::newRow("zeros") << "0" << qsizetype(3) << "000";
    QTest::newRow("two characters") << "ab" << qsizetype(2) << "abab";
    QTest::newRow("once") << "填" << qsizetype(1) << "填";
    // A count below 1 is no error: 0 and -1 both give the empty text.
    QTest::newRow("count 0") << "0" << qsizetype(0) << "";
    QTest::newRow("count -1") << "0" << qsizetype(-1) << "";
    QTest::newRow("empty text") << "" << qsizetype(5) << "";
    // Two units times the greatest qsizetype is more than a length can hold, so the multiplication
    // must not be allowed to wrap. The expected answer is the empty text.
    QTest::newRow("no length possible") << "ab" << std::numeric_limits<qsizetype>::max() << "";
}

void TestNameHelpers::repeatString()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, count);
    QFETCH(QString, result);
    QCOMPARE(RepeatString(text, count), result);
}

void TestNameHelpers::repeatStringPastSixteenBits()
{
    // 32767 is the greatest signed 16-bit number, and 70000 lies past 65535, the greatest unsigned
    // one. A length kept in 16 bits would turn 70000 into 4464.
    for (const qsizetype count : {qsizetype(32766), qsizetype(32767), qsizetype(32768),
                                  qsizetype(70000)}) {
        const QString result = RepeatString(QStringLiteral("零"), count);
        QCOMPARE(result.size(), count);
        QVERIFY(result.startsWith(u'零'));
        // The size already equals count, so finding the character count times leaves no room for
        // any other unit.
        QCOMPARE(result.count(u'零'), count);
    }
}

void TestNameHelpers::illegalChars_data()
{
    QTest::addColumn<QByteArray>("codePage");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("illegal");
    // The rows in this loop expect the same answer under both pages; the page is part of the row
    // name to keep the names distinct.
    for (const QByteArray &page : {QByteArray("GBK"), QByteArray("UTF-8")}) {
        const char *p = page.constData();
        // Each forbidden character stands alone, so that none is found merely because of another
        // beside it.
        for (const char *c : {"\"", "*", "/", ":", "<", ">", "?", "\\", "|"})
            QTest::addRow("%s: only %s", p, c) << page << QString::fromLatin1(c) << true;
        QTest::addRow("%s: a/b", p) << page << "a/b" << true;
        QTest::addRow("%s: x| (last character)", p) << page << "x|" << true;
        QTest::addRow("%s: empty", p) << page << "" << false;
        QTest::addRow("%s: abc", p) << page << "abc" << false;
        QTest::addRow("%s: Chinese", p) << page << "照片文件" << false;
        // The full-width question mark must not be mistaken for the "?" that stands for a
        // character the page cannot hold.
        QTest::addRow("%s: full-width ？ and ：", p) << page << "？：" << false;
        QTest::addRow("%s: full-width ＊＜＞｜＂＼／", p) << page << "＊＜＞｜＂＼／" << false;
        QTest::addRow("%s: spaces and dots", p) << page << " . .. " << false;
        QTest::addRow("%s: tab", p) << page << "a\tb" << true;
        QTest::addRow("%s: line feed at the end", p) << page << "ab\n" << true;
        // Together with the rows for 127 and for 32 and 126, this fixes the edges of the control
        // characters: 31 and 127 are refused, 32 and 126 pass.
        QTest::addRow("%s: unit separator 31", p) << page << "\x1f" << true;
        // Put together from a QChar, because a literal read as a C string would end at the NUL and
        // test the empty text instead.
        QTest::addRow("%s: NUL", p) << page << QString(QChar(0)) + QLatin1Char('x') << true;
        QTest::addRow("%s: DEL 127", p) << page << "x\x7f" << true;
        QTest::addRow("%s: space and tilde, 32 and 126", p) << page << " ~" << false;
        // UTF-8 can encode this character, yet it is refused under that page too: a surrogate unit
        // counts as illegal whether it is paired, as here, or alone, as in the next two rows.
        QTest::addRow("%s: emoji (two halves)", p) << page << "好😀" << true;
        QTest::addRow("%s: lone high surrogate", p) << page << "a" + QString(QChar(0xD83D)) << true;
        QTest::addRow("%s: lone low surrogate", p) << page << QString(QChar(0xDE00)) + "b" << true;
    }
    // What GBK cannot hold converts to "?"; UTF-8 holds every character.
    QTest::newRow("GBK: Hangul") << QByteArray("GBK") << "사진" << true;
    QTest::newRow("UTF-8: Hangul") << QByteArray("UTF-8") << "사진" << false;
    QTest::newRow("GBK: ß") << QByteArray("GBK") << "Straße" << true;
    QTest::newRow("UTF-8: ß") << QByteArray("UTF-8") << "Straße" << false;
    // This character is outside ASCII but passes, so what counts is whether the page holds it, not
    // whether it is ASCII.
    QTest::newRow("GBK: é, which it holds") << QByteArray("GBK") << "café" << false;
}

void TestNameHelpers::illegalChars()
{
    QFETCH(QByteArray, codePage);
    QFETCH(QString, text);
    QFETCH(bool, illegal);
    const CodePage page(codePage);
    // A page that cannot be set up fails here under its own name, not later as a puzzling wrong
    // answer.
    QVERIFY2(page.isValid(), codePage.constData());
    QCOMPARE(HasIllegalChars(text, page), illegal);
}

void TestNameHelpers::illegalCharsInLongText()
{
    const CodePage gbk("GBK");
    QString text(40000, QChar(u'文'));
    QCOMPARE(HasIllegalChars(text, gbk), false);
    text[39999] = u'*';
    QCOMPARE(HasIllegalChars(text, gbk), true);
    text[39999] = u'文';
    // The star at the end has been taken out again, so the only forbidden character sits at 32767,
    // the last index a signed 16-bit number reaches.
    text[32767] = u'?';
    QCOMPARE(HasIllegalChars(text, gbk), true);
}

void TestNameHelpers::lineEnds_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("holds");
    QTest::addColumn<QString>("oneLine");
    QTest::newRow("none") << "照片 1.jpg" << false << "照片 1.jpg";
    QTest::newRow("a line feed") << "a\nb.txt" << true << "a?b.txt";
    QTest::newRow("a carriage return at the end") << "a.txt\r" << true << "a.txt?";
    // Each unit is replaced on its own, so CR LF becomes two question marks and the text keeps its
    // length.
    QTest::newRow("CR LF") << "\r\n" << true << "??";
    QTest::newRow("a tab is no line end") << "a\tb" << false << "a\tb";
    QTest::newRow("empty") << "" << false << "";
    // Names are looked at in groups of units: line ends in every place of a group and after,
    // in the group that ends at the text's end, and in texts shorter than one group.
    QTest::newRow("a line feed in three units") << "a\nb" << true << "a?b";
    QTest::newRow("a line feed in the middle of five") << "ab\ncd" << true << "ab?cd";
    QTest::newRow("a carriage return last of seven") << "abcdef\r" << true << "abcdef?";
    QTest::newRow("seven units without a line end") << "abc.txt" << false << "abc.txt";
    // The line feed is at index 17 of 24 units, in the third group of eight.
    QTest::newRow("a line feed in the last group, past the second eight")
        << "abcdefghijklmnopq\nst.txt" << true << "abcdefghijklmnopq?st.txt";
    // Twelve units with the line feed at index 10: a group of eight counted back from the end
    // covers 4 to 11 and shares 4 to 7 with the first group.
    QTest::newRow("a line feed where the last group overlaps") << "abcdefghij\nl" << true
                                                              << "abcdefghij?l";
    QTest::newRow("a long name without a line end") << "IMG_20240101_120000_0001.JPG" << false
                                                    << "IMG_20240101_120000_0001.JPG";
    QTest::newRow("a line feed in the second four") << "abcde\nfgh.txt" << true << "abcde?fgh.txt";
    QTest::newRow("a carriage return first of the third four") << "abcdefgh\rjk.txt" << true
                                                               << "abcdefgh?jk.txt";
    QTest::newRow("a line feed after the last whole four") << "abcdefgh\n" << true
                                                           << "abcdefgh?";
    // The literal is in two pieces because \x takes every hex digit that follows: in one piece,
    // the c and d of "cd.txt" would become part of the tab's number.
    QTest::newRow("controls around CR and LF are no line ends")
        << "ab\x0b\x0c\x0e\x09" "cd.txt" << false << "ab\x0b\x0c\x0e\x09" "cd.txt";
    // U+0D0A is one unit made of the bytes 0D and 0A. A search that looked at bytes instead of
    // whole 16-bit units would find line ends here.
    QTest::newRow("characters whose bytes are CR and LF") << "\u0D0A\u0A0D\u0D0D\u0A0Aabcd"
                                                          << false
                                                          << "\u0D0A\u0A0D\u0D0D\u0A0Aabcd";
}

void TestNameHelpers::lineEnds()
{
    QFETCH(QString, text);
    QFETCH(bool, holds);
    QFETCH(QString, oneLine);
    QCOMPARE(holdsLineEnd(text), holds);
    QCOMPARE(asOneLine(text), oneLine);
    // A text without a line end is handed back as it is, not copied.
    if (!holds)
        QCOMPARE(asOneLine(text).constData(), text.constData());
}

void TestNameHelpers::extension_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("base");
    QTest::newRow("case kept") << "photo.JPG" << ".JPG" << "photo";
    QTest::newRow("several dots") << "a.b.c" << ".c" << "a.b";
    QTest::newRow("no dot") << "README" << "" << "README";
    // The dot belongs to the extension, even when nothing follows it.
    QTest::newRow("trailing dot") << "abc." << "." << "abc";
    // A leading dot is treated like any other, so the whole name is the extension and the base is
    // empty.
    QTest::newRow("dot first") << ".htaccess" << ".htaccess" << "";
    QTest::newRow("empty") << "" << "" << "";
    QTest::newRow("Chinese") << "文件.txt" << ".txt" << "文件";
    QTest::newRow("Chinese extension") << "清单.文本" << ".文本" << "清单";
}

void TestNameHelpers::extension()
{
    QFETCH(QString, name);
    QFETCH(QString, extension);
    QFETCH(QString, base);
    QCOMPARE(GetExtension(name).toString(), extension);
    QCOMPARE(baseNameOf(name).toString(), base);
    // Base and extension must join up to the name again: no character is lost or held by both.
    QCOMPARE(baseNameOf(name).toString() + GetExtension(name).toString(), name);
}

QTEST_GUILESS_MAIN(TestNameHelpers)
#include "tst_namehelpers.moc"
