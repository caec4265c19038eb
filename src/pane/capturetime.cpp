#include "pane/capturetime.h"

#include "pane/capturetimemodule.h"
#include "pane/exiftime.h"
#include "platform/modules.h"
#include "platform/terminal.h"

#include <QDir>

#include <cstring>
#include <string>

namespace {

// exiv2's reading, from the capture-time module, loaded at the first file that needs it; none
// where the module is missing or broken, which is said once on standard error.
CaptureTimeModuleEntry captureTimeModule()
{
    static const CaptureTimeModuleEntry entry = [] {
        const ModuleEntry module =
            loadModuleEntry(QStringLiteral(QUILLMARK_CAPTURE_MODULE), captureTimeModuleEntryName);
        // As the command line writes every line: one line end, the path whole in a console.
        if (!module.entry)
            writeText(StandardStream::Error,
                      QStringLiteral("quillmark: capture times are read from JPEG and TIFF files "
                                     "alone: ")
                          + QDir::toNativeSeparators(module.failure)
                          + QStringLiteral("; the other files go by their last change; the "
                                           "installation is incomplete\n"));
        return reinterpret_cast<CaptureTimeModuleEntry>(module.entry);
    }();
    return entry;
}

std::uint64_t bigEndian(const unsigned char *at, int bytes)
{
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value = value << 8 | at[i];
    return value;
}

// The box of type among the boxes from begin to end of an MP4 or QuickTime file: where its
// content starts and ends, or none. Every size is checked against the bytes there are.
std::optional<std::pair<qsizetype, qsizetype>> findBox(QByteArrayView bytes, qsizetype begin,
                                                       qsizetype end, const char *type)
{
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.data());
    qsizetype at = begin;
    while (end - at >= 8) {
        std::uint64_t size = bigEndian(data + at, 4);
        qsizetype header = 8;
        if (size == 1) { // a 64-bit size follows the type
            if (end - at < 16)
                return std::nullopt;
            size = bigEndian(data + at + 8, 8);
            header = 16;
        } else if (size == 0) { // to the end
            size = std::uint64_t(end - at);
        }
        if (size < std::uint64_t(header))
            return std::nullopt;
        if (std::memcmp(data + at + 4, type, 4) == 0)
            return std::pair(at + header, qsizetype(std::min<std::uint64_t>(size, end - at)) + at);
        if (size >= std::uint64_t(end - at))
            return std::nullopt;
        at += qsizetype(size);
    }
    return std::nullopt;
}

// The creation date of an MP4 or QuickTime movie's header (moov/mvhd): seconds since
// 1904-01-01 UTC, taken to local time. The library's own reader of these files (deprecated in
// this version) loops for ever on some damaged ones, so this short, bounded walk reads them.
std::optional<LocalTime> movieCaptureTime(QByteArrayView bytes)
{
    const auto movie = findBox(bytes, 0, bytes.size(), "moov");
    if (!movie)
        return std::nullopt;
    const auto header = findBox(bytes, movie->first, movie->second, "mvhd");
    if (!header || header->second - header->first < 12)
        return std::nullopt;
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.data()) + header->first;
    const int version = data[0];
    std::uint64_t since1904 = 0;
    if (version == 0)
        since1904 = bigEndian(data + 4, 4);
    else if (version == 1 && header->second - header->first >= 20)
        since1904 = bigEndian(data + 4, 8);
    else
        return std::nullopt;
    constexpr std::int64_t from1904To1970 = 2'082'844'800;
    // Zero is the writer's "unknown"; a day's worth of seconds is no real creation date either,
    // and one past 2200 no real date at all.
    if (since1904 <= 86'400 || since1904 > std::uint64_t(from1904To1970 + 7'258'118'400))
        return std::nullopt;
    return localTimeAt((std::int64_t(since1904) - from1904To1970) * 1'000'000'000);
}

// Whether the bytes start like an MP4 or QuickTime file: a first box of a type those have.
bool looksLikeMovie(QByteArrayView bytes)
{
    if (bytes.size() < 8)
        return false;
    const QByteArrayView type = bytes.sliced(4, 4);
    return type == "ftyp" || type == "moov" || type == "wide" || type == "mdat" || type == "free"
        || type == "skip";
}

// The EXIF structure of JPEG and TIFF files read straight, for the dates alone. The library
// decodes every tag of a block into objects of its own (a microsecond a tag: a camera's block
// of a hundred tags and a maker note costs twenty times the reading of the file), where the
// dates are four tags at known places. What this reader cannot tell for sure it leaves to the
// library.
class ExifDatesReader
{
public:
    enum class Outcome {
        Read,       // the structure was read: time holds the capture time, or none
        Incomplete, // the structure goes on past the bytes there are
        Unknown,    // no structure this reader knows, or a damaged one: for the library
    };

    Outcome readJpeg(QByteArrayView bytes)
    {
        const auto *data = reinterpret_cast<const unsigned char *>(bytes.data());
        const qsizetype size = bytes.size();
        qsizetype at = 2; // after SOI
        while (true) {
            if (size - at < 4)
                return Outcome::Incomplete;
            if (data[at] != 0xff)
                return Outcome::Unknown;
            const unsigned char marker = data[at + 1];
            if (marker == 0xff) { // fill
                ++at;
                continue;
            }
            if (marker == 0xd8 || marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) {
                at += 2; // no length
                continue;
            }
            if (marker == 0xda || marker == 0xd9)
                return Outcome::Read; // the image data: no EXIF block before it
            const qsizetype length = qsizetype(data[at + 2]) << 8 | data[at + 3];
            if (length < 2)
                return Outcome::Unknown;
            if (marker == 0xe1 && length >= 8 && size - at >= 10
                && std::memcmp(data + at + 4, "Exif\0\0", 6) == 0) {
                const qsizetype end = std::min(size, at + 2 + length);
                return readTiff(bytes.sliced(at + 10, end - (at + 10)));
            }
            at += 2 + length;
        }
    }

    Outcome readTiff(QByteArrayView tiff)
    {
        m_data = reinterpret_cast<const unsigned char *>(tiff.data());
        m_size = tiff.size();
        if (m_size < 8)
            return Outcome::Incomplete;
        if (std::memcmp(m_data, "II*\0", 4) == 0)
            m_bigEndian = false;
        else if (std::memcmp(m_data, "MM\0*", 4) == 0)
            m_bigEndian = true;
        else
            return Outcome::Unknown;
        const std::uint32_t ifd0 = number(4, 4);
        Entry exifPointer;
        if (const Outcome o = find(ifd0, 0x8769, exifPointer); o != Outcome::Read)
            return o;
        if (!exifPointer.present)
            return Outcome::Read;
        if (exifPointer.type != 4 && exifPointer.type != 13)
            return Outcome::Unknown;
        const std::uint32_t exif = number(exifPointer.at + 8, 4);
        if (exif == ifd0)
            return Outcome::Unknown; // a loop
        std::string original, subSeconds, digitized, digitizedSubSeconds;
        for (const auto &[tag, text] : {std::pair<std::uint16_t, std::string *>{0x9003, &original},
                                        {0x9291, &subSeconds},
                                        {0x9004, &digitized},
                                        {0x9292, &digitizedSubSeconds}}) {
            Entry entry;
            if (const Outcome o = find(exif, tag, entry); o != Outcome::Read)
                return o;
            if (entry.present && entry.type == 2) {
                if (const Outcome o = ascii(entry, *text); o != Outcome::Read)
                    return o;
            }
        }
        time = exifTime(original, subSeconds);
        if (!time)
            time = exifTime(digitized, digitizedSubSeconds);
        return Outcome::Read;
    }

    std::optional<LocalTime> time;

private:
    struct Entry
    {
        bool present = false;
        qsizetype at = 0; // where its 12 bytes start
        std::uint16_t type = 0;
        std::uint32_t count = 0;
    };

    // The bytes at of width 1 to 4, in the structure's byte order; the caller checked the room.
    std::uint32_t number(qsizetype at, int width) const
    {
        std::uint32_t value = 0;
        for (int i = 0; i < width; ++i)
            value |= std::uint32_t(m_data[at + i]) << (8 * (m_bigEndian ? width - 1 - i : i));
        return value;
    }

    // The entry of tag in the IFD at offset, looked for in the whole table.
    Outcome find(std::uint32_t offset, std::uint16_t tag, Entry &entry) const
    {
        if (qint64(offset) + 2 > m_size)
            return Outcome::Incomplete;
        const std::uint32_t count = number(offset, 2);
        if (qint64(offset) + 2 + qint64(count) * 12 > m_size)
            return Outcome::Incomplete;
        for (std::uint32_t i = 0; i < count; ++i) {
            const qsizetype at = qsizetype(offset) + 2 + qsizetype(i) * 12;
            if (number(at, 2) == tag) {
                entry = {true, at, std::uint16_t(number(at + 2, 2)), number(at + 4, 4)};
                return Outcome::Read;
            }
        }
        return Outcome::Read;
    }

    // An ASCII entry's text, up to its first NUL.
    Outcome ascii(const Entry &entry, std::string &text) const
    {
        if (entry.count > 4096)
            return Outcome::Unknown; // no date is that long
        qsizetype at = entry.at + 8;
        if (entry.count > 4) {
            at = qsizetype(number(entry.at + 8, 4));
            if (qint64(at) + entry.count > m_size)
                return Outcome::Incomplete;
        }
        const char *begin = reinterpret_cast<const char *>(m_data + at);
        text.assign(begin, strnlen(begin, entry.count));
        return Outcome::Read;
    }

    const unsigned char *m_data = nullptr;
    qsizetype m_size = 0;
    bool m_bigEndian = false;
};

// The capture time by the EXIF reader above where it can tell.
std::optional<CaptureTimeFound> readDirectly(QByteArrayView bytes)
{
    ExifDatesReader reader;
    ExifDatesReader::Outcome outcome = ExifDatesReader::Outcome::Unknown;
    if (bytes.size() >= 2 && bytes.startsWith("\xff\xd8"))
        outcome = reader.readJpeg(bytes);
    else if (bytes.startsWith("II*\0") || bytes.startsWith("MM\0*"))
        outcome = reader.readTiff(bytes);
    switch (outcome) {
    case ExifDatesReader::Outcome::Read:
        return CaptureTimeFound{reader.time, false};
    case ExifDatesReader::Outcome::Incomplete:
        return CaptureTimeFound{std::nullopt, true};
    case ExifDatesReader::Outcome::Unknown:
        break;
    }
    return std::nullopt;
}

} // namespace

CaptureTimeFound captureTimeIn(QByteArrayView leadingBytes)
{
    if (std::optional<CaptureTimeFound> found = readDirectly(leadingBytes))
        return *found;
    return captureTimeByLibrary(leadingBytes);
}

CaptureTimeFound captureTimeByLibrary(QByteArrayView leadingBytes)
{
    CaptureTimeFound found;
    if (leadingBytes.isEmpty())
        return found;
    if (const CaptureTimeModuleEntry read = captureTimeModule())
        read(leadingBytes, found);
    if (!found.time && looksLikeMovie(leadingBytes)) {
        found.time = movieCaptureTime(leadingBytes);
        found.mayLieFurther = true;
    }
    if (found.time)
        found.mayLieFurther = false;
    return found;
}
