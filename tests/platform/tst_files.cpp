#include "platform/files.h"
#include "platform/replacingfile.h"
#include "platform/folderlisting.h"
#include "platform/paths.h"
#ifdef Q_OS_WIN
#include "platform/win32_windows.h"
#endif

#include "fullfilesystem.h"
#include "systemfixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(NoReplaceMethod)
Q_DECLARE_METATYPE(RenameResult)

// What becomes of a log between its open and its close, besides the run's own writes.
enum class Meanwhile { Nothing, HeldByAnotherProgram, ReplacedByName };
Q_DECLARE_METATYPE(Meanwhile)

namespace {

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(content), content.size());
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return file.readAll();
}

QStringList entries(const QString &folder)
{
    QStringList names = QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    names.sort();
    return names;
}

} // namespace

class TestFiles : public QObject
{
    Q_OBJECT

private slots:
    void renameByEachMethod_data();
    void renameByEachMethod();
    void neverReplacesByEachMethod_data();
    void neverReplacesByEachMethod();
    void openFolderRenamesAndRefuses();
    void sameEntry_data();
    void sameEntry();
    void oneSpellingListed_data();
    void oneSpellingListed();
    void openFolderRefusesNamesThatCannotStand_data();
    void openFolderRefusesNamesThatCannotStand();
    void openFolderFailsForTooLongName_data();
    void openFolderFailsForTooLongName();
    void hiddenNames_data();
    void hiddenNames();
    void renameMissingSourceFails();
    void openFolderRenamesWithin_data();
    void openFolderRenamesWithin();
    void appendFileAppendsAndCreates();
    void appendGoesOutWholeOrNotAtAll_data();
    void appendGoesOutWholeOrNotAtAll();
    void appendFileRefusesSymlink();
    void appendFileRefusesFolderAndMissingFolder();
    void appendFileRefusesAFifo();
    void unusedAppendFileRemovedOnlyWhenMadeByThisOpen_data();
    void unusedAppendFileRemovedOnlyWhenMadeByThisOpen();
    void probeTellsWithoutTouching();
    void replacingFileReplacesLinkItself();
    void replacingFileDiscardedLeavesOldFile();
    void replacingFileRemovesOnlyStaleTemporaryFiles();
    void listsFilesAndSubfolders();
    void namesThatCannotBeReadExactly();
    void openFolderHoldsRegularFilesOnly_data();
    void openFolderHoldsRegularFilesOnly();
    void readFilePartReadsFilesOnly_data();
    void readFilePartReadsFilesOnly();
    void predictorAgreesWithRename_data();
    void predictorAgreesWithRename();
    void resolveFolderAsTheSystemDoes_data();
    void resolveFolderAsTheSystemDoes();
    void folderPathLongerThanMaxPath();
#ifdef Q_OS_WIN
    void renameHeldUpByAnotherProgram_data();
    void renameHeldUpByAnotherProgram();
#endif
};

void TestFiles::renameByEachMethod_data()
{
    QTest::addColumn<NoReplaceMethod>("method");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::newRow("atomic") << NoReplaceMethod::Atomic << "a.txt" << "b.txt";
    QTest::newRow("hard link") << NoReplaceMethod::HardLink << "a.txt" << "b.txt";
    QTest::newRow("placeholder") << NoReplaceMethod::Placeholder << "a.txt" << "b.txt";
    QTest::newRow("atomic, Chinese") << NoReplaceMethod::Atomic << "照片.JPG" << "相片01.JPG";
    QTest::newRow("hard link, Chinese") << NoReplaceMethod::HardLink << "照片.JPG" << "相片01.JPG";
    QTest::newRow("placeholder, Chinese")
        << NoReplaceMethod::Placeholder << "照片.JPG" << "相片01.JPG";
}

void TestFiles::renameByEachMethod()
{
    QFETCH(NoReplaceMethod, method);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QTemporaryDir dir;
    QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
    writeFile(dir.filePath(from), "content of the file");
    const auto folder = OpenFolder::open(dir.path());
    QVERIFY(folder.has_value());

    QCOMPARE(renameInFolderBy(method, *folder, from, to), RenameResult::Renamed);
    QCOMPARE(entries(dir.path()), QStringList{to});
    QCOMPARE(readFile(dir.filePath(to)), QByteArray("content of the file"));
}

void TestFiles::neverReplacesByEachMethod_data()
{
    QTest::addColumn<NoReplaceMethod>("method");
    QTest::addColumn<QString>("kind"); // what bears the new name
    for (const auto &[label, method] :
         {std::pair{"atomic", NoReplaceMethod::Atomic}, std::pair{"hard link", NoReplaceMethod::HardLink},
          std::pair{"placeholder", NoReplaceMethod::Placeholder}}) {
        for (const char *kind : {"file", "folder", "dangling link"})
            QTest::addRow("%s, %s", label, kind) << method << QString::fromLatin1(kind);
    }
}

void TestFiles::neverReplacesByEachMethod()
{
    QFETCH(NoReplaceMethod, method);
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
    writeFile(dir.filePath("甲.txt"), "old");
    if (kind == "file")
        writeFile(dir.filePath("乙.txt"), "existing");
    else if (kind == "folder")
        QVERIFY(QDir(dir.path()).mkdir("乙.txt"));
    else
        QUILLMARK_MAKE_SYMLINK(dir.filePath("nowhere"), dir.filePath("乙.txt"));
    const auto folder = OpenFolder::open(dir.path());
    QVERIFY(folder.has_value());

    QCOMPARE(renameInFolderBy(method, *folder, "甲.txt", "乙.txt"), RenameResult::Exists);
    QCOMPARE(entries(dir.path()), (QStringList{"乙.txt", "甲.txt"}));
    QCOMPARE(readFile(dir.filePath("甲.txt")), QByteArray("old"));
    if (kind == "file")
        QCOMPARE(readFile(dir.filePath("乙.txt")), QByteArray("existing"));
    else if (kind == "folder")
        QVERIFY(QFileInfo(dir.filePath("乙.txt")).isDir());
    else
        QCOMPARE(QFileInfo(dir.filePath("乙.txt")).symLinkTarget(), dir.filePath("nowhere"));
}

void TestFiles::sameEntry_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("same");
    QTest::newRow("a name and itself") << "照片.JPG" << "照片.JPG" << true;
    QTest::newRow("two files") << "照片.JPG" << "b.JPG" << false;
    QTest::newRow("two names differing in case, two files here") << "b.JPG" << "B.JPG" << false;
    QTest::newRow("two hard links of one file") << "照片.JPG" << "link.JPG" << false;
    QTest::newRow("one absent") << "照片.JPG" << "absent.JPG" << false;
    QTest::newRow("a name that cannot stand") << "照片.JPG" << "../照片.JPG" << false;
}

// Only a file system that ignores case can show one entry under two names; here (case kept)
// the cases that must not count as one.
void TestFiles::sameEntry()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, same);
    QTemporaryDir dir;
    QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
    for (const char *name : {"照片.JPG", "b.JPG", "B.JPG"})
        writeFile(dir.filePath(QString::fromUtf8(name)), name);
    QUILLMARK_MAKE_HARD_LINK(dir.filePath("照片.JPG"), dir.filePath("link.JPG"));
    QCOMPARE(isSameEntry(dir.path(), first, second), same);
    const auto folder = OpenFolder::open(dir.path());
    QVERIFY(folder.has_value());
    QCOMPARE(folder->isSameEntry(first, second), same);
}

void TestFiles::oneSpellingListed_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("one");
    QTest::newRow("the first listed, the second not") << "IMG0.JPG" << "img0.JPG" << true;
    QTest::newRow("the second listed, the first not") << "img0.JPG" << "IMG0.JPG" << true;
    QTest::newRow("both listed: two files") << "b.JPG" << "B.JPG" << false;
    QTest::newRow("neither listed") << "x.JPG" << "X.JPG" << false;
    QTest::newRow("a name that cannot stand") << "IMG0.JPG" << "../IMG0.JPG" << false;
}

// Where a file system that ignores case gives each spelling of a name an inode number of its
// own (exFAT and FAT through FUSE), isSameEntry tells the two to be one entry when both resolve
// and the folder lists one of them only; this is that test, over a folder that keeps case.
void TestFiles::oneSpellingListed()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, one);
    QTemporaryDir dir;
    QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
    for (const char *name : {"IMG0.JPG", "b.JPG", "B.JPG"})
        writeFile(dir.filePath(QString::fromUtf8(name)), name);
    if (first == "b.JPG" && entries(dir.path()).size() < 3)
        QSKIP("b.JPG and B.JPG are one file where the file system ignores case");
    const auto folder = OpenFolder::open(dir.path());
    QVERIFY(folder.has_value());
    QCOMPARE(listsOneSpellingOnly(*folder, first, second), one);
}

void TestFiles::openFolderRenamesAndRefuses()
{
    QTemporaryDir dir;
    QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
    writeFile(dir.filePath("a.txt"), "a");
    writeFile(dir.filePath("b.txt"), "b");
    const auto folder = OpenFolder::open(dir.path());
    QVERIFY(folder.has_value());

    QCOMPARE(folder->rename("a.txt", "b.txt"), RenameResult::Exists);
    QCOMPARE(readFile(dir.filePath("b.txt")), QByteArray("b"));
    // A file renamed onto its own name is one whose new name exists.
    QCOMPARE(folder->rename("a.txt", "a.txt"), RenameResult::Exists);
    QCOMPARE(folder->rename("a.txt", "c.txt"), RenameResult::Renamed);
    QCOMPARE(entries(dir.path()), (QStringList{"b.txt", "c.txt"}));
    QCOMPARE(readFile(dir.filePath("c.txt")), QByteArray("a"));
    // A folder path that ends in its separator opens the same folder.
    const auto sameFolder = OpenFolder::open(dir.path() + '/');
    QVERIFY(sameFolder.has_value());
    QCOMPARE(sameFolder->rename("c.txt", "d.txt"), RenameResult::Renamed);
    QCOMPARE(entries(dir.path()), (QStringList{"b.txt", "d.txt"}));
}

void TestFiles::openFolderRefusesNamesThatCannotStand_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::newRow("to ..") << "a.txt" << "..";
    QTest::newRow("to .") << "a.txt" << ".";
    QTest::newRow("to empty") << "a.txt" << "";
    QTest::newRow("to a name with a slash") << "a.txt" << "sub/a.txt";
    QTest::newRow("to a name with a NUL") << "a.txt" << QString("cut") + QChar(0) + "off.txt";
    QTest::newRow("from a path with a slash") << "sub/inner.txt" << "out.txt";
    QTest::newRow("from empty") << "" << "b.txt";
}

void TestFiles::openFolderRefusesNamesThatCannotStand()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QTemporaryDir dir;
    QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
    writeFile(dir.filePath("a.txt"), "a");
    QVERIFY(QDir(dir.path()).mkdir("sub"));
    writeFile(dir.filePath("sub/inner.txt"), "inner");
    const QStringList before = entries(dir.path());
    const auto folder = OpenFolder::open(dir.path());
    QVERIFY(folder.has_value());

    SystemError why = 0;
    QCOMPARE(folder->rename(from, to, &why), RenameResult::Failed);
    QCOMPARE(why, EINVAL);
    QCOMPARE(entries(dir.path()), before);
    QCOMPARE(entries(dir.filePath("sub")), QStringList{"inner.txt"});
}

void TestFiles::openFolderFailsForTooLongName_data()
{
    QTest::addColumn<QString>("separator"); // the system the row holds on ("/" or "\\"), or both
    QTest::addColumn<QString>("tooLong");
    // POSIX counts a name's bytes (3 each for these characters in UTF-8), Windows its UTF-16 units.
    QTest::newRow("posix 86 Chinese characters, 262 bytes")
        << "/" << QString(86, QChar(u'名')) + ".txt";
    QTest::newRow("256 Chinese characters") << "" << QString(256, QChar(u'名')) + ".txt";
}

void TestFiles::openFolderFailsForTooLongName()
{
    QFETCH(QString, separator);
    QFETCH(QString, tooLong);
    if (!separator.isEmpty() && separator != QString(folderSeparator()))
        QSKIP("a row of the other system's rule");
    QTemporaryDir dir;
    QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
    writeFile(dir.filePath("a.txt"), "a");
    const auto folder = OpenFolder::open(dir.path());
    QVERIFY(folder.has_value());
    SystemError why = 0;
    QCOMPARE(folder->rename("a.txt", tooLong, &why), RenameResult::Failed);
    QCOMPARE(why, ENAMETOOLONG);
    QCOMPARE(entries(dir.path()), QStringList{"a.txt"});
}

void TestFiles::openFolderRenamesWithin_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<RenameResult>("result");
    QTest::newRow("free name") << "a.txt" << "c.txt" << RenameResult::Renamed;
    QTest::newRow("Chinese names") << "照片.JPG" << "相片01.JPG" << RenameResult::Renamed;
    QTest::newRow("taken name") << "a.txt" << "b.txt" << RenameResult::Exists;
    QTest::newRow("255 bytes fit") << "a.txt" << QString(255, u'n') << RenameResult::Renamed;
    QTest::newRow("85 Chinese characters, 255 bytes")
        << "a.txt" << QString(85, QChar(u'名')) << RenameResult::Renamed;
    // 258 bytes are too many where a name's limit counts bytes (POSIX), 86 units are few enough
    // where it counts UTF-16 units (Windows).
    QTest::newRow("86 Chinese characters, 258 bytes")
        << "a.txt" << QString(86, QChar(u'名'))
        << (folderSeparator() == u'/' ? RenameResult::Failed : RenameResult::Renamed);
    QTest::newRow("far too long, 4 000 bytes")
        << "a.txt" << QString(1000, u'x') + QString(1000, QChar(u'名')) << RenameResult::Failed;
    QTest::newRow("absent file") << "x.txt" << "c.txt" << RenameResult::Failed;
    QTest::newRow("separator") << "a.txt" << "sub/c.txt" << RenameResult::Failed;
    QTest::newRow("parent") << "a.txt" << ".." << RenameResult::Failed;
    QTest::newRow("NUL") << "a.txt" << QString("c") + QChar(0) + "d" << RenameResult::Failed;
    // Names are looked at four units at a time: a separator or NUL in every place of a four
    // and in the units after the last four, and characters that only share a byte with
    // either.
    QTest::newRow("separator in the second four of six units") << "a.txt" << "subf/c"
                                                               << RenameResult::Failed;
    QTest::newRow("NUL last of five units") << "a.txt" << QString("abcd") + QChar(0)
                                            << RenameResult::Failed;
    QTest::newRow("NUL in the last group of seventeen units")
        << "a.txt" << QString("abcdefghijklmnop") + QChar(0) << RenameResult::Failed;
    QTest::newRow("separator after eight units") << "a.txt" << "subfolder/c.txt"
                                                 << RenameResult::Failed;
    QTest::newRow("NUL among the last units") << "a.txt" << QString("abcdefgh.tx") + QChar(0)
                                              << RenameResult::Failed;
    QTest::newRow("characters sharing a byte with / and NUL")
        << "a.txt" << QString::fromUtf16(u"ab\u2F00\u2F2F\u0100cdef.txt") << RenameResult::Renamed;
}

void TestFiles::openFolderRenamesWithin()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(RenameResult, result);
    QTemporaryDir dir;
    QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
    for (const char *name : {"a.txt", "b.txt", "照片.JPG"})
        writeFile(dir.filePath(QString::fromUtf8(name)), name);
    QVERIFY(QDir(dir.path()).mkdir("sub"));
    QVERIFY(QDir(dir.path()).mkdir("subfolder"));
    QVERIFY(QDir(dir.path()).mkdir("subf"));
    const QStringList before = entries(dir.path());
    auto folder = OpenFolder::open(dir.path());
    QVERIFY(folder.has_value());

    QCOMPARE(folder->rename(from, to), result);
    QStringList expected = before;
    if (result == RenameResult::Renamed) {
        expected.removeOne(from);
        expected.append(to);
        expected.sort();
        QCOMPARE(readFile(dir.filePath(to)), from.toUtf8());
    }
    QCOMPARE(entries(dir.path()), expected);
    QVERIFY(entries(dir.filePath("sub")).isEmpty());
    QVERIFY(entries(dir.filePath("subfolder")).isEmpty());
    QVERIFY(entries(dir.filePath("subf")).isEmpty());
}

void TestFiles::renameMissingSourceFails()
{
    QTemporaryDir dir;
    QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
    const auto folder = OpenFolder::open(dir.path());
    QVERIFY(folder.has_value());
    SystemError why = 0;
    QCOMPARE(folder->rename("absent.txt", "b.txt", &why), RenameResult::Failed);
    QCOMPARE(why, ENOENT);
    // A folder that is not there cannot be opened to rename in.
    const auto missing = OpenFolder::open(dir.filePath("no such folder"));
    QVERIFY(!missing.has_value());
    QCOMPARE(missing.error(), ENOENT);
    QVERIFY(entries(dir.path()).isEmpty());
}

void TestFiles::appendFileAppendsAndCreates()
{
    QTemporaryDir dir;
    QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
    {
        auto file = AppendFile::open(dir.path(), "日志.txt");
        QVERIFY(file.has_value());
        QVERIFY(file->append("one\r\n").has_value());
        // Each append is on disk before the next call, with no flush in between.
        QCOMPARE(readFile(dir.filePath("日志.txt")), QByteArray("one\r\n"));
        QVERIFY(file->append("two\r\n").has_value());
    }
    {
        auto file = AppendFile::open(dir.path(), "日志.txt");
        QVERIFY(file.has_value());
        QVERIFY(file->append("three\r\n").has_value());
        file->close();
        QCOMPARE(file->append("lost").error(), EBADF);
    }
    QCOMPARE(readFile(dir.filePath("日志.txt")), QByteArray("one\r\ntwo\r\nthree\r\n"));
}

// A log a run made and could not write to goes again when it is closed; one that was there, one
// that took a line, one another program holds open and one whose name another file took stay.
void TestFiles::unusedAppendFileRemovedOnlyWhenMadeByThisOpen_data()
{
    QTest::addColumn<bool>("before");
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<Meanwhile>("meanwhile");
    QTest::addColumn<bool>("kept");
    QTest::newRow("made, nothing written: removed")
        << false << QByteArray() << Meanwhile::Nothing << false;
    QTest::newRow("there before, empty: kept") << true << QByteArray() << Meanwhile::Nothing << true;
    QTest::newRow("made, a line written: kept")
        << false << QByteArray("one\r\n") << Meanwhile::Nothing << true;
#ifdef Q_OS_WIN
    // Windows keeps another file from taking an open log's name, but not a reader from it.
    QTest::newRow("made, held open by another program: kept")
        << false << QByteArray() << Meanwhile::HeldByAnotherProgram << true;
#else
    QTest::newRow("made, its name then another file's: that one kept")
        << false << QByteArray() << Meanwhile::ReplacedByName << true;
#endif
}

void TestFiles::unusedAppendFileRemovedOnlyWhenMadeByThisOpen()
{
    QFETCH(bool, before);
    QFETCH(QByteArray, line);
    QFETCH(Meanwhile, meanwhile);
    QFETCH(bool, kept);
    QTemporaryDir dir;
    QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
    const QString path = dir.filePath(u"日志.txt"_s);
    if (before)
        writeFile(path, {});
    auto folder = OpenFolder::open(dir.path());
    QVERIFY(folder.has_value());
    auto file = AppendFile::open(*folder, u"日志.txt"_s);
    QVERIFY(file.has_value());
    if (!line.isEmpty())
        QVERIFY(file->append(line).has_value());
    QFile other(path);
    if (meanwhile == Meanwhile::HeldByAnotherProgram)
        QVERIFY(other.open(QIODevice::ReadOnly));
    if (meanwhile == Meanwhile::ReplacedByName) {
        writeFile(dir.filePath(u"other.txt"_s), {});
        QCOMPARE(std::rename(QFile::encodeName(dir.filePath(u"other.txt"_s)).constData(),
                             QFile::encodeName(path).constData()),
                 0);
    }
    file->closeRemovingIfUnused(*folder, u"日志.txt"_s);
    other.close();
    QCOMPARE(QFile::exists(path), kept);
    if (kept)
        QCOMPARE(readFile(path), line);
    QCOMPARE(file->append("late").error(), EBADF); // closed either way
}

void TestFiles::appendGoesOutWholeOrNotAtAll_data()
{
    QTest::addColumn<qint64>("room"); // bytes the disk still takes after the first line
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("written");
    QTest::newRow("part of the line fits") << qint64(3) << QByteArray("二行\r\n") << false;
    QTest::newRow("nothing fits") << qint64(0) << QByteArray("two\r\n") << false;
    QTest::newRow("the line fits exactly") << qint64(5) << QByteArray("two\r\n") << true;
}

void TestFiles::appendGoesOutWholeOrNotAtAll()
{
    QFETCH(qint64, room);
    QFETCH(QByteArray, line);
    QFETCH(bool, written);
    QUILLMARK_NEED_FILE_SIZE_CAP();
    QTemporaryDir dir;
    QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
    const QByteArray first = "one\r\n";
    auto file = AppendFile::open(dir.path(), "log.txt");
    QVERIFY(file.has_value());
    QVERIFY(file->append(first).has_value());
    {
        const FileSizeCap cap(first.size() + room);
        QVERIFY(cap.isSet());
        const auto appended = file->append(line);
        QCOMPARE(appended.has_value(), written);
        if (!written)
            QCOMPARE(appended.error(), EFBIG);
    }
    QCOMPARE(readFile(dir.filePath("log.txt")), written ? first + line : first);
    // The next line starts where a whole line ended.
    QVERIFY(file->append("three\r\n").has_value());
    QCOMPARE(readFile(dir.filePath("log.txt")),
             (written ? first + line : first) + "three\r\n");
}

void TestFiles::appendFileRefusesSymlink()
{
    QTemporaryDir dir;
    QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
    writeFile(dir.filePath("target.txt"), "precious");
    QUILLMARK_MAKE_SYMLINK(dir.filePath("target.txt"), dir.filePath("log.txt"));
    QUILLMARK_MAKE_SYMLINK(dir.filePath("absent.txt"), dir.filePath("dangling.txt"));

    auto file = AppendFile::open(dir.path(), "log.txt");
    QVERIFY(!file.has_value());
    QCOMPARE(file.error(), ELOOP);
    auto dangling = AppendFile::open(dir.path(), "dangling.txt");
    QVERIFY(!dangling.has_value());
    QCOMPARE(dangling.error(), ELOOP);

    QCOMPARE(readFile(dir.filePath("target.txt")), QByteArray("precious"));
    QVERIFY(!QFileInfo::exists(dir.filePath("absent.txt")));
}

void TestFiles::appendFileRefusesFolderAndMissingFolder()
{
    QTemporaryDir dir;
    QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
    QVERIFY(QDir(dir.path()).mkdir("log.txt"));
    auto folder = AppendFile::open(dir.path(), "log.txt");
    QVERIFY(!folder.has_value());
    QCOMPARE(folder.error(), EISDIR);

    auto missing = AppendFile::open(dir.filePath("no such folder"), "log.txt");
    QVERIFY(!missing.has_value());
    QCOMPARE(missing.error(), ENOENT);

    auto slash = AppendFile::open(dir.path(), "log.txt/inner");
    QVERIFY(!slash.has_value());
    QCOMPARE(entries(dir.filePath("log.txt")), QStringList{});
}

// Whether a program reads the FIFO or not, appending to it is refused for what it is, and
// nothing waits.
void TestFiles::appendFileRefusesAFifo()
{
    QTemporaryDir dir;
    QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
    QUILLMARK_MAKE_FIFO(dir.filePath("log.txt"));
    QCOMPARE(AppendFile::probe(dir.path(), "log.txt").error(), notRegularFileError);
    QCOMPARE(AppendFile::open(dir.path(), "log.txt").error(), notRegularFileError);
    const int reader = openFifoReader(dir.filePath("log.txt"));
    QVERIFY(reader >= 0);
    QCOMPARE(AppendFile::open(dir.path(), "log.txt").error(), notRegularFileError);
    closeFifoReader(reader);
}

void TestFiles::probeTellsWithoutTouching()
{
    QTemporaryDir dir;
    QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
    QVERIFY(AppendFile::probe(dir.path(), "new.txt").has_value());
    QVERIFY(entries(dir.path()).isEmpty());

    writeFile(dir.filePath("old.txt"), "old");
    QVERIFY(AppendFile::probe(dir.path(), "old.txt").has_value());
    QCOMPARE(readFile(dir.filePath("old.txt")), QByteArray("old"));

    QVERIFY(!AppendFile::probe(dir.filePath("no such folder"), "new.txt").has_value());

    QUILLMARK_MAKE_SYMLINK(dir.filePath("old.txt"), dir.filePath("link.txt"));
    QCOMPARE(AppendFile::probe(dir.path(), "link.txt").error(), ELOOP);
}

void TestFiles::replacingFileReplacesLinkItself()
{
    QTemporaryDir dir;
    QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
    writeFile(dir.filePath("target.txt"), "precious");
    QUILLMARK_MAKE_SYMLINK(dir.filePath("target.txt"), dir.filePath("清单.txt"));

    auto file = ReplacingFile::create(dir.path(), "清单.txt");
    QVERIFY(file.has_value());
    QVERIFY(file->write("new list\r\n").has_value());
    QVERIFY(file->commit().has_value());

    QCOMPARE(readFile(dir.filePath("target.txt")), QByteArray("precious"));
    const QFileInfo written(dir.filePath("清单.txt"));
    QVERIFY(!written.isSymLink());
    QCOMPARE(readFile(dir.filePath("清单.txt")), QByteArray("new list\r\n"));
    QCOMPARE(entries(dir.path()), (QStringList{"target.txt", "清单.txt"}));
}

// A list run killed half-way leaves its hidden temporary file behind; the next one in that folder
// removes it. A file another list run is writing right now, one still being made (POSIX: no
// permission yet) or held open by another program (Windows), and one of a name no list run
// gives are left alone.
void TestFiles::replacingFileRemovesOnlyStaleTemporaryFiles()
{
    QTemporaryDir dir;
    QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
    const auto make = [&](const QString &name, QFile::Permissions permissions) {
        QFile file(dir.filePath(name));
        return file.open(QIODevice::WriteOnly) && file.write("partial") > 0
            && file.setPermissions(permissions);
    };
    const QFile::Permissions ordinary = QFile::ReadOwner | QFile::WriteOwner;
    // What a writer killed half-way leaves: written, its permissions given, no one holding it.
    QVERIFY(make(u".quillmark-0.tmp"_s, ordinary));
    QVERIFY(make(u".quillmark-2.tmp"_s, ordinary));
#ifdef Q_OS_WIN
    QFile held(dir.filePath(u".quillmark-3.tmp"_s));
    QVERIFY(held.open(QIODevice::WriteOnly) && held.write("partial") > 0);
#else
    QVERIFY(make(u".quillmark-3.tmp"_s, {})); // still being made
#endif
    QVERIFY(make(u".quillmark-x1.tmp"_s, ordinary)); // not a name a list run gives

    auto writing = ReplacingFile::create(dir.path(), u"other.txt"_s); // alive meanwhile
    QVERIFY(writing.has_value());
    // The stale first name went, and the writer took it.
    QVERIFY(QFile::exists(dir.filePath(u".quillmark-0.tmp"_s)));
    auto file = ReplacingFile::create(dir.path(), u"list.txt"_s);
    QVERIFY(file.has_value());
    QVERIFY(file->write("line\r\n").has_value());
    QVERIFY(file->commit().has_value());
    QVERIFY(writing->write("other\r\n").has_value());
    QVERIFY(writing->commit().has_value());

    QStringList names = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    QCOMPARE(names, (QStringList{u".quillmark-3.tmp"_s, u".quillmark-x1.tmp"_s, u"list.txt"_s,
                                 u"other.txt"_s}));
    QFile list(dir.filePath(u"list.txt"_s));
    QVERIFY(list.open(QIODevice::ReadOnly));
    QCOMPARE(list.readAll(), QByteArray("line\r\n"));
}

void TestFiles::replacingFileDiscardedLeavesOldFile()
{
    QTemporaryDir dir;
    QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
    writeFile(dir.filePath("list.txt"), "old list");
    {
        auto file = ReplacingFile::create(dir.path(), "list.txt");
        QVERIFY(file.has_value());
        QVERIFY(file->write(QByteArray(100 * 1024, 'x')).has_value()); // past its buffer
        QCOMPARE(entries(dir.path()).size(), 2); // the file beside it while it is written
    }
    QCOMPARE(entries(dir.path()), QStringList{"list.txt"});
    QCOMPARE(readFile(dir.filePath("list.txt")), QByteArray("old list"));
}

void TestFiles::listsFilesAndSubfolders()
{
    QTemporaryDir dir;
    QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
    writeFile(dir.filePath("b.txt"), "");
    writeFile(dir.filePath("文件.JPG"), "");
    writeFile(dir.filePath(".hidden"), "");
    QVERIFY(QDir(dir.path()).mkdir("子文件夹"));
    QVERIFY(QFile::link(dir.filePath("b.txt"), dir.filePath("link.txt")));

    const auto listing = readFolder(dir.path());
    QVERIFY(listing.has_value());
    QStringList files;
    listing->forEachFile([&](QByteArrayView name) { files.append(QString::fromUtf8(name)); });
    QCOMPARE(listing->fileCount, files.size());
    files.sort();
    QCOMPARE(files, (QStringList{"b.txt", "link.txt", "文件.JPG"}));
    QCOMPARE(listing->subfolders, QStringList{"子文件夹"});
    QVERIFY(!readFolder(dir.filePath("no such folder")).has_value());

    // Every entry a new name could collide with: hidden ones, folders and links too. And which of them are no regular file.
    QVERIFY(QFile::link(dir.filePath("nowhere"), dir.filePath("dangling")));
    auto all = listAllEntries(dir.path());
    QVERIFY(all.has_value());
    all->names.sort();
    QCOMPARE(all->names,
             (QStringList{".hidden", "b.txt", "dangling", "link.txt", "子文件夹", "文件.JPG"}));
    all->notRegularFiles.sort();
#ifdef Q_OS_WIN
    // QFile::link makes shortcut files there, which are regular files.
    QCOMPARE(all->notRegularFiles, QStringList{"子文件夹"});
#else
    QCOMPARE(all->notRegularFiles, (QStringList{"dangling", "link.txt", "子文件夹"}));
#endif
    auto others = listNotRegularFiles(dir.path());
    QVERIFY(others.has_value());
    others->sort();
    QCOMPARE(*others, all->notRegularFiles);
    QStringList visited, visitedOthers;
    QVERIFY(visitAllEntries(dir.path(), [&](const QString &name, bool regularFile) {
                visited.append(name);
                if (!regularFile)
                    visitedOthers.append(name);
            }).has_value());
    visited.sort();
    visitedOthers.sort();
    QCOMPARE(visited, all->names);
    QCOMPARE(visitedOthers, all->notRegularFiles);
    QVERIFY(!visitAllEntries(dir.filePath("no such folder"), [](const QString &, bool) {})
                 .has_value());
}

// A Linux name is bytes: one that is not valid UTF-8 (or starts with a byte-order mark, which
// reading drops) has a text that names another entry or none. Its subfolder is not listed, its
// name is no entry a new name could collide with, a path through it is refused, and its file's
// bytes are handed on as they are, for the file list to tell.
void TestFiles::namesThatCannotBeReadExactly()
{
    QTemporaryDir dir;
    QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
    const EmptiedByBytes emptied(dir.path());
    const QByteArray at = QFile::encodeName(dir.path()) + '/';
    QUILLMARK_MAKE_FILE_OF_BYTES(at + "\xff.JPG");
    QUILLMARK_MAKE_FILE_OF_BYTES(at + "\xef\xbb\xbf" "a.JPG");
    QUILLMARK_MAKE_FOLDER_OF_BYTES(at + "\xfe");
    // Valid names, one of them the replacement character's own bytes.
    QUILLMARK_MAKE_FOLDER_OF_BYTES(at + "\xef\xbf\xbd");
    writeFile(dir.filePath(u"\uFFFD.JPG"_qs), "");

    const auto listing = readFolder(dir.path());
    QVERIFY(listing.has_value());
    QList<QByteArray> files;
    listing->forEachFile([&](QByteArrayView name) { files.append(name.toByteArray()); });
    std::sort(files.begin(), files.end());
    QCOMPARE(files, (QList<QByteArray>{"\xef\xbb\xbf" "a.JPG", "\xef\xbf\xbd.JPG", "\xff.JPG"}));
    QCOMPARE(listing->subfolders, QStringList{u"\uFFFD"_qs});

    auto all = listAllEntries(dir.path());
    QVERIFY(all.has_value());
    all->names.sort();
    QCOMPARE(all->names, (QStringList{u"\uFFFD"_qs, u"\uFFFD.JPG"_qs}));
    QCOMPARE(all->notRegularFiles, QStringList{u"\uFFFD"_qs});
    QCOMPARE(listNotRegularFiles(dir.path()).value_or(QStringList{}), QStringList{u"\uFFFD"_qs});

#ifdef Q_OS_UNIX
    QCOMPARE(::symlink("\xfe", at + "link"), 0);
    const auto throughLink = resolveFolder(dir.filePath("link"));
    QVERIFY(!throughLink.has_value());
    QCOMPARE(throughLink.error(), undecodableNameError);
#endif
}

void TestFiles::openFolderHoldsRegularFilesOnly_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("held");
    QTest::newRow("a regular file") << "file.txt" << true;
    QTest::newRow("a Chinese name") << "照片.JPG" << true;
    QTest::newRow("no such entry") << "absent.txt" << false;
    QTest::newRow("another case of the name") << "FILE.txt" << false;
    QTest::newRow("a subfolder") << "folder" << false;
    QTest::newRow("a name that cannot stand") << "../file.txt" << false;
#ifndef Q_OS_WIN
    // QFile::link makes shortcut files on Windows, which are regular files.
    QTest::newRow("a link to a file") << "link.txt" << false;
    QTest::newRow("a FIFO") << "fifo" << false;
#endif
}

// What the undo asks of the open folder for a name the log gives: a regular file of exactly
// that name, nothing else that stands under it.
void TestFiles::openFolderHoldsRegularFilesOnly()
{
    QFETCH(QString, name);
    QFETCH(bool, held);
    QTemporaryDir dir;
    QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
    writeFile(dir.filePath("file.txt"), "");
    writeFile(dir.filePath("照片.JPG"), "");
    QVERIFY(QDir(dir.path()).mkdir("folder"));
    if (name == "link.txt")
        QUILLMARK_MAKE_SYMLINK(dir.filePath("file.txt"), dir.filePath("link.txt"));
    if (name == "fifo")
        QUILLMARK_MAKE_FIFO(dir.filePath("fifo"));
    if (name == "FILE.txt" && entryExists(dir.path(), "FILE.txt"))
        QSKIP("the file system ignores case");
    const auto folder = OpenFolder::open(dir.path());
    QVERIFY(folder.has_value());

    QCOMPARE(folder->holdsFile(name), held);
}

void TestFiles::readFilePartReadsFilesOnly_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("maxBytes");
    QTest::addColumn<QByteArray>("content"); // when error is 0
    QTest::addColumn<int>("error");
    const QByteArray log("a\r\n\xb8\xc4");
    QTest::newRow("a file, all of it") << "log.txt" << qint64(100) << log << 0;
    QTest::newRow("a file, exactly its size") << "log.txt" << qint64(log.size()) << log << 0;
    QTest::newRow("a file, its last bytes") << "log.txt" << qint64(3) << log.right(3) << 0;
    QTest::newRow("an empty file") << "empty.txt" << qint64(10) << QByteArray() << 0;
    QTest::newRow("no such file") << "absent.txt" << qint64(10) << QByteArray() << ENOENT;
    QTest::newRow("a link to the file") << "link.txt" << qint64(10) << QByteArray() << ELOOP;
    QTest::newRow("a folder") << "folder" << qint64(10) << QByteArray() << EISDIR;
    QTest::newRow("a FIFO") << "fifo" << qint64(10) << QByteArray() << notRegularFileError;
    QTest::newRow("a name that cannot stand") << "../log.txt" << qint64(10) << QByteArray()
                                              << EINVAL;
}

void TestFiles::readFilePartReadsFilesOnly()
{
    QFETCH(QString, name);
    QFETCH(qint64, maxBytes);
    QFETCH(QByteArray, content);
    QFETCH(int, error);
    QTemporaryDir dir;
    QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
    writeFile(dir.filePath("log.txt"), "a\r\n\xb8\xc4");
    writeFile(dir.filePath("empty.txt"), "");
    QVERIFY(QDir(dir.path()).mkdir("folder"));
    // The link and the FIFO only for their own rows, where the system can make them.
    if (name == "link.txt")
        QUILLMARK_MAKE_SYMLINK(dir.filePath("log.txt"), dir.filePath("link.txt"));
    if (name == "fifo")
        QUILLMARK_MAKE_FIFO(dir.filePath("fifo"));

    const auto read = readFilePart(dir.path(), name, -1, maxBytes);
    if (error == 0) {
        QVERIFY(read.has_value());
        QCOMPARE(read->bytes, content);
        QCOMPARE(read->size, qint64(content.isEmpty() ? 0 : 5));
        // Any stretch of it, by its end.
        if (read->size > 1) {
            const auto before = readFilePart(dir.path(), name, read->size - 1, 2);
            QVERIFY(before.has_value());
            QCOMPARE(before->bytes, QByteArray("a\r\n\xb8\xc4").mid(read->size - 3, 2));
            QCOMPARE(before->start, read->size - 3);
        }
    } else {
        QVERIFY(!read.has_value());
        QCOMPARE(read.error(), error);
    }
}

void TestFiles::predictorAgreesWithRename_data()
{
    QTest::addColumn<QString>("separator"); // the system the row holds on ("/" or "\\"), or both
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<RenameResult>("result");
    QTest::newRow("free name") << "" << "a.txt" << "c.txt" << RenameResult::Renamed;
    QTest::newRow("taken name") << "" << "a.txt" << "b.txt" << RenameResult::Exists;
    QTest::newRow("absent file") << "" << "x.txt" << "c.txt" << RenameResult::Failed;
    QTest::newRow("absent file, taken name") << "" << "x.txt" << "b.txt" << RenameResult::Failed;
    QTest::newRow("255 bytes fit") << "" << "a.txt" << QString(255, u'n') << RenameResult::Renamed;
    QTest::newRow("256 bytes do not") << "" << "a.txt" << QString(256, u'n') << RenameResult::Failed;
    // POSIX counts a name's bytes, Windows its UTF-16 units.
    QTest::newRow("posix 86 Chinese characters, 258 bytes")
        << "/" << "a.txt" << QString(86, u'名') << RenameResult::Failed;
    QTest::newRow("windows 86 Chinese characters, 86 units")
        << "\\" << "a.txt" << QString(86, u'名') << RenameResult::Renamed;
    QTest::newRow("windows 256 Chinese characters")
        << "\\" << "a.txt" << QString(256, u'名') << RenameResult::Failed;
    QTest::newRow("separator") << "" << "a.txt" << "d/c.txt" << RenameResult::Failed;
    QTest::newRow("parent") << "" << "a.txt" << ".." << RenameResult::Failed;
    QTest::newRow("empty") << "" << "a.txt" << "" << RenameResult::Failed;
    QTest::newRow("NUL") << "" << "a.txt" << QString("c") + QChar(0) << RenameResult::Failed;
}

// The prediction, from the names' presence as the folder tells it, is what the rename then does.
void TestFiles::predictorAgreesWithRename()
{
    QFETCH(QString, separator);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(RenameResult, result);
    if (!separator.isEmpty() && separator != QString(folderSeparator()))
        QSKIP("a row of the other system's rule");
    QTemporaryDir dir;
    QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
    writeFile(dir.filePath("a.txt"), "a");
    writeFile(dir.filePath("b.txt"), "b");
    QVERIFY(QDir().mkdir(dir.filePath("d")));
    const QStringList before = entries(dir.path());

    const bool fromPresent = entryExists(dir.path(), from);
    const bool toPresent = entryExists(dir.path(), to);
    const RenamePredictor predictor(dir.path());
    const RenameResult predicted = predictor.predict(from, to, fromPresent, toPresent);
    QCOMPARE(predicted, result);
    // It knows whether the folder's file system tells "A.txt" from "a.txt": a Linux temporary
    // folder does, NTFS does not.
    QCOMPARE(predictor.comparesNamesExactly(), !entryExists(dir.path(), "A.txt"));
    QCOMPARE(entries(dir.path()), before);
    const auto folder = OpenFolder::open(dir.path());
    QVERIFY(folder.has_value());
    QCOMPARE(folder->rename(from, to), predicted);
}

void TestFiles::resolveFolderAsTheSystemDoes_data()
{
    QTest::addColumn<QString>("separator"); // the system the row holds on ("/" or "\\"), or both
    QTest::addColumn<QString>("path");     // under the temporary folder
    QTest::addColumn<QString>("resolved"); // under the temporary folder; empty for an error
    QTest::addColumn<int>("error");
    QTest::newRow("a folder") << "" << "here" << "here" << 0;
    QTest::newRow("trailing slash and dot") << "" << "here/./" << "here" << 0;
    QTest::newRow("a link to a folder") << "" << "here/link" << "there/inner" << 0;
    QTest::newRow("a link, then ..") << "" << "here/link/.." << "there" << 0;
    QTest::newRow("a Chinese name") << "" << "there/文件夹" << "there/文件夹" << 0;
    QTest::newRow("nothing there") << "" << "absent" << "" << ENOENT;
    QTest::newRow("a file") << "" << "here/a.txt" << "" << ENOTDIR;
    // POSIX walks the path, Windows takes ".." by its text.
    QTest::newRow("posix through a file") << "/" << "here/a.txt/.." << "" << ENOTDIR;
    QTest::newRow("windows through a file") << "\\" << "here/a.txt/.." << "here" << 0;
    QTest::newRow("a dangling link") << "" << "here/dangling" << "" << ENOENT;
    QTest::newRow("a link to itself") << "" << "here/loop" << "" << ELOOP;
}

void TestFiles::resolveFolderAsTheSystemDoes()
{
    QFETCH(QString, separator);
    QFETCH(QString, path);
    QFETCH(QString, resolved);
    QFETCH(int, error);
    if (!separator.isEmpty() && separator != QString(folderSeparator()))
        QSKIP("a row of the other system's rule");
    QTemporaryDir dir;
    QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
    // The temporary folder itself may lie behind a link (/tmp on some systems).
    const QString root = QFileInfo(dir.path()).canonicalFilePath();
    QVERIFY(QDir().mkpath(root + "/here") && QDir().mkpath(root + "/there/inner")
            && QDir().mkpath(root + "/there/文件夹"));
    writeFile(root + "/here/a.txt", "a");
    if (path.startsWith("here/link"))
        QUILLMARK_MAKE_SYMLINK(root + "/there/inner", root + "/here/link");
    if (path == "here/dangling")
        QUILLMARK_MAKE_SYMLINK(root + "/nowhere", root + "/here/dangling");
    if (path == "here/loop")
        QUILLMARK_MAKE_SYMLINK(root + "/here/loop", root + "/here/loop");

    const auto result = resolveFolder(root + u'/' + path);
    if (error == 0) {
        QVERIFY2(result.has_value(), qPrintable(QString::number(result.error())));
        // In the system's own path form.
        QCOMPARE(*result, absoluteCleanPath(root + u'/' + resolved));
    } else {
        QVERIFY(!result.has_value());
        QCOMPARE(result.error(), error);
    }
}

// Which names the system hides by the name alone. Each row names the system it holds on ("/" or
// "\\" as the separator), and runs where that is this system's separator.
void TestFiles::hiddenNames_data()
{
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("hidden");
    QTest::newRow("posix leading dot") << "/" << ".b.txt" << true;
    QTest::newRow("posix a dot alone before the extension") << "/" << ".txt" << true;
    QTest::newRow("posix dots inside") << "/" << "x..txt" << false;
    QTest::newRow("posix ordinary") << "/" << "照片.JPG" << false;
    // Windows hides by attribute: a leading dot is an ordinary name there.
    QTest::newRow("windows leading dot") << "\\" << ".b.txt" << false;
    QTest::newRow("windows ordinary") << "\\" << "照片.JPG" << false;
}

void TestFiles::hiddenNames()
{
    QFETCH(QString, separator);
    QFETCH(QString, name);
    QFETCH(bool, hidden);
    if (separator != QString(folderSeparator()))
        QSKIP("a row of the other system's rule");
    QCOMPARE(isHiddenName(name), hidden);
}

// Windows' old limit for a path is 260 characters (MAX_PATH): in a folder whose path is longer,
// everything a run and the file list ask of the folder works as in any other.
void TestFiles::folderPathLongerThanMaxPath()
{
    QTemporaryDir dir;
    QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
    QString path = dir.path();
    while (path.size() < 300)
        path += QStringLiteral("/照片文件夹_") + QString(50, u'x');
    QVERIFY(QDir().mkpath(path));
    writeFile(path + "/IMG_1.JPG", "1");

    QVERIFY(canReadFolder(path));
    const auto resolved = resolveFolder(path);
    QVERIFY2(resolved.has_value(), qPrintable(QString::number(resolved.error())));
    QCOMPARE(QFileInfo(*resolved), QFileInfo(path));
    const auto listing = readFolder(path);
    QVERIFY2(listing.has_value(), qPrintable(QString::number(listing.error())));
    QCOMPARE(listing->fileCount, 1);

    auto folder = OpenFolder::open(path);
    QVERIFY2(folder.has_value(), qPrintable(QString::number(folder.error())));
    QCOMPARE(folder->rename("IMG_1.JPG", "三亚0.JPG"), RenameResult::Renamed);
    QVERIFY(folder->isSameEntry("三亚0.JPG", "三亚0.JPG"));
    auto log = AppendFile::open(*folder, "QuillmarkLog.txt");
    QVERIFY2(log.has_value(), qPrintable(QString::number(log.error())));
    QVERIFY(log->append("line\r\n").has_value());
    log->close();
    QCOMPARE(readFilePart(path, "QuillmarkLog.txt", -1, 100).value_or(FilePart{}).bytes,
             QByteArray("line\r\n"));
    QCOMPARE(entries(path), (QStringList{"QuillmarkLog.txt", "三亚0.JPG"}));
}

#ifdef Q_OS_WIN
// Another program holding the file open (a viewer, Explorer's thumbnails, a virus scan) refuses
// the rename with a sharing violation for a moment: the rename tries again for about half a
// second, six tries in all.
void TestFiles::renameHeldUpByAnotherProgram_data()
{
    QTest::addColumn<int>("refusals");
    QTest::addColumn<RenameResult>("result");
    QTest::newRow("let go after three tries") << 3 << RenameResult::Renamed;
    QTest::newRow("let go before the last try") << 5 << RenameResult::Renamed;
    QTest::newRow("held open throughout") << 6 << RenameResult::Failed;
}

void TestFiles::renameHeldUpByAnotherProgram()
{
    QFETCH(int, refusals);
    QFETCH(RenameResult, result);
    QTemporaryDir dir;
    QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
    writeFile(dir.filePath("a.JPG"), "a");
    const auto folder = OpenFolder::open(dir.path());
    QVERIFY(folder.has_value());
    refuseRenamesForTests(refusals);
    SystemError why = 0;
    const RenameResult renamed = folder->rename("a.JPG", "b.JPG", &why);
    refuseRenamesForTests(0);
    QCOMPARE(renamed, result);
    // The reason of a file held open through every try.
    QCOMPARE(why, result == RenameResult::Failed ? fileInUseError : 0);
    QCOMPARE(entries(dir.path()),
             QStringList{result == RenameResult::Renamed ? "b.JPG" : "a.JPG"});
}
#endif

QTEST_GUILESS_MAIN(TestFiles)
#include "tst_files.moc"
