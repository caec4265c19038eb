// A file's capture time from its metadata, and no time (never a crash, a hang or an exception)
// from a damaged or hostile file.

#include "pane/capturetime.h"
#include "photofiles.h"

#include <QRandomGenerator>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Builds an expected time. The optional is dereferenced unchecked, so pass only a date and time
// that localTimeOf accepts.
LocalTime at(int year, int month, int day, int hour, int minute, int second, int nanoseconds = 0)
{
    return *localTimeOf(year, month, day, hour, minute, second, nanoseconds);
}

// The digitized date is one second after the original, so a reader that picks the wrong one gives
// 09:15:01 and fails the comparison.
const ExifDates camera{"2026:07:01 09:15:00", "25", "2026:07:01 09:15:01"};

// Where jpegWithExif's TIFF structure starts: after SOI, the APP1 marker and length, "Exif\0\0".
constexpr qsizetype tiffStart = 2 + 2 + 2 + 6;

// A JPEG whose IFD0 claims count entries, the table itself as short as ever.
QByteArray jpegClaimingEntries(std::uint16_t count)
{
    QByteArray jpeg = jpegWithExif(camera);
    // The entry count follows the 8-byte TIFF header, so it sits at offset 12 + 8 = 20 of the
    // file.
    photofiles::put16(jpeg, tiffStart + 8, count);
    return jpeg;
}

// A JPEG whose EXIF pointer and date offsets point past the end of the block.
QByteArray jpegPointingPastTheEnd()
{
    QByteArray jpeg = jpegWithExif(camera);
    const qsizetype tiff = tiffStart;
    // Skips the header (8), the entry count (2) and the first entry (12), then goes 8 bytes into
    // the second entry, where its value field lies: 30 bytes into the TIFF structure. The new
    // offset is just below the signed 32-bit maximum, so even a small addition to it in 32 bits
    // would overflow.
    photofiles::put32(jpeg, tiff + 8 + 2 + 12 + 8, 0x7ffffff0);
    return jpeg;
}

// A JPEG whose EXIF IFD points back at IFD0, and IFD0's next at itself: a loop.
QByteArray jpegWithLoopingIfds()
{
    QByteArray jpeg = jpegWithExif(camera);
    const qsizetype tiff = tiffStart;
    // Offsets count from the start of the TIFF structure, so 8 is IFD0 itself, right behind the
    // header.
    photofiles::put32(jpeg, tiff + 8 + 2 + 12 + 8, 8);
    // The link to the next IFD follows the last entry. The 2 * 12 relies on jpegWithExif writing
    // exactly two entries into IFD0 for these dates; another entry there would move this place.
    photofiles::put32(jpeg, tiff + 8 + 2 + 2 * 12, 8);
    return jpeg;
}

// An APP1 segment whose length runs past the end of the file.
QByteArray jpegWithOverlongSegment()
{
    QByteArray jpeg = jpegWithExif(camera);
    // Bytes 4 and 5 are the APP1 length, after the start marker and the segment marker; both set
    // to 0xff claim 65 535 bytes. The cut at 200 must stay behind the dates, because a row in
    // readsTheMetadata_data expects them to be found.
    jpeg[4] = '\xff';
    jpeg[5] = '\xff';
    return jpeg.left(200);
}

} // namespace

// Tables fix the exact answer for intact and damaged input, a sweep over cuts and changed bytes
// checks only that an answer is plausible, and a comparison with captureTimeByLibrary covers
// generated blocks.
class TestCaptureTime : public QObject
{
    Q_OBJECT
private slots:
    void readsTheMetadata_data();
    void readsTheMetadata();
    void damagedFilesGiveNoTime_data();
    void damagedFilesGiveNoTime();
    void everyCutAndEveryFlippedByteIsSurvived();
    void straightReadingAgreesWithTheLibrary();
    void localTimes_data();
    void localTimes();
};

void TestCaptureTime::readsTheMetadata_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<std::optional<LocalTime>>("expected");

    QTest::newRow("JPEG, original with sub-seconds")
        << jpegWithExif(camera) << std::optional(at(2026, 7, 1, 9, 15, 0, 250'000'000));
    // Sub-seconds are the digits after a decimal point, so leading zeros count: "000123" is
    // 0.000123 s, or 123 000 ns, whereas "25" is 250 000 000 ns.
    QTest::newRow("JPEG, sub-seconds of six digits")
        << jpegWithExif({"2026:07:01 09:15:00", "000123", {}})
        << std::optional(at(2026, 7, 1, 9, 15, 0, 123'000));
    QTest::newRow("JPEG, original without sub-seconds")
        << jpegWithExif({"2025:12:31 23:59:59", {}, {}})
        << std::optional(at(2025, 12, 31, 23, 59, 59));
    QTest::newRow("JPEG, digitized only") << jpegWithExif({{}, {}, "2024:02:29 12:00:00"})
                                          << std::optional(at(2024, 2, 29, 12, 0, 0));
    // An original date of all zeros counts as absent, and the digitized date takes its place.
    QTest::newRow("JPEG, original unset, digitized taken")
        << jpegWithExif({"0000:00:00 00:00:00", {}, "2024:03:01 08:00:00"})
        << std::optional(at(2024, 3, 1, 8, 0, 0));
    QTest::newRow("JPEG, blank dates") << jpegWithExif({"    :  :     :  :  ", {}, {}})
                                       << std::optional<LocalTime>();
    // The text is well formed, but the day does not exist; it gives no time rather than rolling
    // over into March.
    QTest::newRow("JPEG, 30 February") << jpegWithExif({"2026:02:30 10:00:00", {}, {}})
                                       << std::optional<LocalTime>();
    // The 40 960 thumbnail bytes fit in one segment, whose two-byte length can state at most 65
    // 535.
    QTest::newRow("JPEG, real-sized block with a thumbnail")
        << jpegWithExif({"2026:07:01 09:15:00", "5", {}, 40 * 1024}, 100 * 1024)
        << std::optional(at(2026, 7, 1, 9, 15, 0, 500'000'000));
    QTest::newRow("JPEG, no metadata") << plainJpeg() << std::optional<LocalTime>();
    // The bytes that are there hold the dates.
    QTest::newRow("JPEG, segment longer than the file")
        << jpegWithOverlongSegment() << std::optional(at(2026, 7, 1, 9, 15, 0, 250'000'000));
    QTest::newRow("TIFF") << exifTiff(camera) << std::optional(at(2026, 7, 1, 9, 15, 0, 250'000'000));
    QTest::newRow("PNG, eXIf chunk")
        << pngWithExif(camera) << std::optional(at(2026, 7, 1, 9, 15, 0, 250'000'000));
    QTest::newRow("HEIF, Exif item")
        << heifWithExif(camera) << std::optional(at(2026, 7, 1, 9, 15, 0, 250'000'000));
    QTest::newRow("WebP, EXIF chunk")
        << webpWithExif(camera) << std::optional(at(2026, 7, 1, 9, 15, 0, 250'000'000));
    // The file holds a UTC moment, so the expected fields are converted with the zone of the
    // machine running the test; at UTC+8, 01:15 becomes 09:15.
    const QDateTime utc(QDate(2026, 7, 1), QTime(1, 15, 0), Qt::UTC);
    const QDateTime local = utc.toLocalTime();
    QTest::newRow("MP4, creation date in local time")
        << mp4MadeAt(utc)
        << std::optional(at(local.date().year(), local.date().month(), local.date().day(),
                            local.time().hour(), local.time().minute(), local.time().second()));
    // MP4 counts seconds from the start of 1904 in UTC, which is 2 082 844 800 seconds before
    // 1970. This moment is therefore stored as zero, which means no date.
    QTest::newRow("MP4, creation date zero") << mp4MadeAt(QDateTime::fromSecsSinceEpoch(-2'082'844'800, Qt::UTC))
                                             << std::optional<LocalTime>();
}

void TestCaptureTime::readsTheMetadata()
{
    QFETCH(QByteArray, bytes);
    QFETCH(std::optional<LocalTime>, expected);
    QCOMPARE(captureTimeIn(bytes).time, expected);
}

void TestCaptureTime::damagedFilesGiveNoTime_data()
{
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("zero-length") << QByteArray();
    QTest::newRow("text calling itself a JPEG") << QByteArray("这不是照片，只是文字。\n");
    QTest::newRow("JPEG start and nothing else") << QByteArray("\xff\xd8", 2);
    // The second entry of IFD0 starts at 12 + 8 + 2 + 12 = 34, so the cut leaves 6 of its 12 bytes
    // and none of its value field.
    QTest::newRow("EXIF cut in its IFD") << jpegWithExif(camera).left(40);
    QTest::newRow("offsets past the end") << jpegPointingPastTheEnd();
    QTest::newRow("IFDs in a loop") << jpegWithLoopingIfds();
    // At 12 bytes an entry, the claimed table would need 786 420 bytes, more than a segment can
    // hold.
    QTest::newRow("IFD claiming 65 535 entries") << jpegClaimingEntries(0xffff);
    // The explicit length keeps the zero bytes in the array. The header puts IFD0 at offset 8,
    // exactly where the data ends.
    QTest::newRow("TIFF header only") << QByteArray("II*\0\x08\0\0\0", 8);
    // The literal is split because the "f" of "ftyp" would otherwise be read as another digit of
    // the last hex escape.
    QTest::newRow("MP4 box claiming 4 GiB") << QByteArray("\xff\xff\xff\xff" "ftypisom", 12);
    QTest::newRow("random bytes") << QByteArray(4096, '\x9c');
}

void TestCaptureTime::damagedFilesGiveNoTime()
{
    QFETCH(QByteArray, bytes);
    QCOMPARE(captureTimeIn(bytes).time, std::optional<LocalTime>());
}

void TestCaptureTime::everyCutAndEveryFlippedByteIsSurvived()
{
    // Whatever part of a block is cut off or damaged, the answer is a time or none: the reading
    // returns, and a time it gives is a real one.
    const QByteArray jpeg = jpegWithExif({"2026:07:01 09:15:00", "25", "2026:07:01 09:15:01", 512});
    const QByteArray tiff = exifTiff(camera);
    // A cut removes bytes but alters none, so a time still found must lie near the dates written,
    // well within these bounds.
    const LocalTime low = at(2000, 1, 1, 0, 0, 0), high = at(2100, 1, 1, 0, 0, 0);
    // The checks in the loops accept an empty answer, so without this count a reader that never
    // finds a time would pass.
    int withTime = 0;
    for (const QByteArray &whole : {jpeg, tiff, mp4MadeAt(QDateTime::currentDateTimeUtc()),
                                    pngWithExif(camera), webpWithExif(camera),
                                    heifWithExif(camera)}) {
        for (qsizetype cut = 0; cut < whole.size(); cut += 3) {
            const auto found = captureTimeIn(whole.left(cut)).time;
            QVERIFY(!found || (*found > low && *found < high));
        }
        for (qsizetype place = 0; place < whole.size(); ++place) {
            for (const char flip : {'\xff', '\x00', '\x80'}) {
                // A fresh copy each round keeps changes from adding up; at most one byte differs
                // from the whole file.
                QByteArray damaged = whole;
                damaged[place] = char(damaged[place] ^ flip);
                const auto found = captureTimeIn(damaged).time;
                // A changed byte can turn one year digit into another, so the narrow bounds used
                // for the cuts would be wrong here.
                QVERIFY(!found || *found >= at(1678, 1, 1, 0, 0, 0));
                withTime += found.has_value();
            }
        }
    }
    QVERIFY(withTime > 0); // most single-byte faults leave the date readable
}

void TestCaptureTime::straightReadingAgreesWithTheLibrary()
{
    // JPEG and TIFF files are read straight for speed; over generated blocks of every shape the
    // answer is the library's.
    QRandomGenerator random(17);
    // Both ends are included: bounded() excludes its limit, hence the + 1. A 7 comes out as "07",
    // since EXIF dates have fixed-width fields.
    const auto twoDigits = [&](int low, int high) {
        return QByteArray::number(low + int(random.bounded(high - low + 1))).rightJustified(2, '0');
    };
    int withTime = 0;
    for (int i = 0; i < 300; ++i) {
        const auto date = [&] {
            // Now and then a day or an hour that does not exist, or a camera never set.
            if (random.bounded(10) == 0)
                return QByteArray("0000:00:00 00:00:00");
            // Years run from 1990 to 2029. Day 31 is drawn for any month and hour 24 is possible,
            // so both readers must also agree on what to refuse.
            return QByteArray::number(1990 + random.bounded(40)) + ':' + twoDigits(1, 12) + ':'
                + twoDigits(1, 31) + ' ' + twoDigits(0, 24) + ':' + twoDigits(0, 59) + ':'
                + twoDigits(0, 59);
        };
        ExifDates dates;
        // Three rounds in four have an original date and half have a digitized one, so about one
        // in eight has neither.
        if (random.bounded(4) != 0)
            dates.original = date();
        if (random.bounded(2) == 0)
            dates.digitized = date();
        // Keeps one to six leading digits: 4711 cut to two gives "47". A number shorter than the
        // cut stays whole.
        if (random.bounded(2) == 0)
            dates.subSeconds = QByteArray::number(random.bounded(1000000)).left(1 + random.bounded(6));
        dates.thumbnailBytes = random.bounded(3) == 0 ? 0 : 64 + random.bounded(4096);
        dates.cameraTags = random.bounded(3) == 0 ? 0 : random.bounded(40);
        for (const QByteArray &bytes : {jpegWithExif(dates), exifTiff(dates)}) {
            const auto straight = captureTimeIn(bytes).time;
            // Two empty answers also count as agreement, so the total after the loop must show
            // that enough of the 600 readings found a time.
            QCOMPARE(straight, captureTimeByLibrary(bytes).time);
            withTime += straight.has_value();
        }
    }
    QVERIFY(withTime > 100);
}

void TestCaptureTime::localTimes_data()
{
    QTest::addColumn<QList<int>>("fields");
    QTest::addColumn<bool>("valid");
    QTest::newRow("leap day") << QList<int>{2024, 2, 29, 0, 0, 0} << true;
    QTest::newRow("no leap day") << QList<int>{2023, 2, 29, 0, 0, 0} << false;
    QTest::newRow("month 13") << QList<int>{2023, 13, 1, 0, 0, 0} << false;
    QTest::newRow("hour 24") << QList<int>{2023, 1, 1, 24, 0, 0} << false;
    QTest::newRow("year 0") << QList<int>{0, 1, 1, 0, 0, 0} << false;
    // A real calendar date that is still refused: localTimeOf has an upper limit of its own.
    QTest::newRow("year 9999") << QList<int>{9999, 12, 31, 23, 59, 59} << false;
    QTest::newRow("1970") << QList<int>{1970, 1, 1, 0, 0, 0} << true;
}

void TestCaptureTime::localTimes()
{
    QFETCH(QList<int>, fields);
    QFETCH(bool, valid);
    const auto time = localTimeOf(fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]);
    QCOMPARE(time.has_value(), valid);
    // Only a valid row has a time to dereference. Its fields must come back unchanged, so
    // toDateTime may not shift them by a time zone.
    if (valid) {
        const QDateTime shown = toDateTime(*time);
        QCOMPARE(shown.date(), QDate(fields[0], fields[1], fields[2]));
        QCOMPARE(shown.time(), QTime(fields[3], fields[4], fields[5]));
    }
}

QTEST_GUILESS_MAIN(TestCaptureTime)
#include "tst_capturetime.moc"
