// The capture-time module: exiv2's reading of the formats capturetime.cpp does not read
// itself, in a library of its own, loaded only when a file needs it.

#include "pane/capturetimemodule.h"
#include "pane/exiftime.h"

#include <exiv2/exiv2.hpp>

#include <climits>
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

extern "C" Q_DECL_EXPORT void quillmarkCaptureTimeByLibrary(QByteArrayView leadingBytes,
                                                           CaptureTimeFound &found)
{
    prepareLibrary();
    const auto *bytes = reinterpret_cast<const Exiv2::byte *>(leadingBytes.data());
    const long size = long(std::min<qsizetype>(leadingBytes.size(), LONG_MAX));
    // Every call may throw on a damaged file, and a few of the library's readers throw things
    // other than its own error type.
    try {
        const Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(bytes, size);
        if (!image.get())
            return;
        found.mayLieFurther = mayKeepItFurther(image->imageType());
        readMetadata(*image);
        found.time = exifCaptureTime(image->exifData());
    } catch (...) {
        found.time.reset();
    }
}
