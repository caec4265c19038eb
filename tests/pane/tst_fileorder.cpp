// The file list's orders by capture time and by modification time: what each file is placed
// by, ties in name order, damaged files by their last change, and the times kept for the
// snapshot so that nothing is read twice.

#include "pane/filesnapshot.h"
#include "photofiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// One file of a row: its name, its bytes and its last change (local time, today's date).
struct PhotoFile
{
    // Names differ only where the order under test needs it. Some are Chinese, or differ in the
    // case of the extension.
    QString name;
    // May be empty: a file of no bytes is a case of its own in the damaged files row.
    QByteArray bytes;
    // A time of day only. onTheDay() adds the date when the file is written.
    QTime modified;
};

// The date is fixed at 1 July 2026, the same day takenAt() writes into the EXIF text. Capture
// times and last changes therefore compare by time of day alone. Change the date in both places or
// the mixed rows lose their order.
QDateTime onTheDay(QTime time) { return QDateTime(QDate(2026, 7, 1), time); }

// The time is text such as "10:00:02", joined to the date as "2026:07:01 10:00:02". The
// sub-seconds are the digits after the decimal point, so "5" is half a second and "05" a
// twentieth. Left out, they are empty text.
QByteArray takenAt(const char *time, const char *subSeconds = "")
{
    return jpegWithExif({QByteArray("2026:07:01 ") + time, subSeconds, {}});
}

// Stops at the first file that cannot be written and leaves the earlier ones in place. Callers
// have to check the result, or they would test a half-filled folder.
bool writeAll(const QString &folder, const QList<PhotoFile> &files)
{
    for (const PhotoFile &file : files) {
        if (!writePhoto(folder + u'/' + file.name, file.bytes, onTheDay(file.modified)))
            return false;
    }
    return true;
}

// a.JPG and b.JPG taken at these times, both last changed at noon.
QList<PhotoFile> takenAtNoonChanged(const char *aTaken, const char *bTaken)
{
    // With one last change for both files, only the capture times can set them apart. A reading
    // that went wrong would show as plain name order.
    return {{u"a.JPG"_s, takenAt(aTaken), QTime(12, 0)},
            {u"b.JPG"_s, takenAt(bTaken), QTime(12, 0)}};
}

// A folder of its own holding files, and a snapshot listing its JPEGs in an order.
struct ListedPhotos
{
    // Declared before the snapshot, so it is destroyed after it: the folder outlives the object
    // that lists it.
    QTemporaryDir dir;
    FileSnapshot snapshot;

    // On failure it returns before the snapshot is touched. Pattern and order are set while no
    // folder is, so setFolder() fills the list in its final order in one go.
    bool list(const QList<PhotoFile> &files, FileOrder order = FileOrder::Taken)
    {
        if (!dir.isValid() || !writeAll(dir.path(), files))
            return false;
        snapshot.setPattern(u"*.JPG"_s);
        snapshot.setOrder(order);
        snapshot.setFolder(dir.path());
        return true;
    }
};

} // namespace

// The macro specialises a Qt template, so it stands at global scope, after the unnamed namespace
// that holds PhotoFile.
Q_DECLARE_METATYPE(PhotoFile)
Q_DECLARE_METATYPE(FileOrder)

class TestFileOrder : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test pairs this slot with orders() by the "_data" suffix and runs orders() once for each
    // row. Rename both together.
    void orders_data();
    void orders();
    void orderTimeIsTheTimePlacedBy();
    void switchingOrdersReadsNothingAgain();
    void aFileIsReadAgainOnlyWhenItChanged();
    void aRenamedFileKeepsItsTime();
    void anotherFolderIsReadAfresh();
    void readingShowsItsProgress();
};

void TestFileOrder::orders_data()
{
    // QFETCH in orders() looks the columns up by these names and types, so they have to match
    // exactly.
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QList<PhotoFile>>("files");
    QTest::addColumn<FileOrder>("order");
    QTest::addColumn<QStringList>("expected");

    // Shared by the files whose last change must not matter.
    const QTime noon(12, 0);
    QTest::newRow("capture times out of name order")
        << u"*.JPG"_s
        << QList<PhotoFile>{{u"IMG_0001.JPG"_s, takenAt("10:00:02"), noon},
                            {u"IMG_0002.JPG"_s, takenAt("10:00:00"), noon},
                            {u"IMG_0003.JPG"_s, takenAt("10:00:01"), noon}}
        << FileOrder::Taken << QStringList{u"IMG_0002.JPG"_s, u"IMG_0003.JPG"_s, u"IMG_0001.JPG"_s};
    // Both the capture times and the last changes would put IMG_0002 first, so only a true name
    // order gives the expected list.
    QTest::newRow("by name, the times ignored")
        << u"*.JPG"_s
        << QList<PhotoFile>{{u"IMG_0001.JPG"_s, takenAt("10:00:02"), QTime(9, 0)},
                            {u"IMG_0002.JPG"_s, takenAt("10:00:00"), QTime(8, 0)}}
        << FileOrder::Name << QStringList{u"IMG_0001.JPG"_s, u"IMG_0002.JPG"_s};
    // By name, "20260701_100000.jpg" would come before the camera's files. By time they run 09:00,
    // 10:00, 10:30, 11:00. The lower-case pattern has to take in the upper-case extensions too.
    QTest::newRow("a camera and a phone merged")
        << u"*.jpg"_s
        << QList<PhotoFile>{{u"IMG_0001.JPG"_s, takenAt("09:00:00"), noon},
                            {u"IMG_0002.JPG"_s, takenAt("11:00:00"), noon},
                            {u"20260701_100000.jpg"_s, takenAt("10:00:00"), noon},
                            {u"微信图片_20260701103000.jpg"_s, takenAt("10:30:00"), noon}}
        << FileOrder::Taken
        << QStringList{u"IMG_0001.JPG"_s, u"20260701_100000.jpg"_s, u"微信图片_20260701103000.jpg"_s,
                       u"IMG_0002.JPG"_s};
    // The fractions are read as decimals: 10:00:00.05, then .5, then .75. The file at 09:59:59.999
    // comes first, as whole seconds weigh more than any fraction.
    QTest::newRow("a burst within one second, by sub-seconds")
        << u"*.JPG"_s
        << QList<PhotoFile>{{u"连拍1.JPG"_s, takenAt("10:00:00", "75"), noon},
                            {u"连拍2.JPG"_s, takenAt("10:00:00", "05"), noon},
                            {u"连拍3.JPG"_s, takenAt("10:00:00", "5"), noon},
                            {u"连拍4.JPG"_s, takenAt("09:59:59", "999"), noon}}
        << FileOrder::Taken
        << QStringList{u"连拍4.JPG"_s, u"连拍2.JPG"_s, u"连拍3.JPG"_s, u"连拍1.JPG"_s};
    // The last changes of the three tied files would give 三亚a, C, 三亚b. The expected C, 三亚a, 三亚b
    // shows that a tie goes to the name and not to the last change.
    QTest::newRow("equal times in name order")
        << u"*.JPG"_s
        << QList<PhotoFile>{{u"三亚b.JPG"_s, takenAt("10:00:00"), QTime(9, 0)},
                            {u"C.JPG"_s, takenAt("10:00:00"), QTime(8, 0)},
                            {u"三亚a.JPG"_s, takenAt("10:00:00"), QTime(7, 0)},
                            {u"a.JPG"_s, takenAt("09:00:00"), QTime(7, 0)}}
        << FileOrder::Taken << QStringList{u"a.JPG"_s, u"C.JPG"_s, u"三亚a.JPG"_s, u"三亚b.JPG"_s};
    // Capture times and last changes share one scale: 08:00 taken, 09:00 changed, 10:00 taken,
    // 11:00 changed. The 06:00 last changes of a.JPG and c.JPG do not count, since both have a
    // capture time.
    QTest::newRow("no metadata, placed by the last change")
        << u"*.*"_s
        << QList<PhotoFile>{{u"a.JPG"_s, takenAt("10:00:00"), QTime(6, 0)},
                            {u"b.JPG"_s, plainJpeg(), QTime(9, 0)},
                            {u"c.JPG"_s, takenAt("08:00:00"), QTime(6, 0)},
                            {u"说明.txt"_s, "纯文字", QTime(11, 0)}}
        << FileOrder::Taken << QStringList{u"c.JPG"_s, u"b.JPG"_s, u"a.JPG"_s, u"说明.txt"_s};
    // The cut file keeps only its first 30 bytes. Its capture time of 07:00 would have put it
    // first, but it lands last by its change at 10:30.
    QTest::newRow("damaged files by their last change, the rest still ordered")
        << u"*.JPG"_s
        << QList<PhotoFile>{{u"a.JPG"_s, takenAt("10:00:00"), noon},
                            {u"empty.JPG"_s, QByteArray(), QTime(9, 30)},
                            {u"text.JPG"_s, "只是自称照片", QTime(8, 30)},
                            {u"cut.JPG"_s, takenAt("07:00:00").left(30), QTime(10, 30)},
                            {u"z.JPG"_s, takenAt("09:00:00"), noon}}
        << FileOrder::Taken
        << QStringList{u"text.JPG"_s, u"z.JPG"_s, u"empty.JPG"_s, u"a.JPG"_s, u"cut.JPG"_s};
    // A raw file keeps its EXIF IFD after image data: looked for in its first 1 MiB.
    QTest::newRow("a raw file's EXIF past the first 64 KiB, within 1 MiB")
        << u"*.*"_s
        << QList<PhotoFile>{{u"a.JPG"_s, takenAt("10:00:00"), noon},
                            {u"raw.NEF"_s,
                             exifTiff({"2026:07:01 09:00:00", {}, {}, 0, 200 * 1024}), noon}}
        << FileOrder::Taken << QStringList{u"raw.NEF"_s, u"a.JPG"_s};
    // 1100 KiB lies beyond the 1024 KiB that are searched. Had the 09:00 been found, the raw file
    // would come before a.JPG; its last change at 11:00 puts it after.
    QTest::newRow("a raw file's EXIF past the first 1 MiB, by its last change")
        << u"*.*"_s
        << QList<PhotoFile>{{u"a.JPG"_s, takenAt("10:00:00"), noon},
                            {u"raw.NEF"_s,
                             exifTiff({"2026:07:01 09:00:00", {}, {}, 0, 1100 * 1024}),
                             QTime(11, 0)}}
        << FileOrder::Taken << QStringList{u"a.JPG"_s, u"raw.NEF"_s};
    // b.JPG and d.JPG tie at 10:00 and go by name, although d.JPG has the earlier capture time.
    QTest::newRow("modification order ignores the metadata")
        << u"*.JPG"_s
        << QList<PhotoFile>{{u"a.JPG"_s, takenAt("08:00:00"), QTime(12, 0)},
                            {u"b.JPG"_s, takenAt("09:00:00"), QTime(10, 0)},
                            {u"c.JPG"_s, plainJpeg(), QTime(11, 0)},
                            {u"d.JPG"_s, takenAt("07:00:00"), QTime(10, 0)}}
        << FileOrder::Modified << QStringList{u"b.JPG"_s, u"d.JPG"_s, u"c.JPG"_s, u"a.JPG"_s};
}

void TestFileOrder::orders()
{
    QFETCH(QString, pattern);
    QFETCH(QList<PhotoFile>, files);
    QFETCH(FileOrder, order);
    QFETCH(QStringList, expected);
    QTemporaryDir dir;
    QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
    QVERIFY(writeAll(dir.path(), files));

    // Set before and after the folder is read: the same order either way.
    FileSnapshot before;
    before.setOrder(order);
    before.setPattern(pattern);
    before.setFolder(dir.path());
    QCOMPARE(before.names(), expected);

    // Here the folder is already listed when the order arrives, so setOrder() itself has to
    // rearrange the names.
    FileSnapshot after;
    after.setPattern(pattern);
    after.setFolder(dir.path());
    after.setOrder(order);
    QCOMPARE(after.names(), expected);
    // name(i) and names() have to agree index by index, after a change of order as well.
    for (qsizetype i = 0; i < expected.size(); ++i)
        QCOMPARE(after.name(i), expected[i]);

    // And back by name.
    after.setOrder(FileOrder::Name);
    QStringList byName = expected;
    // Case is ignored first, and the exact text decides only between names that are otherwise
    // equal. Distinct names thus never compare as equal, and the sorted result is the only one
    // possible.
    std::sort(byName.begin(), byName.end(), [](const QString &a, const QString &b) {
        const int folded = a.compare(b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
    QCOMPARE(after.names(), byName);
}

void TestFileOrder::orderTimeIsTheTimePlacedBy()
{
    ListedPhotos f;
    QVERIFY(f.list({{u"a.JPG"_s, takenAt("10:00:00", "5"), QTime(12, 0)},
                    {u"b.JPG"_s, plainJpeg(), QTime(9, 0)}},
                   FileOrder::Name));
    // Listed by name, a file has no time it was placed by, so even a valid index gives an empty
    // optional.
    FileSnapshot &snapshot = f.snapshot;
    QCOMPARE(snapshot.orderTime(0), std::optional<LocalTime>());

    // Milliseconds are scaled up by a million for the last argument: 500 ms becomes 500,000,000.
    const auto local = [](QTime time) {
        return localTimeOf(2026, 7, 1, time.hour(), time.minute(), time.second(),
                           time.msec() * 1'000'000);
    };
    // b.JPG has no capture time and goes by its last change at 09:00, ahead of a.JPG at
    // 10:00:00.5.
    snapshot.setOrder(FileOrder::Taken);
    QCOMPARE(snapshot.names(), (QStringList{u"b.JPG"_s, u"a.JPG"_s}));
    QCOMPARE(snapshot.orderTime(0), local(QTime(9, 0)));
    QCOMPARE(snapshot.orderTime(1), local(QTime(10, 0, 0, 500)));
    // Index 2 is one past the two files: the answer is an empty optional.
    QCOMPARE(snapshot.orderTime(2), std::optional<LocalTime>());

    // The names stay in the same sequence, but the time of a.JPG moves from its capture at
    // 10:00:00.5 to its last change at 12:00.
    snapshot.setOrder(FileOrder::Modified);
    QCOMPARE(snapshot.names(), (QStringList{u"b.JPG"_s, u"a.JPG"_s}));
    QCOMPARE(snapshot.orderTime(0), local(QTime(9, 0)));
    QCOMPARE(snapshot.orderTime(1), local(QTime(12, 0)));
}

void TestFileOrder::switchingOrdersReadsNothingAgain()
{
    // A file's content changed behind the snapshot's back, its size and last change as they
    // were: a snapshot that read it again would see the new date.
    ListedPhotos f;
    QVERIFY(f.list(takenAtNoonChanged("10:00:00", "11:00:00")));
    FileSnapshot &snapshot = f.snapshot;
    QCOMPARE(snapshot.names(), (QStringList{u"a.JPG"_s, u"b.JPG"_s}));

    // A fresh reading would find 12:00 for a.JPG and move it behind b.JPG at 11:00.
    QVERIFY(writePhoto(f.dir.filePath(u"a.JPG"_s), takenAt("12:00:00"), onTheDay(QTime(12, 0))));
    snapshot.setOrder(FileOrder::Name);
    snapshot.setOrder(FileOrder::Modified);
    snapshot.setOrder(FileOrder::Taken);
    QCOMPARE(snapshot.names(), (QStringList{u"a.JPG"_s, u"b.JPG"_s}));
    // Listing the folder again and widening the pattern must not drop the kept times either.
    snapshot.refresh();
    snapshot.setPattern(u"*.*"_s);
    QCOMPARE(snapshot.names(), (QStringList{u"a.JPG"_s, u"b.JPG"_s}));
}

// The counterpart of the test above: the same new capture time, but with a last change one minute
// later, which is enough to have the file read again.
void TestFileOrder::aFileIsReadAgainOnlyWhenItChanged()
{
    ListedPhotos f;
    QVERIFY(f.list(takenAtNoonChanged("10:00:00", "11:00:00")));
    FileSnapshot &snapshot = f.snapshot;
    QCOMPARE(snapshot.names(), (QStringList{u"a.JPG"_s, u"b.JPG"_s}));

    // A new last change: read again at the refresh.
    QVERIFY(writePhoto(f.dir.filePath(u"a.JPG"_s), takenAt("12:00:00"), onTheDay(QTime(12, 1))));
    snapshot.refresh();
    QCOMPARE(snapshot.names(), (QStringList{u"b.JPG"_s, u"a.JPG"_s}));
}

void TestFileOrder::aRenamedFileKeepsItsTime()
{
    // After a run renamed the files, the refresh knows them by their identity: nothing read.
    ListedPhotos f;
    QVERIFY(f.list(takenAtNoonChanged("11:00:00", "10:00:00")));
    FileSnapshot &snapshot = f.snapshot;
    QCOMPARE(snapshot.names(), (QStringList{u"b.JPG"_s, u"a.JPG"_s}));

    // The new names follow the capture order, b.JPG at 10:00 and a.JPG at 11:00, so the list
    // should look sorted by name as well afterwards.
    QVERIFY(QDir(f.dir.path()).rename(u"b.JPG"_s, u"三亚0.JPG"_s));
    QVERIFY(QDir(f.dir.path()).rename(u"a.JPG"_s, u"三亚1.JPG"_s));
    // Its bytes changed, size and last change kept: a reading would place it first.
    QVERIFY(writePhoto(f.dir.filePath(u"三亚1.JPG"_s), takenAt("09:00:00"), onTheDay(QTime(12, 0))));
    // With the kept 11:00, 三亚1.JPG stays second. The 09:00 now in the file would put it before
    // 三亚0.JPG at 10:00.
    snapshot.refresh();
    QCOMPARE(snapshot.names(), (QStringList{u"三亚0.JPG"_s, u"三亚1.JPG"_s}));
}

void TestFileOrder::anotherFolderIsReadAfresh()
{
    ListedPhotos f;
    QVERIFY(f.list(takenAtNoonChanged("11:00:00", "10:00:00")));
    QCOMPARE(f.snapshot.names(), (QStringList{u"b.JPG"_s, u"a.JPG"_s}));
    // The same files copied, one of them with another date, on a file system that may give
    // them the same identities: another folder's times are never taken for them.
    QTemporaryDir second;
    QVERIFY2(second.isValid(), qPrintable(second.errorString()));
    // Names and last changes equal those of the first folder. Kept times of 11:00 and 10:00 would
    // give b, a; the new 09:00 and 10:00 give a, b.
    QVERIFY(writeAll(second.path(), takenAtNoonChanged("09:00:00", "10:00:00")));
    // It has to be the same snapshot, since the times kept from the first folder live in it.
    FileSnapshot &snapshot = f.snapshot;
    snapshot.setFolder(second.path());
    QCOMPARE(snapshot.names(), (QStringList{u"a.JPG"_s, u"b.JPG"_s}));
}

void TestFileOrder::readingShowsItsProgress()
{
    QTemporaryDir dir;
    QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
    const int count = 200;
    for (int i = 0; i < count; ++i)
        QVERIFY(writeBytes(dir.filePath(u"照片%1.JPG"_s.arg(i)), takenAt("10:00:00")));
    // Pairs of files done and files in total. Declared before the snapshot, as the callback holds
    // a reference to it.
    QList<std::pair<qsizetype, qsizetype>> seen;
    FileSnapshot snapshot;
    snapshot.setPattern(u"*.JPG"_s);
    seen.clear();
    snapshot.setReadingProgress([&](qsizetype done, qsizetype total) { seen.append({done, total}); });
    snapshot.setFolder(dir.path());
    QVERIFY(seen.isEmpty()); // by name, nothing is read

    snapshot.setOrder(FileOrder::Taken);
    // At least one report between the first and the last. They are checked right after setOrder(),
    // so the reading has to be finished when that call returns.
    QVERIFY(seen.size() >= 3);
    QCOMPARE(seen.first(), std::pair(qsizetype(0), qsizetype(count)));
    QCOMPARE(seen.last(), std::pair(qsizetype(count), qsizetype(count)));
    // The count has to rise with each report: none is repeated and none goes back.
    for (qsizetype i = 1; i < seen.size(); ++i)
        QVERIFY(seen[i].first > seen[i - 1].first);

    seen.clear();
    snapshot.setOrder(FileOrder::Name);
    snapshot.setOrder(FileOrder::Taken);
    snapshot.refresh();
    QVERIFY(seen.isEmpty()); // kept: nothing to read, nothing to show

    QVERIFY(writeBytes(dir.filePath(u"照片0.JPG"_s), takenAt("11:00:00", "123456")));
    snapshot.refresh();
    // The total is 1 and not 200: it counts the files to be read, and the other 199 are kept.
    QCOMPARE(seen, (QList<std::pair<qsizetype, qsizetype>>{{0, 1}, {1, 1}}));
}

// Runs with a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TestFileOrder)
#include "tst_fileorder.moc"
