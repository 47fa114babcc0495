#pragma once

#include <cstdint>

/**
    Two doubles handled as one value (two channels, or two envelopes), with the same IEEE
    operations per element as scalar code: results are bit-identical, while a choice between
    two values is made by a mask instead of a branch that a noisy signal would mispredict.
*/
using DoublePair = double __attribute__ ((vector_size (2 * sizeof (double))));
using DoublePairMask = std::int64_t __attribute__ ((vector_size (2 * sizeof (double))));

/** Four doubles handled as one value, in the same way: two pairs where the machine has no wider
    registers. */
using DoubleQuad = double __attribute__ ((vector_size (4 * sizeof (double))));
using DoubleQuadMask = std::int64_t __attribute__ ((vector_size (4 * sizeof (double))));

/** Element-wise: mask ? a : b, for a mask from a comparison of pairs. */
inline DoublePair selectPair (DoublePairMask mask, DoublePair a, DoublePair b) noexcept
{
    return (DoublePair) ((mask & (DoublePairMask) a) | (~mask & (DoublePairMask) b));
}
