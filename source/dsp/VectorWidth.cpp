/*
 * Works out once, at start-up, the widest vector registers this processor has, and keeps the
 * usable width in one relaxed atomic: the smaller of that and any limit. avx2() and avx512() read
 * it.
 */
#include "dsp/VectorWidth.h"

#include <algorithm>

namespace
{
/** The widest registers this processor has, in bits. */
int widestOnThisProcessor() noexcept
{
#ifdef HOLMDARVEN_HAS_WIDE_VECTORS
    __builtin_cpu_init();

    if (! __builtin_cpu_supports ("avx2"))
        return 128;

    return __builtin_cpu_supports ("avx512f") && __builtin_cpu_supports ("avx512vl")
                   && __builtin_cpu_supports ("avx512dq")
               ? 512
               : 256;
#else
    return 128;
#endif
}
} // namespace

std::atomic<int> VectorWidth::usable { widestOnThisProcessor() };

void VectorWidth::limit (int bits) noexcept
{
    usable.store (std::min (bits, widestOnThisProcessor()), std::memory_order_relaxed);
}
