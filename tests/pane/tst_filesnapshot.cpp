// The file list as a snapshot: what it lists, in which order, and when it reads the folder.

#include "pane/filesnapshot.h"
#include "pane/folderpath.h"
#include "platform/paths.h"
#include "manyfiles.h"
#include "systemfixtures.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Creates an empty file, or truncates one already there; the QFile closes when it goes out of
// scope. A failed open marks the running test as failed, but QVERIFY2 by default returns from this
// helper alone, so the calling test carries on to its next statement.
void makeFile(const QString &folder, const QString &name)
{
    // Qt takes "/" as a separator on Windows as well, so the path is built the same way on both
    // systems.
    QFile file(folder + u'/' + name);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
}

void makeFiles(const QString &folder, const QStringList &names)
{
    for (const QString &name : names)
        makeFile(folder, name);
}

// "posix" or "windows": the system the tests run on, as its path form tells.
QString thisSystem() { return folderSeparator() == u'/' ? u"posix"_s : u"windows"_s; }

} // namespace

// Each test builds its own temporary folder and its own snapshot, so no test depends on files
// another one left. The one state they share is the process's default locale, which cleanup() puts
// back. Lists are compared directly where the order is the point, and sorted by code units first
// where only the membership is.
class TestFileSnapshot : public QObject
{
    Q_OBJECT
private slots:
    void listsMatchingFilesOnly();
    void cleanup();
    void sortOrder_data();
    void sortOrder();
    void namesEqualButForCaseKeepAFixedOrder();
    void unchangedUntilReadAgain();
    void takesTheReadingItIsGiven();
    void fewListedAmongMany_data();
    void fewListedAmongMany();
    void patternAndFolderChangesReadAgain();
    void folderPathFormat();
    void vanishedFolderGivesAnEmptyList();
    void fileInPlaceOfFolderGivesAnEmptyList();
    void countsBeyond16Bits();
    void tellsNamesThatAreNotExact();
    void tellsAsciiNames();
};

// Qt Test calls a slot of this name after every test function and every data row, also after a
// failed or skipped one. sortOrder() replaces the default locale of the whole process; without
// this step the tests after it would sort by the locale of its last row.
void TestFileSnapshot::cleanup()
{
    QLocale::setDefault(QLocale::system());
}

void TestFileSnapshot::listsMatchingFilesOnly()
{
    QTemporaryDir dir;
    QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
    // Matching ignores letter case, so b.jpg passes "*.JPG". The names that start with a dot must
    // stay out of both lists below, even .hidden.JPG, whose ending matches.
    makeFiles(dir.path(), {u"a.JPG"_s, u"b.jpg"_s, u"照片.JPG"_s, u"c.txt"_s, u"README"_s,
                           u".hidden.JPG"_s, u".profile"_s});
    // The folder's name matches the pattern, so only its being a folder can keep it out of the
    // list.
    QVERIFY(QDir(dir.path()).mkdir(u"folder.JPG"_s));
    QVERIFY(QDir(dir.path()).mkdir(u"子文件夹"_s));
    // A matching file one level down: it would show up if the reading went into subfolders.
    makeFile(dir.path() + u"/子文件夹"_s, u"inner.JPG"_s);

    FileSnapshot snapshot;
    snapshot.setPattern(u"*.JPG"_s);
    snapshot.setFolder(dir.path());
    QStringList jpgs = snapshot.names();
    jpgs.sort();
    QCOMPARE(jpgs, (QStringList{u"a.JPG"_s, u"b.jpg"_s, u"照片.JPG"_s}));

    // "*.*" stands for every listed name and does not ask for a dot: README has none and is
    // expected. It comes first because sort() goes by code units, where "R" (0x52) is below "a"
    // (0x61).
    snapshot.setPattern(u"*.*"_s);
    QStringList all = snapshot.names();
    all.sort();
    QCOMPARE(all, (QStringList{u"README"_s, u"a.JPG"_s, u"b.jpg"_s, u"c.txt"_s, u"照片.JPG"_s}));
}

void TestFileSnapshot::sortOrder_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("expected");
    // Where the row holds: "" everywhere, else "posix" or "windows", whose collations part.
    QTest::addColumn<QString>("system");
    QTest::newRow("letters without regard to case")
        << u"en_US"_s << QStringList{u"b.txt"_s, u"A.txt"_s, u"c.txt"_s}
        << QStringList{u"A.txt"_s, u"b.txt"_s, u"c.txt"_s} << QString();
    QTest::newRow("letters without regard to case, chinese locale")
        << u"zh_CN"_s << QStringList{u"b.txt"_s, u"A.txt"_s, u"c.txt"_s}
        << QStringList{u"A.txt"_s, u"b.txt"_s, u"c.txt"_s} << QString();
    // The characters are compared one by one, so "1" below "2" puts 10.txt first. A collator in
    // numeric mode would compare 2 with 10 and turn the two round.
    QTest::newRow("digits as characters")
        << u"en_US"_s << QStringList{u"2.txt"_s, u"10.txt"_s}
        << QStringList{u"10.txt"_s, u"2.txt"_s} << QString();
    QTest::newRow("digits as characters, chinese locale")
        << u"zh_CN"_s << QStringList{u"2.txt"_s, u"10.txt"_s}
        << QStringList{u"10.txt"_s, u"2.txt"_s} << QString();
    // This row tells a sort that ignores case from one by code units. The latter would give IMG_a,
    // Img_c, img_B, since "M" is below "m" and "I" below "i".
    QTest::newRow("upper and lower mixed")
        << u"en_US"_s << QStringList{u"img_B.txt"_s, u"IMG_a.txt"_s, u"Img_c.txt"_s}
        << QStringList{u"IMG_a.txt"_s, u"img_B.txt"_s, u"Img_c.txt"_s} << QString();
    // The user's locale decides where Chinese names go.
    QTest::newRow("english locale: latin first")
        << u"en_US"_s << QStringList{u"照片.txt"_s, u"z.txt"_s, u"a.txt"_s}
        << QStringList{u"a.txt"_s, u"z.txt"_s, u"照片.txt"_s} << QString();
    // By code the order would be 中 (U+4E2D), 大 (U+5927), 阿 (U+963F). By pinyin it is a, da, zhong,
    // exactly the reverse.
    QTest::newRow("chinese locale: by pinyin, not by code")
        << u"zh_CN"_s << QStringList{u"中.txt"_s, u"大.txt"_s, u"阿.txt"_s}
        << QStringList{u"阿.txt"_s, u"大.txt"_s, u"中.txt"_s} << QString();
    // Unicode's Chinese collation (ICU) puts Chinese before Latin; Windows' tables put every
    // Latin letter before Chinese, in the Chinese locale too.
    QTest::newRow("chinese locale: chinese first, by pinyin")
        << u"zh_CN"_s << QStringList{u"照片.txt"_s, u"z.txt"_s, u"报告.txt"_s, u"a.txt"_s}
        << QStringList{u"报告.txt"_s, u"照片.txt"_s, u"a.txt"_s, u"z.txt"_s} << u"posix"_s;
    // Same locale and same files as the row above with another result, so on either system one of
    // the two rows is skipped.
    QTest::newRow("chinese locale: latin first, then chinese by pinyin")
        << u"zh_CN"_s << QStringList{u"照片.txt"_s, u"z.txt"_s, u"报告.txt"_s, u"a.txt"_s}
        << QStringList{u"a.txt"_s, u"z.txt"_s, u"报告.txt"_s, u"照片.txt"_s} << u"windows"_s;
}

void TestFileSnapshot::sortOrder()
{
    QFETCH(QString, locale);
    QFETCH(QStringList, files);
    QFETCH(QStringList, expected);
    QFETCH(QString, system);
    // A row with an empty system runs everywhere. QSKIP ends this row only, and the rows after it
    // still run.
    if (!system.isEmpty() && system != thisSystem())
        QSKIP("a row of the other system's collation");
    QTemporaryDir dir;
    QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
    makeFiles(dir.path(), files);
    // Neither the snapshot nor sortByLocale() is handed a locale here, so the default has to be in
    // place before the folder is read and before the second sort.
    QLocale::setDefault(QLocale(locale));
    FileSnapshot snapshot;
    snapshot.setPattern(u"*.txt"_s);
    snapshot.setFolder(dir.path());
    QCOMPARE(snapshot.names(), expected);

    // The same names go straight to the sorting function, without a folder between. Both ways must
    // agree, so a change to the order in one of them alone fails here.
    QStringList again = files;
    sortByLocale(again);
    QCOMPARE(again, expected);
}

// The three spellings are equal to a collation that ignores case. A stable sort without a further
// rule for ties would leave each list as it came in, and the two would differ; the order may not
// depend on the order of the input.
void TestFileSnapshot::namesEqualButForCaseKeepAFixedOrder()
{
    QStringList one{u"a.txt"_s, u"A.TXT"_s, u"A.txt"_s};
    QStringList other{u"A.txt"_s, u"a.txt"_s, u"A.TXT"_s};
    sortByLocale(one);
    sortByLocale(other);
    QCOMPARE(one, other);
}

void TestFileSnapshot::unchangedUntilReadAgain()
{
    QTemporaryDir dir;
    QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
    makeFiles(dir.path(), {u"a.txt"_s, u"b.txt"_s});
    FileSnapshot snapshot;
    snapshot.setPattern(u"*.txt"_s);
    snapshot.setFolder(dir.path());
    QCOMPARE(snapshot.count(), 2);

    makeFile(dir.path(), u"c.txt"_s);
    // The rename makes a.txt vanish from the disk, yet the snapshot goes on naming it. Code that
    // uses a name from the list must therefore expect that the file may be gone.
    QVERIFY(QFile::rename(dir.filePath(u"a.txt"_s), dir.filePath(u"新.txt"_s)));
    QCOMPARE(snapshot.count(), 2);
    QCOMPARE(snapshot.name(0), u"a.txt"_s);
    QCOMPARE(snapshot.name(1), u"b.txt"_s);

    snapshot.refresh();
    QStringList now = snapshot.names();
    // Where 新 falls among Latin names depends on the system's locale, so the names are put in code
    // unit order before the comparison.
    now.sort();
    QCOMPARE(now, (QStringList{u"b.txt"_s, u"c.txt"_s, u"新.txt"_s}));
}

void TestFileSnapshot::takesTheReadingItIsGiven()
{
    QTemporaryDir dir;
    QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
    makeFiles(dir.path(), {u"b.txt"_s, u"a.txt"_s, u"c.JPG"_s});
    const auto listing = readFolder(dir.path());
    // The reading comes as an optional, which is dereferenced below, so a failed one has to stop
    // the test here.
    QVERIFY(listing.has_value());
    makeFile(dir.path(), u"later.txt"_s); // after the reading: not in the list it gives

    FileSnapshot snapshot;
    snapshot.setPattern(u"*.txt"_s);
    // The given listing is still filtered and sorted: b.txt, a.txt and c.JPG become a.txt, b.txt.
    // The trailing slash must not survive in folderPath().
    snapshot.setFolder(dir.path() + u'/', *listing);
    QCOMPARE(snapshot.folderPath(), toFolderPath(dir.path()));
    QCOMPARE(snapshot.names(), (QStringList{u"a.txt"_s, u"b.txt"_s}));
    // refresh() goes to the disk and not back to the listing given before, so later.txt appears
    // now.
    snapshot.refresh();
    QCOMPARE(snapshot.names(), (QStringList{u"a.txt"_s, u"b.txt"_s, u"later.txt"_s}));
}

void TestFileSnapshot::fewListedAmongMany_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("one of many") << u"*.txt"_s << QStringList{u"b.txt"_s};
    QTest::newRow("a few, one of them chinese")
        << u"*.doc"_s << QStringList{u"A.doc"_s, u"c.DOC"_s, u"报告.doc"_s};
    // The empty list is a mark for "all the photos", which the test fills in once it has made
    // their names.
    QTest::newRow("nearly all") << u"photo*"_s << QStringList();
}

void TestFileSnapshot::fewListedAmongMany()
{
    QFETCH(QString, pattern);
    QFETCH(QStringList, expected);
    QTemporaryDir dir;
    QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
    QStringList photos;
    // Padding to three digits gives photo_000 to photo_199, so the order by characters is also the
    // order by number. Unpadded, photo_10 would sort before photo_2, and the list as built could
    // not serve as the expected one.
    for (int i = 0; i < 200; ++i)
        photos.append(u"photo_%1.JPG"_s.arg(i, 3, 10, QChar(u'0')));
    makeFiles(dir.path(), photos);
    makeFiles(dir.path(), {u"报告.doc"_s, u"c.DOC"_s, u"b.txt"_s, u"A.doc"_s});
    if (expected.isEmpty())
        expected = photos; // already in the list's order
    FileSnapshot snapshot;
    snapshot.setPattern(pattern);
    snapshot.setFolder(dir.path());
    QCOMPARE(snapshot.names(), expected);
}

// Each setter reads the folder even when its value is the same as before, so the count goes 1, 2,
// 3 as files are added. Returning early on an unchanged value would break this.
void TestFileSnapshot::patternAndFolderChangesReadAgain()
{
    QTemporaryDir dir;
    QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
    makeFile(dir.path(), u"a.txt"_s);
    FileSnapshot snapshot;
    snapshot.setPattern(u"*.txt"_s);
    snapshot.setFolder(dir.path());
    QCOMPARE(snapshot.count(), 1);

    makeFile(dir.path(), u"b.txt"_s);
    snapshot.setPattern(u"*.txt"_s); // the same text still reads again
    QCOMPARE(snapshot.count(), 2);

    makeFile(dir.path(), u"c.txt"_s);
    snapshot.setFolder(dir.path());
    QCOMPARE(snapshot.count(), 3);
    QCOMPARE(snapshot.pattern(), u"*.txt"_s);
}

// The snapshot keeps its folder in the form toFolderPath() gives: "/./" at the end is reduced away
// and no separator is left there, except for a root, which is nothing without it.
void TestFileSnapshot::folderPathFormat()
{
    QTemporaryDir dir;
    QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
    FileSnapshot snapshot;
    snapshot.setFolder(dir.path() + u"/./"_s);
    QCOMPARE(snapshot.folderPath(), toFolderPath(dir.path()));
    QVERIFY(!snapshot.folderPath().endsWith(folderSeparator()));

    // A root keeps its separator: "/", or the drive of the temporary folder ("C:\").
    const QString root = folderRoot(toFolderPath(dir.path()));
    snapshot.setFolder(root);
    QCOMPARE(snapshot.folderPath(), root);
}

void TestFileSnapshot::vanishedFolderGivesAnEmptyList()
{
    QTemporaryDir dir;
    QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
    const QString folder = dir.filePath(u"相册"_s);
    QVERIFY(QDir().mkdir(folder));
    makeFiles(folder, {u"a.JPG"_s, u"b.JPG"_s});
    FileSnapshot snapshot;
    snapshot.setPattern(u"*.JPG"_s);
    snapshot.setFolder(folder);
    QCOMPARE(snapshot.count(), 2);

    QVERIFY(QDir(folder).removeRecursively());
    snapshot.refresh();
    // A reading that fails empties the list instead of keeping the old names. Position 0 then lies
    // outside it and gives an empty name, while the folder path stays what it was.
    QCOMPARE(snapshot.count(), 0);
    QCOMPARE(snapshot.name(0), QString());
    QCOMPARE(snapshot.folderPath(), toFolderPath(folder));
}

void TestFileSnapshot::fileInPlaceOfFolderGivesAnEmptyList()
{
    QTemporaryDir dir;
    QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
    makeFile(dir.path(), u"not-a-folder"_s);
    FileSnapshot snapshot;
    // With a pattern that takes every name, an empty list can only come from the path not being a
    // folder.
    snapshot.setPattern(u"*.*"_s);
    snapshot.setFolder(dir.filePath(u"not-a-folder"_s));
    QCOMPARE(snapshot.count(), 0);
}

void TestFileSnapshot::countsBeyond16Bits()
{
    QTemporaryDir dir;
    QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
    // Fewer where the run asks for fewer: the checks past 16 bits then fall on the last files.
    const qsizetype files = manyFiles(40000);
    // Five digits, f00000 to f39999 for the full count, keep the order by name equal to the order
    // of the index, so name(i) can be checked against named(i).
    const auto named = [](qsizetype i) { return u"f%1.txt"_s.arg(i, 5, 10, QChar(u'0')); };
    for (qsizetype i = 0; i < files; ++i)
        makeFile(dir.path(), named(i));
    makeFile(dir.path(), u"other.doc"_s);

    FileSnapshot snapshot;
    snapshot.setPattern(u"*.txt"_s);
    snapshot.setFolder(dir.path());
    QCOMPARE(snapshot.count(), files);
    QCOMPARE(snapshot.name(0), named(0));
    // 32767 is the largest signed 16-bit number, so high and high + 1 lie on both sides of the
    // limit. With 1000 files, high is 997 and the checks fall on 997, 998 and 999, all inside the
    // list.
    const qsizetype high = qMin<qsizetype>(32767, files - 3);
    QCOMPARE(snapshot.name(high), named(high));
    QCOMPARE(snapshot.name(high + 1), named(high + 1));
    QCOMPARE(snapshot.name(files - 1), named(files - 1));
    QCOMPARE(snapshot.name(files), QString());
}

// A name whose bytes read as a text that names another entry or none is listed as that text,
// and told apart, wherever the order puts it: the runs act on no such file.
void TestFileSnapshot::tellsNamesThatAreNotExact()
{
    QTemporaryDir dir;
    QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
    // Declared after dir and so destroyed before it, while the folder still exists.
    const EmptiedByBytes emptied(dir.path());
    // The path is kept as bytes, because the names added to it cannot all make the way through
    // QString and back unchanged.
    const QByteArray at = QFile::encodeName(dir.path()) + '/';
    // Not exact: bytes that are no UTF-8, a surrogate's bytes, a leading byte-order mark.
    QUILLMARK_MAKE_FILE_OF_BYTES(at + "b\xff.JPG");
    QUILLMARK_MAKE_FILE_OF_BYTES(at + "d\xed\xa0\x80.JPG");
    // The literal is in two parts because "f" is a hexadecimal digit: written as one, the last
    // escape would take it in.
    QUILLMARK_MAKE_FILE_OF_BYTES(at + "\xef\xbb\xbf" "f.JPG");
    // Exact: ASCII, Chinese, the replacement character's own bytes, a byte-order mark inside.
    makeFiles(dir.path(), {u"a.JPG"_s, u"c照片.JPG"_s, u"e\uFFFD.JPG"_s, u"g\uFEFF.JPG"_s});
    FileSnapshot snapshot;
    snapshot.setPattern(u"*.JPG"_s);
    snapshot.setFolder(dir.path());
    QCOMPARE(snapshot.count(), 7);
#ifdef Q_OS_UNIX
    // Each file older than the one before it, so that the order by time is another.
    for (long second = 2000000000; const QByteArray &name : entryBytes(dir.path())) {
        const timespec times[2] = {{second, 0}, {second, 0}};
        // The times are set through the raw bytes, so each call reaches the very file and not one
        // its decoded text would name. They go down from 2000000000 in steps of 10 seconds.
        QCOMPARE(utimensat(AT_FDCWD, (at + name).constData(), times, 0), 0);
        second -= 10;
    }
#endif
    const QStringList byName = snapshot.names();
    // By name, and in an order by time, which places the names otherwise.
    for (const FileOrder order : {FileOrder::Name, FileOrder::Modified}) {
        snapshot.setOrder(order);
        // The order by time has to differ from the one by name, or the second pass would prove
        // nothing about positions that have moved.
        QCOMPARE(snapshot.names() == byName, order == FileOrder::Name);
        QStringList exact, inexact;
        // isExact() takes a position in the current order, so its answers must move along with the
        // names when the order changes.
        for (qsizetype i = 0; i < snapshot.count(); ++i)
            (snapshot.isExact(i) ? exact : inexact).append(snapshot.name(i));
        exact.sort();
        inexact.sort();
        QCOMPARE(exact,
                 (QStringList{u"a.JPG"_s, u"c照片.JPG"_s, u"e\uFFFD.JPG"_s, u"g\uFEFF.JPG"_s}));
        // Each undecodable byte shows as one U+FFFD, three of them for the surrogate's bytes. The
        // leading byte-order mark disappears altogether, so the listed f.JPG looks like an
        // ordinary name although no file is called that.
        QCOMPARE(inexact,
                 (QStringList{u"b\uFFFD.JPG"_s, u"d\uFFFD\uFFFD\uFFFD.JPG"_s, u"f.JPG"_s}));
        QVERIFY(snapshot.isExact(snapshot.count())); // outside the list: nothing to refuse
    }
}

// Which names are ASCII all through, by position, in the order by name and in another.
void TestFileSnapshot::tellsAsciiNames()
{
    QTemporaryDir dir;
    QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
    // The names cover a letter outside ASCII but within Latin-1, a character that takes two UTF-16
    // units, and an ASCII name longer than eight bytes.
    makeFiles(dir.path(), {u"IMG_0001.JPG"_s, u"照片.JPG"_s, u"a b~.JPG"_s, u"é.JPG"_s,
                           u"z-1.JPG"_s, u"x😀.JPG"_s, u"longer_than_eight_bytes.JPG"_s});
    FileSnapshot snapshot;
    snapshot.setPattern(u"*.JPG"_s);
    snapshot.setFolder(dir.path());
    QCOMPARE(snapshot.count(), 7);
    for (const FileOrder order : {FileOrder::Name, FileOrder::Modified}) {
        snapshot.setOrder(order);
        QStringList ascii;
        for (qsizetype i = 0; i < snapshot.count(); ++i) {
            const QString name = snapshot.name(i);
            const bool allAscii = std::all_of(name.cbegin(), name.cend(),
                                              [](QChar c) { return c.unicode() < 0x80; });
            // The expected answer is worked out from the listed text itself, so it holds at every
            // position whatever the order is.
            QCOMPARE(snapshot.isAscii(i), allAscii);
            if (allAscii)
                ascii.append(name);
        }
        ascii.sort();
        QCOMPARE(ascii, (QStringList{u"IMG_0001.JPG"_s, u"a b~.JPG"_s,
                                     u"longer_than_eight_bytes.JPG"_s, u"z-1.JPG"_s}));
    }
    // Outside the list the answer is false at both ends, the opposite of isExact(), which says
    // true past the end.
    QVERIFY(!snapshot.isAscii(-1));
    QVERIFY(!snapshot.isAscii(snapshot.count()));
}

// The tests run on a QCoreApplication and need no display. The moc file is included below because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestFileSnapshot)
#include "tst_filesnapshot.moc"
