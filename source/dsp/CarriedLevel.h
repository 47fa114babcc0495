#pragma once

#include <cmath>

/**
    The bound on every value the signal path carries from one block to the next: the transient
    blocks' envelopes and filter states, the detector's followers, the reverb's lines.

    Audio keeps them within a few units. A value at 2^64 or beyond comes only from an absurd or
    non-finite host sample, and left in place it would overflow float in a later block (a
    delay line's echo scaled up by the all-passes, a filter state times the control value) and
    turn the output into infinities and NaNs long after the bad sample. A unit holding such a
    value, or a NaN, starts again from rest at the end of the block instead. Below the bound
    nothing the path does to a carried value can reach float's range (2^128).
*/
namespace CarriedLevel
{
/** 2^64: its square is the first power of two beyond float's range. */
constexpr float limit = 0x1p64f;

/** True for a value a unit may carry on: finite and of magnitude below limit. */
inline bool isCarriable (float x) noexcept { return std::abs (x) < limit; }

inline bool isCarriable (double x) noexcept { return std::abs (x) < (double) limit; }
} // namespace CarriedLevel
