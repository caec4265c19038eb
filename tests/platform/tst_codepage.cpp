#include "platform/codepage.h"
#include "platform/utf8_text.h"

#include <QRandomGenerator>
#include <QTest>

#include <iterator>
#include <vector>

class TestCodePage : public QObject
{
    Q_OBJECT

private slots:
    void encodes_data();
    void encodes();
    void piecesEncodeAsOneText_data();
    void piecesEncodeAsOneText();
    void encodesWithoutDefaultCharacter_data();
    void encodesWithoutDefaultCharacter();
    void decodeRoundTrip_data();
    void decodeRoundTrip();
    void charCodes_data();
    void charCodes();
    void asciiRunEndsAtFirstOtherUnit_data();
    void asciiRunEndsAtFirstOtherUnit();
    void asciiWriterFollowsPlainRule();
    void unknownCodePageIsInvalid();
    void systemCodePageIsUsable();
};

void TestCodePage::encodes_data()
{
    QTest::addColumn<QByteArray>("codePage");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("GBK ASCII") << QByteArray("GBK") << "a.JPG" << QByteArray("a.JPG");
    QTest::newRow("GBK Chinese and full-width") << QByteArray("GBK") << "全角？：改名为！"
        << QByteArray("\xc8\xab\xbd\xc7\xa3\xbf\xa3\xba\xb8\xc4\xc3\xfb\xce\xaa\xa3\xa1");
    QTest::newRow("GBK Hangul has no code") << QByteArray("GBK") << "a한b" << QByteArray("a?b");
    QTest::newRow("GBK emoji, one ? per half") << QByteArray("GBK") << "x😀y" << QByteArray("x??y");
    QTest::newRow("GBK lone surrogate")
        << QByteArray("GBK") << QString(QChar(0xD800)) + "z" << QByteArray("?z");
    QTest::newRow("UTF-8 Chinese") << QByteArray("UTF-8") << "文件"
                                   << QByteArray("\xe6\x96\x87\xe4\xbb\xb6");
    QTest::newRow("UTF-8 emoji whole") << QByteArray("UTF-8") << "😀"
                                       << QByteArray("\xf0\x9f\x98\x80");
    QTest::newRow("UTF-8 lone high surrogate")
        << QByteArray("UTF-8") << "a" + QString(QChar(0xD83D)) + "b" << QByteArray("a?b");
    QTest::newRow("UTF-8 lone low surrogate at end")
        << QByteArray("UTF-8") << "a" + QString(QChar(0xDE00)) << QByteArray("a?");
    QTest::newRow("GBK CR LF kept") << QByteArray("GBK") << "行\r\n"
                                    << QByteArray("\xd0\xd0\r\n");
    QTest::newRow("empty") << QByteArray("GBK") << "" << QByteArray();
    QTest::newRow("GBK log line, ASCII around Chinese")
        << QByteArray("GBK") << "a.JPG改名为nuv1.JPG！"
        << QByteArray("a.JPG\xb8\xc4\xc3\xfb\xce\xaanuv1.JPG\xa3\xa1");
    QTest::newRow("GBK Chinese first and last, unrepresentable inside")
        << QByteArray("GBK") << "改x한y！" << QByteArray("\xb8\xc4x?y\xa3\xa1");
    QTest::newRow("GBK one character again and again, one unrepresentable twice")
        << QByteArray("GBK") << "名a名한名한" << QByteArray("\xc3\xfb" "a\xc3\xfb?\xc3\xfb?");
}

// The code pages that have no default character to stand for what they cannot hold: GB18030,
// which holds every character, and the stateful ISO-2022-JP.
void TestCodePage::encodesWithoutDefaultCharacter_data()
{
    QTest::addColumn<QByteArray>("codePage");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("GB18030 emoji whole") << QByteArray("GB18030") << "x😀y"
                                         << QByteArray("x\x94\x39\xfc\x36y");
    // A stateful code page shifts back before the ASCII that follows.
    QTest::newRow("ISO-2022-JP shifts back") << QByteArray("ISO-2022-JP") << "a日b"
                                             << QByteArray("a\x1b$BF|\x1b(Bb");
    QTest::newRow("ISO-2022-JP ends shifted back") << QByteArray("ISO-2022-JP") << "日"
                                                   << QByteArray("\x1b$BF|\x1b(B");
}

void TestCodePage::encodesWithoutDefaultCharacter() { encodes(); }

void TestCodePage::encodes()
{
    QFETCH(QByteArray, codePage);
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    const CodePage page(codePage);
    QVERIFY(page.isValid());
    QCOMPARE(page.encode(text), bytes);
}

void TestCodePage::piecesEncodeAsOneText_data()
{
    QTest::addColumn<QByteArray>("codePage");
    QTest::addColumn<QStringList>("pieces");
    QTest::addColumn<QByteArray>("bytes");
    const QString high(QChar(0xD83D)), low(QChar(0xDE00));
    QTest::newRow("UTF-8 log line") << QByteArray("UTF-8")
        << QStringList{"a.JPG", "改名为", "nuv1.JPG", "！"}
        << QByteArray("a.JPG\xe6\x94\xb9\xe5\x90\x8d\xe4\xb8\xbanuv1.JPG\xef\xbc\x81");
    QTest::newRow("UTF-8 pair across a join") << QByteArray("UTF-8")
        << QStringList{"x" + high, low + "y"} << QByteArray("x\xf0\x9f\x98\x80y");
    QTest::newRow("UTF-8 lone surrogate inside, empty pieces") << QByteArray("UTF-8")
        << QStringList{"", "a" + high + "b", "", "c"} << QByteArray("a?bc");
    QTest::newRow("GBK log line, unrepresentable inside") << QByteArray("GBK")
        << QStringList{"改x한", "改名为", "y", "！"}
        << QByteArray("\xb8\xc4x?\xb8\xc4\xc3\xfb\xce\xaay\xa3\xa1");
    QTest::newRow("GBK pair across a join, one ? per half") << QByteArray("GBK")
        << QStringList{"x" + high, low + "y"} << QByteArray("x??y");
    QTest::newRow("GB18030 pair across a join") << QByteArray("GB18030")
        << QStringList{"x" + high, low + "y"} << QByteArray("x\x94\x39\xfc\x36y");
    // A stateful code page stays shifted from one piece to the next.
    QTest::newRow("ISO-2022-JP shifted across a join") << QByteArray("ISO-2022-JP")
        << QStringList{"日", "本"} << QByteArray("\x1b$BF|K\\\x1b(B");
    QTest::newRow("unknown code page") << QByteArray("NO-SUCH-CODE-PAGE")
        << QStringList{"ab", "名"} << QByteArray("???");
    QTest::newRow("GBK log line") << QByteArray("GBK")
        << QStringList{"a.JPG", "改名为", "nuv1.JPG", "，因重名未执行！"}
        << QByteArray("a.JPG\xb8\xc4\xc3\xfb\xce\xaanuv1.JPG"
                      "\xa3\xac\xd2\xf2\xd6\xd8\xc3\xfb\xce\xb4\xd6\xb4\xd0\xd0\xa3\xa1");
    QTest::newRow("UTF-8 log line, an ending longer than 16 bytes") << QByteArray("UTF-8")
        << QStringList{"b.txt", "改名为", "c.txt", "，因重名未执行！"}
        << QByteArray("b.txt\xe6\x94\xb9\xe5\x90\x8d\xe4\xb8\xba" "c.txt"
                      "\xef\xbc\x8c\xe5\x9b\xa0\xe9\x87\x8d\xe5\x90\x8d\xe6\x9c\xaa"
                      "\xe6\x89\xa7\xe8\xa1\x8c\xef\xbc\x81");
    QTest::newRow("GBK Chinese names beside the fixed words") << QByteArray("GBK")
        << QStringList{"照片.JPG", "改名为", "相片.JPG", "！"}
        << QByteArray("\xd5\xd5\xc6\xac.JPG\xb8\xc4\xc3\xfb\xce\xaa\xcf\xe0\xc6\xac.JPG\xa3\xa1");
    QTest::newRow("ISO-2022-JP log line, each word shifted back") << QByteArray("ISO-2022-JP")
        << QStringList{"a", "改名", "b", "！"}
        << QByteArray("a\x1b$B2~L>\x1b(Bb\x1b$B!*\x1b(B");
    QTest::newRow("ISO-2022-JP ASCII pieces as themselves") << QByteArray("ISO-2022-JP")
        << QStringList{"a.JPG", "", "b.JPG"} << QByteArray("a.JPGb.JPG");
    // Without a converter every unit is a "?", ASCII too.
    QTest::newRow("unknown code page, log line") << QByteArray("NO-SUCH-CODE-PAGE")
        << QStringList{"a.JPG", "改名为", "b.JPG", "！"} << QByteArray(14, '?');
    QTest::newRow("UTF-8 fixed word ending in half a pair") << QByteArray("UTF-8")
        << QStringList{"x", "名" + high, low + "y"} << QByteArray("x\xe5\x90\x8d\xf0\x9f\x98\x80y");
}

void TestCodePage::piecesEncodeAsOneText()
{
    QFETCH(QByteArray, codePage);
    QFETCH(QStringList, pieces);
    QFETCH(QByteArray, bytes);
    const CodePage page(codePage);
    const std::vector<TextPiece> views(pieces.begin(), pieces.end());
    QByteArray out("kept:");
    page.appendEncoded(out, views);
    QCOMPARE(out, "kept:" + bytes);
    QCOMPARE(page.encode(pieces.join(QString())), bytes);

    // The same pieces as fixed texts with their bytes made once, each line ended by bytes
    // that join as they are; fixed texts made for another page bring none of their bytes.
    const CodePage other(codePage == "UTF-8" ? "GBK" : "UTF-8");
    for (const CodePage *madeFor : {&page, &other}) {
        std::vector<FixedText> fixed(pieces.begin(), pieces.end());
        std::vector<FixedText> withBytes;
        for (const QString &piece : pieces)
            withBytes.emplace_back(piece, *madeFor);
        for (const std::vector<FixedText> *texts : {&fixed, &withBytes}) {
            const std::vector<TextPiece> fixedViews(texts->begin(), texts->end());
            for (int line = 0; line < 2; ++line) {
                QByteArray lines("kept:");
                page.appendEncoded(lines, fixedViews, "\r\n");
                QCOMPARE(lines, "kept:" + bytes + "\r\n");
            }
        }
    }
}

void TestCodePage::decodeRoundTrip_data()
{
    QTest::addColumn<QByteArray>("codePage");
    QTest::addColumn<QString>("text");
    QTest::newRow("GBK Chinese") << QByteArray("GBK") << "文件改名，因重名未执行！";
    QTest::newRow("GBK mixed") << QByteArray("GBK") << "a.JPG改名为nuv1.JPG！\r\n";
    QTest::newRow("UTF-8 emoji") << QByteArray("UTF-8") << "照片😀.jpg";
    // Long enough that the converter's first output guess is too small.
    QTest::newRow("GBK long") << QByteArray("GBK") << QString(40000, QChar(u'名'));
    // Characters whose later byte is an ASCII one ("丂" is 81 40), beside ASCII.
    QTest::newRow("GBK later bytes in ASCII's range")
        << QByteArray("GBK") << u"丂a丂ab丂@@x丂"_qs;
    // Four-byte characters hold ASCII digits as their second and fourth bytes.
    QTest::newRow("GB18030 four bytes beside digits")
        << QByteArray("GB18030") << u"é1😀23é45€6"_qs;
    QTest::newRow("Shift_JIS later bytes in ASCII's range")
        << QByteArray("SHIFT_JIS") << u"ソa表b能"_qs;
}

void TestCodePage::decodeRoundTrip()
{
    QFETCH(QByteArray, codePage);
    QFETCH(QString, text);
    const CodePage page(codePage);
    QVERIFY(page.isValid());
    bool whole = false;
    QCOMPARE(page.decode(page.encode(text), &whole), text);
    QVERIFY(whole);
    // Bytes that start no character become U+FFFD and are told of, the rest read as before.
    QCOMPARE(page.decode(page.encode(text) + "\xff" + page.encode(text), &whole),
             text + QChar::ReplacementCharacter + text);
    QVERIFY(!whole);
    // The same answer without the text, the first time and once the words are known.
    for (int time = 0; time < 2; ++time) {
        QVERIFY(page.decodesWhole(page.encode(text)));
        QVERIFY(!page.decodesWhole(page.encode(text) + "\xff" + page.encode(text)));
    }
}

void TestCodePage::charCodes_data()
{
    QTest::addColumn<QByteArray>("codePage");
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("code");
    QTest::newRow("GBK a") << QByteArray("GBK") << int(u'a') << 97;
    QTest::newRow("GBK ?") << QByteArray("GBK") << int(u'?') << 63;
    QTest::newRow("GBK backslash") << QByteArray("GBK") << int(u'\\') << 92;
    QTest::newRow("GBK full-width ？") << QByteArray("GBK") << int(u'？') << int(int16_t(0xA3BF));
    QTest::newRow("GBK 文") << QByteArray("GBK") << int(u'文') << int(int16_t(0xCEC4));
    QTest::newRow("GBK Hangul") << QByteArray("GBK") << int(u'한') << 63;
    QTest::newRow("GBK high surrogate") << QByteArray("GBK") << 0xD83D << 63;
    QTest::newRow("UTF-8 文") << QByteArray("UTF-8") << int(u'文') << int(int16_t(0xE696));
    QTest::newRow("UTF-8 é") << QByteArray("UTF-8") << int(u'é') << int(int16_t(0xC3A9));
    QTest::newRow("UTF-8 low surrogate") << QByteArray("UTF-8") << 0xDE00 << 63;
    QTest::newRow("UTF-8 control") << QByteArray("UTF-8") << 1 << 1;
}

void TestCodePage::charCodes()
{
    QFETCH(QByteArray, codePage);
    QFETCH(int, unit);
    QFETCH(int, code);
    const CodePage page(codePage);
    QCOMPARE(page.charCode(char16_t(unit)), code);
}

// The ASCII writers go sixteen, eight and four units at a time: an other unit in every place
// of each group, of the last units and of a name too short for a group, for each kind of unit
// that is not ASCII (its low byte's top bit set, its high byte set with a low byte that looks
// ASCII).
void TestCodePage::asciiRunEndsAtFirstOtherUnit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("ascii");
    QTest::addColumn<QByteArray>("utf8");
    struct Other
    {
        const char *label;
        char16_t unit;
        QByteArray utf8;
    };
    const Other others[] = {{"e-acute", u'é', "\xc3\xa9"},
                            {"U+0180", u'\u0180', "\xc6\x80"},
                            {"U+540D", u'名', "\xe5\x90\x8d"},
                            {"DEL then U+0100", u'\u0100', "\xc4\x80"}};
    for (int size = 0; size <= 35; ++size) {
        QString letters;
        for (int i = 0; i < size; ++i)
            letters += QChar(u'a' + i % 26);
        QTest::addRow("ASCII only, %d units", size) << letters << size << letters.toLatin1();
        for (const Other &other : others) {
            for (int at = 0; at < size; ++at) {
                QString text = letters;
                text[at] = QChar(other.unit);
                QByteArray utf8 = letters.left(at).toLatin1() + other.utf8
                    + letters.mid(at + 1).toLatin1();
                if (other.unit == u'\u0100' && at > 0) {
                    text[at - 1] = QChar(0x7F);
                    utf8[at - 1] = '\x7f';
                }
                QTest::addRow("%s at %d of %d", other.label, at, size)
                    << text << at << utf8;
            }
        }
    }
}

void TestCodePage::asciiRunEndsAtFirstOtherUnit()
{
    QFETCH(QString, text);
    QFETCH(int, ascii);
    QFETCH(QByteArray, utf8);
    QCOMPARE(leadingAsciiUnits(text), ascii);
    // Room for one byte a unit, and a mark past it that must stay.
    QByteArray room(text.size() + 1, '#');
    QCOMPARE(writeLeadingAscii(room.data(), text), ascii);
    QCOMPARE(room.left(ascii), text.left(ascii).toLatin1());
    QCOMPARE(room.back(), '#');
    QCOMPARE(CodePage("UTF-8").encode(text), utf8);
    QCOMPARE(encodeUtf8(text), utf8);
}

// The writer's groups against the plain rule over generated texts: every length up to four
// groups of sixteen, ASCII of every value, and at times a unit of each kind that is not (high
// byte set, low byte's top bit set, either alone), anywhere, several in one text.
void TestCodePage::asciiWriterFollowsPlainRule()
{
    const char16_t others[] = {0x80, 0xFF, 0x100, 0x17F, 0x540D, 0xFF41, 0xD83D, 0xDE00};
    QRandomGenerator random(21);
    for (int length = 0; length <= 64; ++length) {
        for (int round = 0; round < 40; ++round) {
            QString text(length, Qt::Uninitialized);
            for (QChar &unit : text) {
                unit = random.bounded(8) == 0 && round > 0
                    ? QChar(others[random.bounded(int(std::size(others)))])
                    : QChar(char16_t(random.bounded(0x80)));
            }
            const qsizetype ascii = leadingAsciiUnits(text);
            QByteArray room(length + 1, '#');
            QCOMPARE(writeLeadingAscii(room.data(), text), ascii);
            QCOMPARE(room.left(ascii), text.left(ascii).toLatin1());
            QCOMPARE(room.back(), '#');
        }
    }
}

void TestCodePage::unknownCodePageIsInvalid()
{
    const CodePage page("NO-SUCH-CODE-PAGE");
    QVERIFY(!page.isValid());
    QCOMPARE(page.encode(u"ab"), QByteArray("??"));
}

void TestCodePage::systemCodePageIsUsable()
{
    const CodePage &page = CodePage::system();
    QVERIFY(page.isValid());
    QCOMPARE(page.encode(u"QuillmarkLog.txt"), QByteArray("QuillmarkLog.txt"));
}

QTEST_GUILESS_MAIN(TestCodePage)
#include "tst_codepage.moc"
