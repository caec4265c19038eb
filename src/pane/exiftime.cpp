#include "pane/exiftime.h"

#include <cctype>

namespace {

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

} // namespace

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
