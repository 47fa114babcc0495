#include "editor/FixedPointText.h"

#include <charconv>

namespace
{
/** Room for the longest fixed-point double (309 digits before the point) with up to
    maxDecimals decimals. */
constexpr int maxDecimals = 20;
constexpr size_t bufferSize = 400;
} // namespace

juce::String formatFixed (double value, int minWidth, int decimals)
{
    char buffer[bufferSize];

    // std::to_chars is locale-free and rounds exactly as the C library's "%f" does.
    const auto result = std::to_chars (buffer, buffer + bufferSize, value, std::chars_format::fixed,
                                       juce::jlimit (0, maxDecimals, decimals));

    const juce::String text (buffer, (size_t) (result.ptr - buffer));
    const int padding = minWidth - text.length();
    return padding > 0 ? juce::String::repeatedString (" ", padding) + text : text;
}
