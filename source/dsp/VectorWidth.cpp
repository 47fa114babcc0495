#include "dsp/VectorWidth.h"

#include <atomic>

namespace
{
std::atomic<int> widestAllowed { VectorWidth::widest };
}

void VectorWidth::limit (int bits) noexcept
{
    widestAllowed.store (bits, std::memory_order_relaxed);
}

bool VectorWidth::avx2() noexcept
{
#ifdef HOLMDARVEN_HAS_WIDE_VECTORS
    return widestAllowed.load (std::memory_order_relaxed) >= 256 && __builtin_cpu_supports ("avx2");
#else
    return false;
#endif
}

bool VectorWidth::avx512() noexcept
{
#ifdef HOLMDARVEN_HAS_WIDE_VECTORS
    return widestAllowed.load (std::memory_order_relaxed) >= 512 && __builtin_cpu_supports ("avx2")
           && __builtin_cpu_supports ("avx512f") && __builtin_cpu_supports ("avx512vl")
           && __builtin_cpu_supports ("avx512dq");
#else
    return false;
#endif
}
