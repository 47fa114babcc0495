#include "processor/ParameterText.h"

#include <cmath>
#include <cstdint>

namespace
{
/** Beyond this magnitude the value is shown by the general number formatter: below it, a
    hundred times the value still fits the 64-bit integer that carries its digits. */
constexpr double fixedPointLimit = 1.0e16;
constexpr int decimals = 2;
constexpr double scale = 100.0; // 10^decimals
} // namespace

juce::String formatTwoDecimals (float value)
{
    const double n = value;

    if (! (n > -fixedPointLimit && n < fixedPointLimit))
        return juce::String (n, decimals);

    auto v = (int64_t) (scale * std::abs (n) + 0.5);

    char buffer[32];
    char* t = buffer + sizeof (buffer);
    *--t = 0;

    for (int place = decimals; place >= 0 || v > 0; --place)
    {
        if (place == 0)
            *--t = '.';

        *--t = (char) ('0' + (int) (v % 10));
        v /= 10;
    }

    if (n < 0)
        *--t = '-';

    return juce::String (t);
}
