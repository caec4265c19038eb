#pragma once
// Photos and videos made by the tests, byte by byte: a JPEG whose EXIF block holds the capture
// dates asked for (and, for a real-sized block, a thumbnail), the same EXIF as a TIFF file, an
// MP4 whose container holds a creation date, and damaged forms of them.

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>

#include <cstdint>
#include <vector>

struct ExifDates
{
    QByteArray original;     // "YYYY:MM:DD HH:MM:SS", none when empty
    QByteArray subSeconds;   // SubSecTimeOriginal, none when empty
    QByteArray digitized;    // DateTimeDigitized, none when empty
    qsizetype thumbnailBytes = 0; // a thumbnail of this size in IFD1, for a real-sized block
    qsizetype padding = 0; // bytes between IFD0 and the EXIF IFD, as a raw file's image data
    int cameraTags = 0; // that many more tags in the EXIF IFD and in a Canon maker note, as a
                        // camera writes them
};

namespace photofiles {

inline void put16(QByteArray &b, qsizetype at, std::uint16_t v)
{
    b[at] = char(v & 0xff);
    b[at + 1] = char(v >> 8);
}

inline void put32(QByteArray &b, qsizetype at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xff);
}

struct Entry
{
    std::uint16_t tag;
    std::uint16_t type; // 2 ASCII, 4 LONG
    QByteArray value;   // ASCII with its NUL; LONG as four bytes
};

// One IFD at offset with its out-of-line values behind it; returns where the next offset field
// is, for linking.
inline qsizetype writeIfd(QByteArray &tiff, qsizetype offset, const std::vector<Entry> &entries)
{
    const qsizetype tableBytes = 2 + 12 * qsizetype(entries.size()) + 4;
    qsizetype data = offset + tableBytes;
    tiff.resize(std::max(tiff.size(), data));
    put16(tiff, offset, std::uint16_t(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        const qsizetype at = offset + 2 + 12 * qsizetype(i);
        const Entry &e = entries[i];
        put16(tiff, at, e.tag);
        put16(tiff, at + 2, e.type);
        const std::uint32_t count = e.type == 2 ? std::uint32_t(e.value.size()) : 1;
        put32(tiff, at + 4, count);
        if (e.value.size() <= 4) {
            QByteArray inlineValue = e.value.leftJustified(4, '\0');
            for (int k = 0; k < 4; ++k)
                tiff[at + 8 + k] = inlineValue[k];
        } else {
            put32(tiff, at + 8, std::uint32_t(data));
            tiff.resize(data);
            tiff.append(e.value);
            if (tiff.size() % 2)
                tiff.append('\0');
            data = tiff.size();
        }
    }
    put32(tiff, offset + tableBytes - 4, 0);
    return offset + tableBytes - 4;
}

inline QByteArray ascii(const QByteArray &text) { return text + '\0'; }

inline QByteArray long32(std::uint32_t v)
{
    QByteArray b(4, '\0');
    put32(b, 0, v);
    return b;
}

} // namespace photofiles

// The TIFF structure of an EXIF block (little-endian): IFD0 with the camera's make and a
// pointer to the EXIF IFD, which holds the dates; IFD1 with a thumbnail when asked.
inline QByteArray exifTiff(const ExifDates &dates)
{
    using namespace photofiles;
    QByteArray tiff("II*\0\x08\0\0\0", 8);
    std::vector<Entry> exifEntries;
    if (!dates.original.isEmpty())
        exifEntries.push_back({0x9003, 2, ascii(dates.original)});
    if (!dates.digitized.isEmpty())
        exifEntries.push_back({0x9004, 2, ascii(dates.digitized)});
    if (!dates.subSeconds.isEmpty())
        exifEntries.push_back({0x9291, 2, ascii(dates.subSeconds)});
    if (dates.cameraTags > 0) {
        // The camera's own tags; the maker note, an IFD whose offsets count from the TIFF
        // header as Canon's do, follows the EXIF IFD once its size is known.
        for (int i = 0; i < dates.cameraTags; ++i)
            exifEntries.push_back({std::uint16_t(0xa420 + i), 2, ascii(QByteArray("value ") + QByteArray::number(i))});
    }
    // IFD0: Make, then the EXIF pointer filled in once the EXIF IFD's place is known.
    const qsizetype next0 = writeIfd(
        tiff, 8, {{0x010f, 2, ascii(dates.cameraTags > 0 ? "Canon" : "Quillmark Camera")},
                  {0x8769, 4, long32(0)}});
    tiff.append(QByteArray(dates.padding, '\0'));
    const qsizetype exifOffset = tiff.size();
    put32(tiff, 8 + 2 + 12 + 8, std::uint32_t(exifOffset));
    if (dates.cameraTags > 0)
        exifEntries.push_back({0x927c, 4, long32(0)}); // its place, set below
    writeIfd(tiff, exifOffset, exifEntries);
    if (dates.cameraTags > 0) {
        const qsizetype note = tiff.size();
        std::vector<Entry> noteEntries;
        for (int i = 0; i < dates.cameraTags; ++i)
            noteEntries.push_back({std::uint16_t(0x0001 + i), 4, long32(std::uint32_t(i * 7))});
        writeIfd(tiff, note, noteEntries);
        // The MakerNote entry, last of the EXIF IFD, as UNDEFINED bytes at the note's place.
        const qsizetype entry = exifOffset + 2 + 12 * qsizetype(exifEntries.size() - 1);
        put16(tiff, entry + 2, 7);
        put32(tiff, entry + 4, std::uint32_t(tiff.size() - note));
        put32(tiff, entry + 8, std::uint32_t(note));
    }
    if (dates.thumbnailBytes > 0) {
        const qsizetype ifd1 = tiff.size();
        put32(tiff, next0, std::uint32_t(ifd1));
        // JPEGInterchangeFormat and its length; the thumbnail's bytes follow the IFD.
        writeIfd(tiff, ifd1, {{0x0201, 4, long32(0)}, {0x0202, 4, long32(0)}});
        const qsizetype thumb = tiff.size();
        put32(tiff, ifd1 + 2 + 8, std::uint32_t(thumb));
        put32(tiff, ifd1 + 2 + 12 + 8, std::uint32_t(dates.thumbnailBytes));
        QByteArray thumbnail(dates.thumbnailBytes, '\x55');
        thumbnail[0] = '\xff';
        thumbnail[1] = '\xd8';
        thumbnail[dates.thumbnailBytes - 2] = '\xff';
        thumbnail[dates.thumbnailBytes - 1] = '\xd9';
        tiff.append(thumbnail);
    }
    return tiff;
}

// A JPEG: SOI, APP1 with the EXIF block, a little image data, EOI.
inline QByteArray jpegWithExif(const ExifDates &dates, qsizetype imageBytes = 256)
{
    QByteArray app1 = QByteArray("Exif\0\0", 6) + exifTiff(dates);
    QByteArray jpeg("\xff\xd8", 2);
    jpeg += "\xff\xe1";
    const qsizetype length = app1.size() + 2;
    jpeg += char((length >> 8) & 0xff);
    jpeg += char(length & 0xff);
    jpeg += app1;
    // A start of scan with its header, then the "image".
    jpeg += QByteArray("\xff\xda\x00\x08\x01\x01\x00\x00\x3f\x00", 10);
    jpeg += QByteArray(imageBytes, '\x42');
    jpeg += "\xff\xd9";
    return jpeg;
}

namespace photofiles {

inline QByteArray bigEndian32(std::uint32_t v)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char((v >> (8 * (3 - i))) & 0xff);
    return b;
}

// The CRC-32 of PNG's chunks.
inline std::uint32_t crc32(const QByteArray &bytes)
{
    std::uint32_t crc = 0xffffffffu;
    for (const char c : bytes) {
        crc ^= static_cast<unsigned char>(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

} // namespace photofiles

// A PNG of one pixel with the EXIF structure in an eXIf chunk.
inline QByteArray pngWithExif(const ExifDates &dates)
{
    using namespace photofiles;
    const auto chunk = [](const char *type, const QByteArray &data) {
        const QByteArray typed = QByteArray(type, 4) + data;
        return bigEndian32(std::uint32_t(data.size())) + typed + bigEndian32(crc32(typed));
    };
    const QByteArray header = bigEndian32(1) + bigEndian32(1) + QByteArray("\x08\x02\0\0\0", 5);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header)
        + chunk("eXIf", exifTiff(dates)) + chunk("IEND", QByteArray());
}

// A WebP whose extended header says it holds EXIF, in an EXIF chunk.
inline QByteArray webpWithExif(const ExifDates &dates)
{
    const auto chunk = [](const char *type, const QByteArray &data) {
        QByteArray size(4, '\0');
        photofiles::put32(size, 0, std::uint32_t(data.size()));
        return QByteArray(type, 4) + size + data + (data.size() % 2 ? QByteArray(1, '\0') : QByteArray());
    };
    const QByteArray chunks = chunk("VP8X", QByteArray("\x08\0\0\0\0\0\0\0\0\0", 10))
        + chunk("EXIF", exifTiff(dates));
    QByteArray size(4, '\0');
    photofiles::put32(size, 0, std::uint32_t(chunks.size() + 4));
    return "RIFF" + size + "WEBP" + chunks;
}

// A HEIF image whose Exif item holds the EXIF structure: ftyp, meta (hdlr, pitm, iinf with an
// image item and the Exif item, iloc placing the Exif item in mdat), mdat.
inline QByteArray heifWithExif(const ExifDates &dates)
{
    using photofiles::bigEndian32;
    const auto be16 = [](std::uint16_t v) {
        return QByteArray(1, char(v >> 8)) + QByteArray(1, char(v & 0xff));
    };
    const auto box = [](const char *type, const QByteArray &payload) {
        return bigEndian32(std::uint32_t(payload.size() + 8)) + QByteArray(type, 4) + payload;
    };
    const auto fullBox = [&](const char *type, int version, const QByteArray &payload) {
        return box(type, QByteArray(1, char(version)) + QByteArray(3, '\0') + payload);
    };
    // The Exif item: the offset of the TIFF header after it, "Exif\0\0", the structure.
    const QByteArray exif = bigEndian32(6) + QByteArray("Exif\0\0", 6) + exifTiff(dates);
    const auto head = [&](std::uint32_t exifOffset) {
        const QByteArray items = fullBox("infe", 2, be16(1) + be16(0) + "hvc1" + QByteArray(1, '\0'))
            + fullBox("infe", 2, be16(2) + be16(0) + "Exif" + QByteArray(1, '\0'));
        // Offsets and lengths of four bytes, no base offset; one extent for item 2.
        const QByteArray locations = QByteArray("\x44\x00", 2) + be16(1) + be16(2) + be16(0)
            + be16(1) + bigEndian32(exifOffset) + bigEndian32(std::uint32_t(exif.size()));
        const QByteArray meta = fullBox("hdlr", 0, bigEndian32(0) + "pict" + QByteArray(13, '\0'))
            + fullBox("pitm", 0, be16(1)) + fullBox("iinf", 0, be16(2) + items)
            + fullBox("iloc", 0, locations);
        return box("ftyp", QByteArray("heic") + bigEndian32(0) + "mif1heic") + fullBox("meta", 0, meta);
    };
    const std::uint32_t exifOffset = std::uint32_t(head(0).size() + 8);
    return head(exifOffset) + box("mdat", exif);
}

// A JPEG without any metadata.
inline QByteArray plainJpeg()
{
    return QByteArray("\xff\xd8\xff\xda\x00\x08\x01\x01\x00\x00\x3f\x00\x42\x42\xff\xd9", 16);
}

// An MP4 whose movie header says it was made at utc: ftyp, moov with mvhd, an empty mdat.
inline QByteArray mp4MadeAt(const QDateTime &utc)
{
    const auto box = [](const char *type, const QByteArray &payload) {
        QByteArray b(4, '\0');
        const std::uint32_t size = std::uint32_t(payload.size() + 8);
        for (int i = 0; i < 4; ++i)
            b[i] = char((size >> (8 * (3 - i))) & 0xff);
        return b + QByteArray(type, 4) + payload;
    };
    const auto be32 = [](std::uint32_t v) {
        QByteArray b(4, '\0');
        for (int i = 0; i < 4; ++i)
            b[i] = char((v >> (8 * (3 - i))) & 0xff);
        return b;
    };
    const std::uint32_t since1904 = std::uint32_t(utc.toSecsSinceEpoch() + 2'082'844'800);
    QByteArray mvhd = be32(0) + be32(since1904) + be32(since1904) + be32(1000) + be32(0)
        + be32(0x00010000) + QByteArray("\x01\x00", 2) + QByteArray(10, '\0');
    // The unity matrix and the rest of the header.
    const std::uint32_t matrix[9] = {0x10000, 0, 0, 0, 0x10000, 0, 0, 0, 0x40000000};
    for (std::uint32_t m : matrix)
        mvhd += be32(m);
    mvhd += QByteArray(24, '\0') + be32(2);
    return box("ftyp", QByteArray("isom\0\0\x02\0isomiso2mp41", 20)) + box("moov", box("mvhd", mvhd))
        + box("mdat", QByteArray());
}

inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The file's last-modified time set to modified, its content kept.
inline bool setModified(const QString &path, const QDateTime &modified)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite)
        && file.setFileTime(modified, QFileDevice::FileModificationTime);
}

// A file of those bytes, last modified at modified.
inline bool writePhoto(const QString &path, const QByteArray &bytes, const QDateTime &modified)
{
    return writeBytes(path, bytes) && setModified(path, modified);
}
