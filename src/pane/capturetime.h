#pragma once
// When a photo or a video was taken, as its own metadata says: the one place that reads
// metadata, so nothing else knows the library that does it. Damaged and hostile files give no
// time; nothing here throws.

#include "pane/localtime.h"

#include <QByteArrayView>
#include <optional>

// How much of a file's start the capture time is looked for in: a JPEG's EXIF block is at most
// 64 KiB and stands at the start; the formats that may keep it further in get a second look at
// up to captureTimeLongReading bytes.
inline constexpr qsizetype captureTimeReading = 64 * 1024;
inline constexpr qsizetype captureTimeLongReading = 1024 * 1024;

// What the leading bytes of a file (all of it when it is shorter) tell of its capture time.
struct CaptureTimeFound
{
    std::optional<LocalTime> time;
    // No time in these bytes, but the format may keep one further in: worth a look at more.
    bool mayLieFurther = false;
};

// EXIF DateTimeOriginal with SubSecTimeOriginal, else DateTimeDigitized with SubSecTimeDigitized,
// in whichever format the bytes are (JPEG, HEIF, TIFF-based raw files, PNG, WebP), else the
// creation date in an MP4/MOV movie header (taken from UTC to local time). JPEG and TIFF files'
// EXIF structure is read straight for the few tags that hold the dates; the rest, and what
// that reading cannot tell for sure, by exiv2, from a module loaded at the first file that
// needs it (without the module, one line on standard error says so and those files have no
// capture time).
CaptureTimeFound captureTimeIn(QByteArrayView leadingBytes);

// The same with every format's EXIF read by exiv2, the straight reading left out: the reference
// that reading is tested against.
CaptureTimeFound captureTimeByLibrary(QByteArrayView leadingBytes);
