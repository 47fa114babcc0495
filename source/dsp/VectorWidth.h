#pragma once

#include <atomic>

/**
    Which vector instructions the signal path's loops may use: the widest the processor has, or
    narrower where tests ask for it. Every form of a loop gives the same bits; the choice only
    changes the speed. Safe to ask on the audio thread, and asked several times per audio block:
    one relaxed atomic load, inline.
*/
class VectorWidth final
{
public:
    /** The widest registers allowed, in bits: 512 (AVX-512, the default), 256 (AVX2) or 128
        (SSE2), each only where the processor has it. */
    static void limit (int bits) noexcept;
    static constexpr int widest = 512;

    /** AVX2 may be used: allowed, and the processor has it. */
    static bool avx2() noexcept { return usable.load (std::memory_order_relaxed) >= 256; }

    /** AVX-512 (F, VL and DQ) may be used: allowed, and the processor has it. */
    static bool avx512() noexcept { return usable.load (std::memory_order_relaxed) >= 512; }

    VectorWidth() = delete;

private:
    /** The smaller of the allowed width and the processor's widest, worked out when the program
        starts and on every limit. Before the start-up has set it, it reads 0: SSE2, the same bits. */
    static std::atomic<int> usable;
};

#if defined(__x86_64__) || defined(__i386__)
/** Marks a function compiled for AVX2 or AVX-512; only called where avx2() or avx512() holds. */
#define HOLMDARVEN_TARGET_AVX2 __attribute__ ((target ("avx2")))
#define HOLMDARVEN_TARGET_AVX512 __attribute__ ((target ("avx2,avx512f,avx512vl,avx512dq")))
#define HOLMDARVEN_HAS_WIDE_VECTORS 1
#endif
