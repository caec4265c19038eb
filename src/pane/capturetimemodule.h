#pragma once
// The capture-time module's one entry: exiv2's reading of a file's leading bytes. exiv2 lives in
// that module alone, so that only a run that reads a file exiv2 is needed for loads it (loaded
// at every start, it cost each headless command about 1.8 M instructions and 2 MiB).

#include "pane/capturetime.h"

// Fills found with what the library makes of the bytes (a capture time from their EXIF data,
// and whether the format may keep one further in); never throws.
using CaptureTimeModuleEntry = void (*)(QByteArrayView leadingBytes, CaptureTimeFound &found);
inline constexpr char captureTimeModuleEntryName[] = "quillmarkCaptureTimeByLibrary";
