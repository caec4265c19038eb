#pragma once
// The EXIF form of a date and time, read as a camera wrote it.

#include "pane/localtime.h"

#include <optional>
#include <string>

// An EXIF date and time, "YYYY:MM:DD HH:MM:SS" (some writers put "-" in the date), with the
// sub-second text beside it ("5" is half a second); none for the blanks and zeros of a camera
// whose clock was never set.
std::optional<LocalTime> exifTime(const std::string &text, const std::string &subSeconds);
