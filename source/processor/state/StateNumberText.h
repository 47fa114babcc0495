#pragma once

#include <string>
#include <string_view>

/**
    The number texts of the saved state.

    Values are written as C's "%.9g" writes a float widened to double, in the classic locale
    whatever locale the host has set: nine significant digits are enough for every float to
    read back bit for bit. They are read with the rules of the framework's number reader, with
    no limit on how long a hostile text may be.
*/
class StateNumberText final
{
public:
    /** Appends the "%.9g" text of value widened to double. */
    static void append (std::string& out, float value);

    /**
        Reads a number from the start of text: leading blanks are skipped, then an optional
        sign, digits with an optional full stop and fraction, and an optional exponent are read
        up to the first character that does not fit. "inf" and "nan" in any letter case read as
        infinity and not-a-number. A text without a number reads as 0; a number with a minus
        sign that is zero reads as negative zero.
    */
    static double read (std::string_view text) noexcept;
};
