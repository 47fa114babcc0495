#include "processor/state/StateNumberText.h"

#include "processor/state/StateCharacters.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <system_error>

namespace
{
/** Digits beyond this many are not significant to a double; one more is kept for rounding. */
constexpr int maxSignificantDigits = 17 + 1;

/** Room for the significant digits, a sign, a full stop, "e-" and a three-digit exponent. */
constexpr int numberBufferSize = maxSignificantDigits + 8;

/** Decimal exponents beyond these give zero and infinity without further reading. */
constexpr std::int64_t smallestExponent = std::numeric_limits<double>::min_exponent10 - 1;
constexpr std::int64_t largestExponent = std::numeric_limits<double>::max_exponent10 + 1;

/** An exponent text is only read this far: anything larger is out of range anyway. */
constexpr std::int64_t exponentReadLimit = 100000000;

/** "%.9g": nine significant digits round-trip every float. */
constexpr int writtenSignificantDigits = 9;

using StateCharacters::isBlank;
using StateCharacters::lowerAscii;

bool isDigit (char c) noexcept { return c >= '0' && c <= '9'; }
} // namespace

void StateNumberText::append (std::string& out, float value)
{
    // std::to_chars with a precision formats exactly as printf does in the classic locale,
    // and never looks at the process's locale.
    char text[64];
    const auto result = std::to_chars (text, text + sizeof (text), (double) value,
                                       std::chars_format::general, writtenSignificantDigits);
    out.append (text, result.ptr);
}

double StateNumberText::read (std::string_view text) noexcept
{
    constexpr double inf = std::numeric_limits<double>::infinity();

    size_t p = 0;
    const auto at = [&] (size_t i) noexcept { return i < text.size() ? text[i] : '\0'; };

    while (p < text.size() && isBlank (text[p]))
        ++p;

    char buffer[numberBufferSize];
    int length = 0;
    bool negative = false;

    if (at (p) == '-')
    {
        negative = true;
        buffer[length++] = '-';
        ++p;
    }
    else if (at (p) == '+')
    {
        ++p;
    }

    const char first = lowerAscii (at (p));

    if (first == 'n')
        return (lowerAscii (at (p + 1)) == 'a' && lowerAscii (at (p + 2)) == 'n')
                   ? std::numeric_limits<double>::quiet_NaN() : 0.0;

    if (first == 'i')
        return (lowerAscii (at (p + 1)) == 'n' && lowerAscii (at (p + 2)) == 'f')
                   ? (negative ? -inf : inf) : 0.0;

    // Significant digits go to the buffer; integer digits beyond them only scale the value,
    // fraction digits beyond them are dropped, as the framework's reader does.
    int significantDigits = 0;
    std::int64_t exponent = 0;
    bool pointFound = false, leadingZeros = false;

    for (;; ++p)
    {
        const char c = at (p);

        if (isDigit (c))
        {
            if (significantDigits >= maxSignificantDigits)
            {
                if (! pointFound)
                    ++exponent;

                continue;
            }

            if (! pointFound && significantDigits == 0 && c == '0')
            {
                leadingZeros = true;
                continue;
            }

            buffer[length++] = c;
            ++significantDigits;
        }
        else if (c == '.' && ! pointFound)
        {
            buffer[length++] = '.';
            pointFound = true;
        }
        else
        {
            break;
        }
    }

    if (! leadingZeros && significantDigits == 0)
        return 0.0;

    if (lowerAscii (at (p)) == 'e')
    {
        size_t q = p + 1;
        bool negativeExponent = false;

        if (at (q) == '-' || at (q) == '+')
            negativeExponent = (at (q++) == '-');

        std::int64_t written = 0;

        for (; isDigit (at (q)); ++q)
            if (written < exponentReadLimit)
                written = written * 10 + (at (q) - '0');

        // An "e" without digits is not part of the number.
        exponent += negativeExponent ? -written : written;
    }

    const double zero = negative ? -0.0 : 0.0;

    if (exponent < smallestExponent)
        return zero;

    if (exponent > largestExponent)
        return negative ? -inf : inf;

    buffer[length++] = 'e';
    const auto end = std::to_chars (buffer + length, buffer + numberBufferSize, (int) exponent).ptr;

    double value = 0.0;
    const auto result = std::from_chars (buffer, end, value);

    if (result.ec == std::errc::invalid_argument)
        return zero; // only zeros, or a lone full stop: no digit reached the buffer

    if (result.ec == std::errc::result_out_of_range)
        return exponent > 0 ? (negative ? -inf : inf) : zero;

    return value == 0.0 ? zero : value;
}
