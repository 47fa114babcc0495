#pragma once

#include <cstring>
#include <type_traits>

/**
    The result of a costly pure function for the last argument it was given, computed again only
    when the argument's bits change: for values worked out once per audio block from settings
    that rarely move. Compared as stored, so a NaN argument matches itself. Allocates nothing,
    takes no lock; for one thread.
*/
template <typename Argument, typename Result>
class LastResult final
{
public:
    static_assert (std::is_arithmetic_v<Argument>, "compared bit for bit: a number, with no padding");

    template <typename Function>
    const Result& get (Argument argument, Function&& compute) noexcept
    {
        if (! held || std::memcmp (&argument, &heldArgument, sizeof (Argument)) != 0)
        {
            result = compute (argument);
            heldArgument = argument;
            held = true;
        }

        return result;
    }

private:
    Argument heldArgument {};
    Result result {};
    bool held = false;
};
