#include "pane/capturetime.h"

#include <exiv2/exiv2.hpp>

#include <cctype>
#include <cstring>
#include <string>

namespace {

// Set once, before the first reading: the library's warnings about damaged files would go to
// standard error, and the formats of the ISO base media family are off until asked for.
void prepareLibrary()
{
    static const bool prepared = [] {
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        Exiv2::enableBMFF(true);
        return true;
    }();
    (void)prepared;
}

// The digits of text from at, count of them, as a number; -1 when any is no digit.
int digitsAt(const std::string &text, size_t at, size_t count)
{
    if (at + count > text.size())
        return -1;
    int value = 0;
    for (size_t i = at; i < at + count; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (!std::isdigit(c))
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// The nanoseconds of an EXIF sub-second text ("5" is half a second, "123" 0.123 s); 0 for none
// or for one that holds no digits.
std::int32_t subSecondNanoseconds(const std::string &text)
{
    std::int32_t nanoseconds = 0;
    int digits = 0;
    for (const char c : text) {
        if (c == ' ' && digits == 0)
            continue;
        if (!std::isdigit(static_cast<unsigned char>(c)))
            break;
        if (digits < 9) {
            nanoseconds = nanoseconds * 10 + (c - '0');
            ++digits;
        }
    }
    if (digits == 0)
        return 0;
    for (; digits < 9; ++digits)
        nanoseconds *= 10;
    return nanoseconds;
}

// An EXIF date and time, "YYYY:MM:DD HH:MM:SS" (some writers put "-" in the date); none for the
// blanks and zeros of a camera whose clock was never set.
std::optional<LocalTime> exifTime(const std::string &text, const std::string &subSeconds)
{
    if (text.size() < 19)
        return std::nullopt;
    const auto separates = [&](size_t at, char usual) {
        return text[at] == usual || text[at] == '-' || text[at] == ':' || text[at] == ' '
            || text[at] == 'T';
    };
    if (!separates(4, ':') || !separates(7, ':') || !separates(10, ' ') || !separates(13, ':')
        || !separates(16, ':'))
        return std::nullopt;
    return localTimeOf(digitsAt(text, 0, 4), digitsAt(text, 5, 2), digitsAt(text, 8, 2),
                       digitsAt(text, 11, 2), digitsAt(text, 14, 2), digitsAt(text, 17, 2),
                       subSecondNanoseconds(subSeconds));
}

std::string textOf(const Exiv2::ExifData &exif, const char *key)
{
    const auto found = exif.findKey(Exiv2::ExifKey(key));
    return found == exif.end() ? std::string() : found->toString();
}

std::optional<LocalTime> exifCaptureTime(const Exiv2::ExifData &exif)
{
    if (exif.empty())
        return std::nullopt;
    if (auto taken = exifTime(textOf(exif, "Exif.Photo.DateTimeOriginal"),
                              textOf(exif, "Exif.Photo.SubSecTimeOriginal")))
        return taken;
    return exifTime(textOf(exif, "Exif.Photo.DateTimeDigitized"),
                    textOf(exif, "Exif.Photo.SubSecTimeDigitized"));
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

// The metadata of an image read from bytes; what a damaged part cut short still counts.
void readMetadata(Exiv2::Image &image)
{
    try {
        image.readMetadata();
    } catch (...) {
        // The bytes end before the file does, or part of them is damaged: what was read up to
        // there still counts.
    }
}

bool mayKeepItFurther(int type)
{
    // JPEG and PNG keep their metadata before the image data.
    return type != Exiv2::ImageType::jpeg && type != Exiv2::ImageType::png;
}

} // namespace

CaptureTimeFound captureTimeIn(QByteArrayView leadingBytes)
{
    CaptureTimeFound found;
    if (leadingBytes.isEmpty())
        return found;
    prepareLibrary();
    const auto *bytes = reinterpret_cast<const Exiv2::byte *>(leadingBytes.data());
    const long size = long(std::min<qsizetype>(leadingBytes.size(), LONG_MAX));
    // Every call may throw on a damaged file, and a few of the library's readers throw things
    // other than its own error type.
    try {
        const Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(bytes, size);
        if (!image.get())
            return found;
        found.mayLieFurther = mayKeepItFurther(image->imageType());
        readMetadata(*image);
        found.time = exifCaptureTime(image->exifData());
    } catch (...) {
        found.time.reset();
    }
    if (!found.time && looksLikeMovie(leadingBytes)) {
        found.time = movieCaptureTime(leadingBytes);
        found.mayLieFurther = true;
    }
    if (found.time)
        found.mayLieFurther = false;
    return found;
}
