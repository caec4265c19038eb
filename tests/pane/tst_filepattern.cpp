// The file list's pattern: wildcards, case, several patterns, and texts that are no pattern.

#include "pane/filepattern.h"

#include <QRandomGenerator>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;

// Checks FilePattern from three sides: a table of patterns and names with known answers, a random
// comparison of its two matching functions, and a pattern that would make a careless matcher run
// for ages. The table sets what is right; each ASCII name in it goes through matchesAscii() as
// well as matches(). The random run has no answers of its own and takes matches() as the rule, so
// a mistake shared by both functions would show only in the table. The tests share no state and
// can run in any order.
class TestFilePattern : public QObject
{
    Q_OBJECT
private slots:
    void matches_data();
    void matches();
    void asciiShortcutFollowsRule();
    void manyStarsStayFast();
};

void TestFilePattern::matches_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("expected");

    QTest::newRow("upper pattern, lower name") << u"*.JPG"_s << u"holiday.jpg"_s << true;
    QTest::newRow("lower pattern, upper name") << u"*.jpg"_s << u"HOLIDAY.JPG"_s << true;
    QTest::newRow("mixed case letters") << u"Img*.Jpg"_s << u"iMG_0001.jPG"_s << true;
    QTest::newRow("chinese with star") << u"照片*.JPG"_s << u"照片一.jpg"_s << true;
    QTest::newRow("other extension") << u"*.JPG"_s << u"holiday.jpeg"_s << false;
    QTest::newRow("extension is not a suffix of a longer one") << u"*.txt"_s << u"a.txt.bak"_s
                                                              << false;
    QTest::newRow("star matches an empty run") << u"*.txt"_s << u".txt"_s << true;
    // The name has three units and the text after the star four, so a comparison from the end has
    // to look at the length first.
    QTest::newRow("star and text: a name shorter than the text") << u"*.txt"_s << u"txt"_s
                                                                  << false;
    // ".txt" occurs twice in the name, but neither time at its end, and the pattern leaves nothing
    // over for the final "1".
    QTest::newRow("star and text: the text inside, not at the end") << u"*.txt"_s
                                                                     << u"a.txt.txt1"_s << false;

    QTest::newRow("star and chinese text, an ASCII name") << u"*照片.jpg"_s << u"a.jpg"_s
                                                         << false;
    // The Kelvin sign folds to "k", so a pattern with a character beyond ASCII can still match an
    // ASCII name and cannot be ruled out for that alone.
    QTest::newRow("a pattern's Kelvin sign against an ASCII k") << u"*\u212A.txt"_s
                                                               << u"OK.TXT"_s << true;
    // A star then ASCII text: up to eight units matched as the name's last bytes at once.
    QTest::newRow("star and eight units of text") << u"*12345678"_s << u"x12345678"_s << true;
    // The text has eleven units. Its last eight are "ckup.txt", and the ".ba" before them has to
    // be compared too.
    QTest::newRow("star and text longer than eight units") << u"*.backup.txt"_s
                                                           << u"a.BACKUP.TXT"_s << true;
    QTest::newRow("star and text longer than eight units, other name")
        << u"*.backup.txt"_s << u"a.backup.tx"_s << false;
    // "@" is 0x40 and "`" is 0x60: they differ only in the bit 0x20 that tells "A" from "a". That
    // bit may be ignored for letters alone.
    QTest::newRow("star and a sign one case bit from the name's") << u"*@"_s << u"a`"_s
                                                                  << false;
    // "x" and "X" do match here, so the bracket alone (0x5B against 0x7B) makes the answer false.
    QTest::newRow("star and a bracket one case bit from a brace") << u"*.[x"_s << u"a.{X"_s
                                                                  << false;
    QTest::newRow("question mark: one character") << u"a?.txt"_s << u"ab.txt"_s << true;
    QTest::newRow("question mark: not none") << u"a?.txt"_s << u"a.txt"_s << false;
    QTest::newRow("question mark: not two") << u"a?.txt"_s << u"abc.txt"_s << false;
    QTest::newRow("question mark: one chinese character") << u"?.txt"_s << u"字.txt"_s << true;
    QTest::newRow("question marks as the extension") << u"*.???"_s << u"a.doc"_s << true;
    // Linux lets a name hold "*" and "?": in the pattern they stay wildcards all the same.
    QTest::newRow("star against a star in the name, more after") << u"a*b"_s << u"a*xb"_s
                                                                 << true;
    // The star takes "*a" and the question mark "b". Pairing the pattern's star with the star in
    // the name as equal characters would leave "ab" for one question mark.
    QTest::newRow("star then a question mark, a star in the name") << u"*?"_s << u"*ab"_s
                                                                   << true;
    // The first star takes "*y" and the second takes "1".
    QTest::newRow("two stars, a star in the name") << u"*x*.txt"_s << u"*yx1.txt"_s << true;
    QTest::newRow("question mark against a question mark, more after") << u"?b*"_s
                                                                       << u"?bc"_s << true;

    QTest::newRow("star dot star: with extension") << u"*.*"_s << u"a.JPG"_s << true;
    // "*.*" means every name, even one without a dot.
    QTest::newRow("star dot star: without extension") << u"*.*"_s << u"README"_s << true;
    QTest::newRow("star dot star: chinese without extension") << u"*.*"_s << u"说明"_s << true;
    QTest::newRow("star dot star: several dots") << u"*.*"_s << u"a.b.c"_s << true;
    QTest::newRow("star alone: without extension") << u"*"_s << u"README"_s << true;
    // Only "*.*" is exempt from needing its dot; here the dot is taken literally.
    QTest::newRow("star dot: needs a dot") << u"*."_s << u"README"_s << false;

    QTest::newRow("list: first applies") << u"*.txt;*.doc"_s << u"a.txt"_s << true;
    QTest::newRow("list: second applies") << u"*.txt;*.doc"_s << u"a.doc"_s << true;
    QTest::newRow("list: none applies") << u"*.txt;*.doc"_s << u"a.jpg"_s << false;
    // Blanks around a part are dropped; otherwise the name would have to end in one.
    QTest::newRow("list: blanks around parts") << u" *.txt ; *.DOC "_s << u"报告.doc"_s << true;
    QTest::newRow("list: empty parts skipped") << u";;*.doc;"_s << u"a.doc"_s << true;

    // No pattern matches nothing, rather than everything.
    QTest::newRow("empty text") << QString() << u"a.txt"_s << false;
    QTest::newRow("only a separator") << u";"_s << u"a.txt"_s << false;
    QTest::newRow("only separators and blanks") << u" ; ;"_s << u"a"_s << false;
    QTest::newRow("a literal name") << u"a.txt"_s << u"A.TXT"_s << true;
    QTest::newRow("a literal name, other name") << u"a.txt"_s << u"b.txt"_s << false;
    // All the stars have to match empty runs or share the "a". A matcher that went one call deeper
    // per star could run out of stack.
    QTest::newRow("very long pattern of stars")
        << QString(100000, u'*') + u".txt"_s << u"a.txt"_s << true;
    // The name is one unit short of the pattern.
    QTest::newRow("very long literal pattern")
        << QString(100000, u'a') << QString(99999, u'a') << false;
}

void TestFilePattern::matches()
{
    QFETCH(QString, pattern);
    QFETCH(QString, name);
    QFETCH(bool, expected);
    QCOMPARE(FilePattern(pattern).matches(name), expected);
    // An ASCII name as the file list reads it, by its bytes.
    if (std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x80; }))
        QCOMPARE(FilePattern(pattern).matchesAscii(name.toLatin1()), expected);
}

// The shortcut for ASCII names against the rule over generated patterns and names (a name has a
// unit at least): short ones
// of a few letters in either case, ".", "*", "?" (which a name may hold too), ";" and blanks, so
// that every shape meets names that end, or nearly end, as it asks.
void TestFilePattern::asciiShortcutFollowsRule()
{
    const QString patternUnits = u"aAbJjPg.*?; "_s, nameUnits = u"aAbBjJpPgG.*?"_s;
    // A fixed seed gives the same texts on every run, so a failure can be repeated.
    QRandomGenerator random(21);
    const auto generated = [&](const QString &units, int shortest, int longest) {
        QString text;
        // bounded() leaves out its upper end, hence the + 1. The length is drawn once, before the
        // first unit.
        for (int n = int(random.bounded(shortest, longest + 1)); n > 0; --n)
            text += units[random.bounded(int(units.size()))];
        return text;
    };
    // 4000 patterns with 20 names each make 80,000 comparisons.
    for (int round = 0; round < 4000; ++round) {
        // Length 0 is allowed, so the empty pattern is covered too.
        QString text = generated(patternUnits, 0, 9);
        // One round in four gets a single leading star and no other wildcard: "a*.J?g" becomes
        // "*a.Jg". Semicolons and blanks stay in.
        if (round % 4 == 0)
            text = u'*' + text.remove(u'*').remove(u'?'); // the usual shape
        const FilePattern pattern(text);
        for (int n = 0; n < 20; ++n) {
            const QString name = generated(nameUnits, 1, 12);
            // Stops at the first disagreement and prints both texts, which are enough to build a
            // table row from.
            QVERIFY2(pattern.matchesAscii(name.toLatin1()) == pattern.matches(name),
                     qPrintable(u"pattern \"%1\", name \"%2\""_s.arg(text, name)));
        }
    }
}

// A naive backtracking matcher takes exponential time here; the test would not end.
void TestFilePattern::manyStarsStayFast()
{
    const FilePattern pattern(u"*a*a*a*a*a*a*a*a*a*a*a*a*b"_s);
    // A failing match is the costly one: without a "b" at the end, a backtracking matcher would
    // try every way of sharing 200 letters among the stars.
    QVERIFY(!pattern.matches(QString(200, u'a')));
    QVERIFY(pattern.matches(QString(200, u'a') + u'b'));
}

// The class with Q_OBJECT is defined in this source file, so its moc output is included below the
// definition.
QTEST_GUILESS_MAIN(TestFilePattern)
#include "tst_filepattern.moc"
