// The list's order, as the snapshot and the folder list sort: the same order, name for name, as
// the rule itself gives when applied pair by pair (the locale's collation without regard to
// case, or in the C locale Unicode case folding then code units; ties by code units), over many
// names drawn from alphabets that tell the ways of sorting apart.

#include "pane/filesnapshot.h"
#include "pane/nameorder.h"

#include <QCollator>
#include <QLocale>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QFile>
#include <QTest>

#include "platform/files.h"
#include "systemfixtures.h"

#include <algorithm>
#include <iterator>

using namespace Qt::StringLiterals;

namespace {

// The rule, compared pair by pair.
QStringList byTheRule(QStringList names)
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(false);
    const bool cLocale = collator.locale().language() == QLocale::C;
    std::sort(names.begin(), names.end(), [&](const QString &a, const QString &b) {
        const int byOrder = cLocale ? QStringView(a.toCaseFolded()).compare(b.toCaseFolded())
                                    : collator.compare(a, b);
        return byOrder != 0 ? byOrder < 0 : QStringView(a).compare(QStringView(b)) < 0;
    });
    return names;
}

// count distinct names of 1 to 12 characters from alphabet, then ".jpg" or ".JPG".
QStringList drawnNames(const QString &alphabet, int count, quint32 seed)
{
    QRandomGenerator random(seed);
    const QList<uint> characters = alphabet.toUcs4(); // whole characters, pairs kept together
    QStringList names;
    while (names.size() < count) {
        QString name;
        const int length = 1 + int(random.bounded(12));
        for (int i = 0; i < length; ++i)
            name += QChar::fromUcs4(characters[int(random.bounded(quint32(characters.size())))]);
        // A name of the file system cannot start with "." here and stay listed.
        if (name.startsWith(u'.'))
            continue;
        name += random.bounded(2) ? u".jpg"_s : u".JPG"_s;
        if (!names.contains(name))
            names.append(name);
    }
    return names;
}

// Space to "~".
QString printableAscii()
{
    QString characters;
    for (char16_t c = u' '; c <= u'~'; ++c)
        characters += QChar(c);
    return characters;
}

} // namespace

class TestNameOrder : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { QLocale::setDefault(QLocale::system()); }
    void sameOrderAsTheRule_data();
    void sameOrderAsTheRule();
    void snapshotOfAFolderInTheSameOrder();
    void namesThatAreNotUtf8InTheOrderOfTheirText();
    void asciiWidenedAsEachByteItsUnit();
    void asciiRanksAgreeWithTheCollator_data();
    void asciiRanksAgreeWithTheCollator();
    void everyShortPrintableAsciiNameInTheCollatorsOrder_data();
    void everyShortPrintableAsciiNameInTheCollatorsOrder();
    void longPrintableAsciiNamesInTheCollatorsOrder_data();
    void longPrintableAsciiNamesInTheCollatorsOrder();
};

void TestNameOrder::sameOrderAsTheRule_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("alphabet");
    const struct
    {
        const char *label;
        QString alphabet;
    } alphabets[] = {
        {"letters of both cases", u"aAbBcCzZ"_s},
        {"digits and letters", u"0123456789aAbB"_s},
        {"punctuation and blanks", u"aB1_- .()[]~!@#$%&+,;=' "_s},
        {"accented and sharp letters", u"aAeEéÉèÈßSsẞ"_s},
        {"letters folding into ASCII", u"kK\u212Aså\u212B"_s}, // Kelvin sign, Angstrom sign
        {"chinese and latin", u"照片报告文件aAzZ_1"_s},
        {"chinese and beyond 16 bits", u"照片aA\U0001F600\U00020000"_s},
        {"chinese and private use", u"照片aA\uE000\uFF5E"_s},
        {"chinese, private use and beyond 16 bits", u"照a\uE000\U0001F600"_s},
        {"chinese and letters with case beyond 16 bits", u"照a\U00010400\U00010428"_s},
        {"full-width and half-width", u"ａＡaA１1"_s},
        {"beyond 16 bits", u"a\U0001F600\U0001D400\uFF21\uE000"_s},
        {"every printable ASCII character", printableAscii()},
        {"ASCII with control characters", u"aAbB1_ \x01\x1f\x7f\t"_s},
    };
    // Chinese as written in the mainland (pinyin), in Taiwan and Hong Kong (by strokes).
    for (const char *locale : {"C", "en_US", "zh_CN", "zh_TW", "zh_HK"}) {
        for (const auto &a : alphabets)
            QTest::addRow("%s, %s", locale, a.label) << QString::fromLatin1(locale) << a.alphabet;
    }
}

void TestNameOrder::sameOrderAsTheRule()
{
    QFETCH(QString, locale);
    QFETCH(QString, alphabet);
    QLocale::setDefault(QLocale(locale));
    // As drawn, and all with one long beginning, as a camera names its files.
    for (const QString &beginning : {QString(), u"IMG_2024_0101_"_s}) {
        QStringList names = drawnNames(alphabet, 600, 12345);
        for (QString &name : names)
            name.prepend(beginning);
        const QStringList expected = byTheRule(names);
        // Shuffled, and the orders a folder is often read in: already in order, in reverse, and
        // nearly so (a pair out of place at either end).
        QList<std::pair<const char *, QStringList>> inputs;
        for (const quint32 shuffle : {1u, 2u}) {
            QStringList shuffled = names;
            std::shuffle(shuffled.begin(), shuffled.end(), QRandomGenerator(shuffle));
            inputs.append({"shuffled", shuffled});
        }
        inputs.append({"in order", expected});
        QStringList reversed = expected;
        std::reverse(reversed.begin(), reversed.end());
        inputs.append({"reversed", reversed});
        QStringList firstPairSwapped = expected, lastPairSwapped = expected;
        firstPairSwapped.swapItemsAt(0, 1);
        lastPairSwapped.swapItemsAt(expected.size() - 2, expected.size() - 1);
        inputs.append({"in order but the first pair", firstPairSwapped});
        inputs.append({"in order but the last pair", lastPairSwapped});
        QStringList reversedButLast = reversed;
        reversedButLast.swapItemsAt(reversed.size() - 2, reversed.size() - 1);
        inputs.append({"reversed but the last pair", reversedButLast});
        // A few runs, each in order or in reverse, as a folder filled in order is read.
        const qsizetype third = expected.size() / 3;
        const QStringList first = expected.mid(0, third), second = expected.mid(third, third),
                          rest = expected.mid(2 * third);
        QStringList reversedThirds, rotatedThirds, mixedRuns;
        for (const QStringList &part : {first, second, rest})
            reversedThirds += QStringList(part.crbegin(), part.crend());
        rotatedThirds = second + rest + first;
        mixedRuns = QStringList(second.crbegin(), second.crend()) + first + rest;
        inputs.append({"each third reversed", reversedThirds});
        inputs.append({"thirds out of turn", rotatedThirds});
        inputs.append({"a reversed run among runs in order", mixedRuns});
        for (auto &[label, sorted] : inputs) {
            sortByLocale(sorted);
            QVERIFY2(sorted == expected, qPrintable(beginning + u' ' + QLatin1StringView(label)));
        }
    }
}

void TestNameOrder::snapshotOfAFolderInTheSameOrder()
{
    // Mostly ASCII names with a few others, as in a camera folder after some renaming, in each
    // locale: the snapshot's own path from the folder's bytes.
    QTemporaryDir dir;
    QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
    QStringList names = drawnNames(u"aAbB019_-"_s, 400, 7);
    names += drawnNames(u"照片aé"_s, 20, 8);
    names.removeDuplicates();
    // Where the file system ignores letter case (NTFS), names that differ only in case are one.
    QVERIFY(QFile(dir.filePath(u"probe"_s)).open(QIODevice::WriteOnly));
    if (entryExists(dir.path(), u"PROBE"_s)) {
        QStringList once;
        for (const QString &name : std::as_const(names)) {
            if (!once.contains(name, Qt::CaseInsensitive))
                once.append(name);
        }
        names = once;
    }
    QVERIFY(QFile::remove(dir.filePath(u"probe"_s)));
    for (const QString &name : std::as_const(names))
        QVERIFY(QFile(dir.filePath(name)).open(QIODevice::WriteOnly));
    for (const char *locale : {"C", "en_US", "zh_CN"}) {
        QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
        FileSnapshot snapshot;
        snapshot.setPattern(u"*.jpg"_s);
        snapshot.setFolder(dir.path());
        QCOMPARE(snapshot.names(), byTheRule(names));
    }
}

void TestNameOrder::namesThatAreNotUtf8InTheOrderOfTheirText()
{
    // The file system holds bytes: names that are no valid UTF-8 are listed as Qt decodes them
    // and sorted as that text.
    QTemporaryDir dir;
    QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
    const EmptiedByBytes emptied(dir.path());
    const QByteArray folder = QFile::encodeName(dir.path()) + '/';
    const char *names[] = {"x\xff.jpg",         "y\xc3.jpg",       "z\xed\xa0\x80.jpg",
                           "w\xf4\x90\x80\x80.jpg", "v\xc0\xaf.jpg",   "u\xe6\x96.jpg",
                           "\xe7\x85\xa7.jpg",   "a.jpg",          "\xf0\x9f\x98\x80.jpg"};
    for (const char *name : names)
        QUILLMARK_MAKE_FILE_OF_BYTES(folder + name);
    for (const char *locale : {"C", "en_US", "zh_CN"}) {
        QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
        FileSnapshot snapshot;
        snapshot.setPattern(u"*.jpg"_s);
        snapshot.setFolder(dir.path());
        QCOMPARE(snapshot.count(), qsizetype(std::size(names)));
        QCOMPARE(snapshot.names(), byTheRule(snapshot.names()));
        for (qsizetype i = 0; i < snapshot.count(); ++i)
            QVERIFY(snapshot.names().contains(QString::fromUtf8(names[i])));
    }
}

// widenAscii, which the snapshot reads ASCII names with eight bytes a step, against the plain
// rule over every length to 64 bytes: each byte its own unit, and nothing written past them.
void TestNameOrder::asciiWidenedAsEachByteItsUnit()
{
    QRandomGenerator random(21);
    for (int length = 0; length <= 64; ++length) {
        QByteArray bytes(length, Qt::Uninitialized);
        for (char &byte : bytes)
            byte = char(random.bounded(1, 0x80));
        std::vector<char16_t> units(size_t(length) + 1, u'#');
        widenAscii(bytes.constData(), length, units.data());
        QCOMPARE(QStringView(units.data(), length), QString::fromLatin1(bytes));
        QCOMPARE(units.back(), u'#');
    }
}

// The ranks the sort's stand-in orders ASCII by, from sort keys, against the collator's own
// comparison of every pair of characters: a wrong rank would cost the full sort.
void TestNameOrder::asciiRanksAgreeWithTheCollator_data()
{
    QTest::addColumn<QString>("locale");
    // Chinese, English, and languages whose rules treat Latin letters or their case apart.
    for (const char *locale : {"zh_CN", "en_US", "cs_CZ", "da_DK", "tr_TR", "ja_JP", "de_DE"})
        QTest::newRow(locale) << QString::fromLatin1(locale);
}

void TestNameOrder::asciiRanksAgreeWithTheCollator()
{
    QFETCH(QString, locale);
    QCollator collator{QLocale(locale)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(false);
    const std::array<unsigned char, 128> ranks = asciiRanks(collator);
    int distinct = 0;
    for (char16_t a = 1; a < 128; ++a) {
        QVERIFY(ranks[a] >= 1);
        distinct = std::max(distinct, int(ranks[a]));
        for (char16_t b = 1; b < 128; ++b) {
            const int byCollator = collator.compare(QStringView(&a, 1), QStringView(&b, 1));
            const int byRank = int(ranks[a]) - int(ranks[b]);
            QVERIFY2((byCollator < 0) == (byRank < 0) && (byCollator == 0) == (byRank == 0),
                     qPrintable(u"%1 against %2"_s.arg(int(a)).arg(int(b))));
        }
    }
    // Letters of both cases share a rank: fewer ranks than characters.
    QVERIFY(distinct > 26 && distinct < 127);
}

// Chinese and English names of printable ASCII are sorted without the collator: every name of
// one and two such characters (a name that begins another among them), against the collator.
void TestNameOrder::everyShortPrintableAsciiNameInTheCollatorsOrder_data()
{
    QTest::addColumn<QString>("locale");
    for (const char *locale : {"zh_CN", "zh_TW", "zh_HK", "zh_SG", "en_US", "en_GB"})
        QTest::newRow(locale) << QString::fromLatin1(locale);
}

void TestNameOrder::everyShortPrintableAsciiNameInTheCollatorsOrder()
{
    QFETCH(QString, locale);
    QLocale::setDefault(QLocale(locale));
    const QString characters = printableAscii();
    QStringList names;
    for (const QChar first : characters) {
        names.append(QString(first));
        for (const QChar second : characters)
            names.append(QString(first) + second);
    }
    const QStringList expected = byTheRule(names);
    QStringList reversed(expected.crbegin(), expected.crend());
    sortByLocale(reversed);
    QCOMPARE(reversed, expected);
}

// Longer names of printable ASCII, as a camera's and its copies': names that differ in case
// alone far into them, names that begin others, names up to a file name's length, long shared
// beginnings; in every territory of the two languages Qt knows, against the collator.
void TestNameOrder::longPrintableAsciiNamesInTheCollatorsOrder_data()
{
    QTest::addColumn<QString>("locale");
    for (const QLocale::Language language : {QLocale::Chinese, QLocale::English}) {
        for (const QLocale &locale :
             QLocale::matchingLocales(language, QLocale::AnyScript, QLocale::AnyTerritory))
            QTest::newRow(qPrintable(locale.bcp47Name())) << locale.bcp47Name();
    }
}

void TestNameOrder::longPrintableAsciiNamesInTheCollatorsOrder()
{
    QFETCH(QString, locale);
    QLocale::setDefault(QLocale(locale));
    const QString characters = printableAscii();
    QRandomGenerator random(quint32(qHash(locale)));
    const auto drawn = [&](qsizetype length) {
        QString name;
        for (qsizetype i = 0; i < length; ++i)
            name += characters[int(random.bounded(quint32(characters.size())))];
        return name;
    };
    QStringList names;
    while (names.size() < 3000) {
        QString name = drawn(1 + random.bounded(3) * 100 + random.bounded(55));
        if (random.bounded(2))
            name.prepend(u"DSC_2026-07-01 "_s);
        names.append(name);
        // Its other spellings: a letter's case changed near its end, then anywhere; the name
        // cut short; the name with more after it.
        QString other = name;
        for (qsizetype at = other.size() - 1; at >= 0; --at) {
            if (other[at].isLetter()) {
                other[at] = other[at].isUpper() ? other[at].toLower() : other[at].toUpper();
                break;
            }
        }
        names.append(other);
        names.append(name.toUpper());
        names.append(name.left(1 + random.bounded(name.size())));
        names.append(name.left(255 - 10) + drawn(1 + random.bounded(10)));
    }
    names.removeDuplicates();
    const QStringList expected = byTheRule(names);
    QStringList shuffled = names;
    std::shuffle(shuffled.begin(), shuffled.end(), QRandomGenerator(3));
    sortByLocale(shuffled);
    QCOMPARE(shuffled, expected);
}

QTEST_GUILESS_MAIN(TestNameOrder)
#include "tst_nameorder.moc"
