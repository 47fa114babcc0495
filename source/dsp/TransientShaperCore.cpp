#include "dsp/TransientShaperCore.h"

#include "dsp/CarriedLevel.h"
#include "dsp/PortableMath.h"
#include "dsp/TransientShaperForms.h"
#include "dsp/VectorWidth.h"

#include <cstdint>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace
{
/** Below this level of envelope 1 the block has fallen silent and its state is cleared. */
constexpr double silenceEnvelopeLevel = 1e-10;

/** 10^(p * scale + offset): the exponent from the parameter widened to double, the product
    first and the constant added after it, the power in double, rounded to float when stored. */
inline float powerOfTen (float p, double scale, double offset)
{
    return (float) PortableMath::powerOfTen ((double) p * scale + offset);
}

inline float powerOfTen (double exponent)
{
    return (float) PortableMath::powerOfTen (exponent);
}

/** Equal as stored: a NaN matches itself, and 0 and -0 differ. */
inline bool sameBits (float a, float b) noexcept
{
    std::uint32_t x, y;
    std::memcpy (&x, &a, sizeof (x));
    std::memcpy (&y, &b, sizeof (y));
    return x == y;
}
} // namespace

TransientShaperCore::TransientShaperCore (const ParameterSet& defaults)
    : params (defaults)
{
    updateCoefficients();
}

void TransientShaperCore::setMyParameter (int index, float value)
{
    if (index >= 0 && index < numParameters)
        params[(size_t) index] = value;

    updateCoefficients();
}

void TransientShaperCore::updateCoefficients() noexcept
{
    // The usual case, every audio block: the caller repeats the values it set before.
    if (coefficientsCurrent && std::memcmp (params.data(), coefficientSource.data(), sizeof (params)) == 0)
        return;

    for (int i = 0; i < numParameters; ++i)
        if (! coefficientsCurrent || ! sameBits (params[(size_t) i], coefficientSource[(size_t) i]))
            computeCoefficientsOf (i);

    coefficientSource = params;
    coefficientsCurrent = true;
}

void TransientShaperCore::computeCoefficientsOf (int index) noexcept
{
    const float p = params[(size_t) index];

    switch (index)
    {
        case 0: // attack amount
            if (p > 0.5f)
            {
                attackCoef1 = powerOfTen (-1.5);
                attackCoef2 = powerOfTen (p, -5.0, 1.0);
            }
            else
            {
                attackCoef1 = powerOfTen (p, 5.0, -4.0);
                attackCoef2 = powerOfTen (-1.5);
            }
            break;

        case 1: // sustain amount
            // Release multipliers: the power is rounded to float before it is taken from 1.
            if (p > 0.5f)
            {
                releaseCoef3 = 1.0f - powerOfTen (-4.5);
                releaseCoef4 = 1.0f - powerOfTen (p, 2.7, -5.85);
            }
            else
            {
                releaseCoef3 = 1.0f - powerOfTen (p, -2.7, -3.15);
                releaseCoef4 = 1.0f - powerOfTen (-4.5);
            }
            break;

        case 2: // output gain
            gain = powerOfTen (p, 2.0, -1.0);
            break;

        case 3: // filter tilt
            // The tilt filter is computed in single precision throughout.
            if (p > 0.5f)
            {
                filterInputCoef = p * -1.6f + 0.8f;
                filterFeedbackCoef = filterInputCoef + 1.0f;
                filterDirectCoef = 1.0f;
            }
            else
            {
                filterInputCoef = p * 1.8f + 0.1f;
                filterFeedbackCoef = 1.0f - filterInputCoef;
                filterDirectCoef = 0.0f;
            }
            break;

        case 4: // release of envelopes 1 and 2
            releaseCoef12 = 1.0f - powerOfTen (p, -4.0, -2.0);
            break;

        case 5: // attack of envelopes 3 and 4
            attackCoef34 = powerOfTen (p, -4.0, 0.0);
            break;

        default:
            break;
    }
}


namespace
{
template <typename Envelopes>
[[gnu::always_inline]] inline void alone (TransientShaperCore& block, float* left, float* right, int numSamples) noexcept
{
    TransientShaperCore::PassWith<Envelopes> pass (block);

    for (int i = 0; i < numSamples; ++i)
        pass.step (left[i], right[i]);

    pass.finish (block);
}

template <typename Envelopes, bool withThird>
[[gnu::always_inline]] inline void sideBySide (TransientShaperCore* const blocks[3], float* const lefts[3],
                                               float* const rights[3], int numSamples) noexcept
{
    using Pass = TransientShaperCore::PassWith<Envelopes>;
    Pass first (*blocks[0]), second (*blocks[1]), third (*blocks[withThird ? 2 : 1]);
    float *l0 = lefts[0], *r0 = rights[0], *l1 = lefts[1], *r1 = rights[1];
    float *l2 = lefts[withThird ? 2 : 1], *r2 = rights[withThird ? 2 : 1];

    for (int i = 0; i < numSamples; ++i)
    {
        first.step (l0[i], r0[i]);
        second.step (l1[i], r1[i]);

        if constexpr (withThird)
            third.step (l2[i], r2[i]);
    }

    first.finish (*blocks[0]);
    second.finish (*blocks[1]);

    if constexpr (withThird)
        third.finish (*blocks[2]);
}

template <bool withThird>
void sideBySidePlain (TransientShaperCore* const blocks[3], float* const lefts[3], float* const rights[3], int n) noexcept
{
    sideBySide<TransientShaperCore::EnvelopePairs, withThird> (blocks, lefts, rights, n);
}

#ifdef HOLMDARVEN_HAS_WIDE_VECTORS
/** The bits of a double but its sign: and-ed with a value, its magnitude, as std::abs gives. */
constexpr std::int64_t allButSign = 0x7fffffffffffffff;
#endif
} // namespace

#ifdef HOLMDARVEN_HAS_WIDE_VECTORS
/**
    Two blocks' passes with the channels [left A, right A, left B, right B] in one quad: the
    filters, the output gains and the conversions of both blocks are one operation each, their
    envelopes a quad each, and both control values a pair. Every element sees the operations of
    PassWith in the same order.
*/
class TransientShaperCore::PassPair
{
public:
    PassPair (const TransientShaperCore& a, const TransientShaperCore& b) noexcept
        : g { a.gain, a.gain, b.gain, b.gain },
          fIn { a.filterInputCoef, a.filterInputCoef, b.filterInputCoef, b.filterInputCoef },
          fFb { a.filterFeedbackCoef, a.filterFeedbackCoef, b.filterFeedbackCoef, b.filterFeedbackCoef },
          fDirect { a.filterDirectCoef, a.filterDirectCoef, b.filterDirectCoef, b.filterDirectCoef },
          envA (a), envB (b),
          z { a.filterStateLeft, a.filterStateRight, b.filterStateLeft, b.filterStateRight }
    {
    }

    [[gnu::always_inline]] inline void step (float& leftA, float& rightA, float& leftB, float& rightB) noexcept
    {
        using FloatQuad = float __attribute__ ((vector_size (4 * sizeof (float))));
        const DoubleQuad x = __builtin_convertvector ((FloatQuad { leftA, rightA, leftB, rightB }), DoubleQuad);

        z = z * fFb + fIn * x;
        const DoubleQuad y = fDirect * x + z;

        // |left + right| of each block, spread over its four envelopes.
        const DoubleQuad sum = __builtin_shufflevector (x, x, 0, 0, 2, 2) + __builtin_shufflevector (x, x, 1, 1, 3, 3);
        const DoubleQuad s = (DoubleQuad) ((DoubleQuadMask) sum & allButSign);
        envA.follow (__builtin_shufflevector (s, s, 0, 0, 0, 0));
        envB.follow (__builtin_shufflevector (s, s, 2, 2, 2, 2));

        // ((env1 - env2) + env3) - env4 of both blocks at once, then limited.
        const DoubleQuad& eA = envA.levels();
        const DoubleQuad& eB = envB.levels();
        const DoubleQuad odd = __builtin_shufflevector (eA, eB, 0, 4, 2, 6);
        const DoubleQuad even = __builtin_shufflevector (eA, eB, 1, 5, 3, 7);
        DoublePair d = __builtin_shufflevector (odd, odd, 0, 1) - __builtin_shufflevector (even, even, 0, 1);
        d = d + __builtin_shufflevector (odd, odd, 2, 3);
        d = d - __builtin_shufflevector (even, even, 2, 3);
        d = _mm_max_pd (_mm_set1_pd (-controlLimit), _mm_min_pd (_mm_set1_pd (controlLimit), d));

        const DoubleQuad out = (y * __builtin_shufflevector (d, d, 0, 0, 1, 1) + x) * g;
        const FloatQuad result = __builtin_convertvector (out, FloatQuad);
        leftA = result[0];
        rightA = result[1];
        leftB = result[2];
        rightB = result[3];
    }

    void finish (TransientShaperCore& a, TransientShaperCore& b) const noexcept
    {
        a.storePassState (envA.values(), z[0], z[1]);
        b.storePassState (envB.values(), z[2], z[3]);
    }

private:
    const DoubleQuad g, fIn, fFb, fDirect;
    EnvelopeQuad envA, envB;
    DoubleQuad z;
};

namespace
{
HOLMDARVEN_TARGET_AVX2 void aloneAvx2 (TransientShaperCore& block, float* left, float* right, int n) noexcept
{
    alone<TransientShaperCore::EnvelopeQuad> (block, left, right, n);
}

/** With AVX-512 the same code chooses between attack and release through mask registers. */
HOLMDARVEN_TARGET_AVX512 void aloneAvx512 (TransientShaperCore& block, float* left, float* right, int n) noexcept
{
    alone<TransientShaperCore::EnvelopeQuad> (block, left, right, n);
}

template <bool withThird>
[[gnu::always_inline]] inline void pairAndQuad (TransientShaperCore* const blocks[3], float* const lefts[3],
                                                float* const rights[3], int n) noexcept
{
    TransientShaperCore::PassPair pair (*blocks[0], *blocks[1]);
    TransientShaperCore::PassWith<TransientShaperCore::EnvelopeQuad> third (*blocks[withThird ? 2 : 1]);
    float *l0 = lefts[0], *r0 = rights[0], *l1 = lefts[1], *r1 = rights[1];
    float *l2 = lefts[withThird ? 2 : 1], *r2 = rights[withThird ? 2 : 1];

    for (int i = 0; i < n; ++i)
    {
        pair.step (l0[i], r0[i], l1[i], r1[i]);

        if constexpr (withThird)
            third.step (l2[i], r2[i]);
    }

    pair.finish (*blocks[0], *blocks[1]);

    if constexpr (withThird)
        third.finish (*blocks[2]);
}

template <bool withThird>
HOLMDARVEN_TARGET_AVX2 void sideBySideAvx2 (TransientShaperCore* const blocks[3], float* const lefts[3],
                                                       float* const rights[3], int n) noexcept
{
    pairAndQuad<withThird> (blocks, lefts, rights, n);
}

HOLMDARVEN_TARGET_AVX512 void twoSideBySideAvx512 (TransientShaperCore* const blocks[3], float* const lefts[3],
                                            float* const rights[3], int n) noexcept
{
    pairAndQuad<false> (blocks, lefts, rights, n);
}
} // namespace

using DoubleOct = double __attribute__ ((vector_size (8 * sizeof (double))));
using DoubleOctMask = std::int64_t __attribute__ ((vector_size (8 * sizeof (double))));

/**
    Three blocks' passes with the channels [left, right] of A, B and C (and C's again, unused) in
    one register of eight, A's and B's envelopes in another: the same operations per element as
    PassWith, in the same order.
*/
class TransientShaperCore::PassTriple
{
public:
    HOLMDARVEN_TARGET_AVX512 PassTriple (const TransientShaperCore& a, const TransientShaperCore& b, const TransientShaperCore& c) noexcept
        : g (spread (a.gain, b.gain, c.gain)),
          fIn (spread (a.filterInputCoef, b.filterInputCoef, c.filterInputCoef)),
          fFb (spread (a.filterFeedbackCoef, b.filterFeedbackCoef, c.filterFeedbackCoef)),
          fDirect (spread (a.filterDirectCoef, b.filterDirectCoef, c.filterDirectCoef)),
          attackAB { a.attackCoef1, a.attackCoef2, a.attackCoef34, a.attackCoef34,
                     b.attackCoef1, b.attackCoef2, b.attackCoef34, b.attackCoef34 },
          releaseAB { a.releaseCoef12, a.releaseCoef12, a.releaseCoef3, a.releaseCoef4,
                      b.releaseCoef12, b.releaseCoef12, b.releaseCoef3, b.releaseCoef4 },
          envAB { a.env1, a.env2, a.env3, a.env4, b.env1, b.env2, b.env3, b.env4 },
          envC (c),
          z { a.filterStateLeft, a.filterStateRight, b.filterStateLeft, b.filterStateRight,
              c.filterStateLeft, c.filterStateRight, c.filterStateLeft, c.filterStateRight }
    {
    }

    [[gnu::always_inline]] HOLMDARVEN_TARGET_AVX512 inline void step (float& lA, float& rA, float& lB, float& rB, float& lC, float& rC) noexcept
    {
        using FloatOct = float __attribute__ ((vector_size (8 * sizeof (float))));
        const DoubleOct x = __builtin_convertvector ((FloatOct { lA, rA, lB, rB, lC, rC, lC, rC }), DoubleOct);

        z = z * fFb + fIn * x;
        const DoubleOct y = fDirect * x + z;

        const DoubleOct sum = __builtin_shufflevector (x, x, 0, 0, 2, 2, 4, 4, 6, 6)
                              + __builtin_shufflevector (x, x, 1, 1, 3, 3, 5, 5, 7, 7);
        const DoubleOct s = (DoubleOct) ((DoubleOctMask) sum & allButSign);

        const DoubleOct sAB = __builtin_shufflevector (s, s, 0, 0, 0, 0, 2, 2, 2, 2);
        const DoubleOct attacked = envAB + (sAB - envAB) * attackAB;
        const DoubleOct released = envAB * releaseAB;
        const DoubleOctMask rising = sAB > envAB;
        envAB = (DoubleOct) ((rising & (DoubleOctMask) attacked) | (~rising & (DoubleOctMask) released));
        envC.follow (__builtin_shufflevector (s, s, 4, 4, 4, 4));

        // ((env1 - env2) + env3) - env4 of the three blocks at once, then limited.
        const DoubleOct eC = __builtin_shufflevector (envC.levels(), envC.levels(), 0, 1, 2, 3, 0, 1, 2, 3);
        const DoubleQuad e1 = __builtin_shufflevector (envAB, eC, 0, 4, 8, 8);
        const DoubleQuad e2 = __builtin_shufflevector (envAB, eC, 1, 5, 9, 9);
        const DoubleQuad e3 = __builtin_shufflevector (envAB, eC, 2, 6, 10, 10);
        const DoubleQuad e4 = __builtin_shufflevector (envAB, eC, 3, 7, 11, 11);
        DoubleQuad d = ((e1 - e2) + e3) - e4;
        d = _mm256_max_pd (_mm256_set1_pd (-controlLimit), _mm256_min_pd (_mm256_set1_pd (controlLimit), d));

        const DoubleOct out = (y * __builtin_shufflevector (d, d, 0, 0, 1, 1, 2, 2, 2, 2) + x) * g;
        const FloatOct result = __builtin_convertvector (out, FloatOct);
        lA = result[0];
        rA = result[1];
        lB = result[2];
        rB = result[3];
        lC = result[4];
        rC = result[5];
    }

    HOLMDARVEN_TARGET_AVX512 void finish (TransientShaperCore& a, TransientShaperCore& b, TransientShaperCore& c) const noexcept
    {
        a.storePassState ({ envAB[0], envAB[1], envAB[2], envAB[3] }, z[0], z[1]);
        b.storePassState ({ envAB[4], envAB[5], envAB[6], envAB[7] }, z[2], z[3]);
        c.storePassState (envC.values(), z[4], z[5]);
    }

private:
    [[gnu::always_inline]] HOLMDARVEN_TARGET_AVX512 static inline DoubleOct spread (double a, double b, double c) noexcept
    {
        return DoubleOct { a, a, b, b, c, c, c, c };
    }

    const DoubleOct g, fIn, fFb, fDirect, attackAB, releaseAB;
    DoubleOct envAB;
    EnvelopeQuad envC;
    DoubleOct z;
};

namespace
{
HOLMDARVEN_TARGET_AVX512 void threeSideBySideAvx512 (
    TransientShaperCore* const blocks[3], float* const lefts[3], float* const rights[3], int n) noexcept
{
    TransientShaperCore::PassTriple triple (*blocks[0], *blocks[1], *blocks[2]);
    float *l0 = lefts[0], *r0 = rights[0], *l1 = lefts[1], *r1 = rights[1], *l2 = lefts[2], *r2 = rights[2];

    for (int i = 0; i < n; ++i)
        triple.step (l0[i], r0[i], l1[i], r1[i], l2[i], r2[i]);

    triple.finish (*blocks[0], *blocks[1], *blocks[2]);
}
} // namespace
#endif

void TransientShaperCore::processBlock (float* left, float* right, int numSamples)
{
#ifdef HOLMDARVEN_HAS_WIDE_VECTORS
    if (VectorWidth::avx512())
    {
        aloneAvx512 (*this, left, right, numSamples);
        return;
    }

    if (VectorWidth::avx2())
    {
        aloneAvx2 (*this, left, right, numSamples);
        return;
    }
#endif

    alone<EnvelopePairs> (*this, left, right, numSamples);
}

void TransientShaperCore::processSideBySide (TransientShaperCore* const blocks[3], float* const lefts[3],
                                             float* const rights[3], int numSamples)
{
    const bool withThird = blocks[2] != nullptr;

#ifdef HOLMDARVEN_HAS_WIDE_VECTORS
    if (VectorWidth::avx512())
    {
        if (withThird)
            threeSideBySideAvx512 (blocks, lefts, rights, numSamples);
        else
            twoSideBySideAvx512 (blocks, lefts, rights, numSamples);
        return;
    }

    if (VectorWidth::avx2())
    {
        if (withThird)
            sideBySideAvx2<true> (blocks, lefts, rights, numSamples);
        else
            sideBySideAvx2<false> (blocks, lefts, rights, numSamples);
        return;
    }
#endif

    if (withThird)
        sideBySidePlain<true> (blocks, lefts, rights, numSamples);
    else
        sideBySidePlain<false> (blocks, lefts, rights, numSamples);
}

void TransientShaperCore::storePassState (const std::array<double, 4>& env, double zL, double zR) noexcept
{
    // The state is checked as it will be stored: a double beyond float's range is finite but
    // would be stored as an infinity.
    const float stored[6] = { (float) env[0], (float) env[1], (float) env[2], (float) env[3], (float) zL, (float) zR };
    bool carriable = true;

    for (float x : stored)
        carriable &= CarriedLevel::isCarriable (x);

    // Silence, or a state poisoned by a non-finite or absurd sample: start again from rest, so
    // that the block recovers as soon as its input is clean again.
    if (env[0] < silenceEnvelopeLevel || ! carriable)
    {
        env1 = env2 = env3 = env4 = 0.0f;
        filterStateLeft = filterStateRight = 0.0f;
        restartedFromBadState |= ! carriable;
        return;
    }

    env1 = stored[0];
    env2 = stored[1];
    env3 = stored[2];
    env4 = stored[3];
    filterStateLeft = stored[4];
    filterStateRight = stored[5];
}

bool TransientShaperCore::takeRestartNotice() noexcept
{
    const bool restarted = restartedFromBadState;
    restartedFromBadState = false;
    return restarted;
}

void TransientShaperCore::clearState()
{
    gain = 0.0f;
    attackCoef1 = attackCoef2 = releaseCoef12 = 0.0f;
    attackCoef34 = releaseCoef3 = releaseCoef4 = 0.0f;
    env1 = env2 = env3 = env4 = 0.0f;
    filterInputCoef = filterFeedbackCoef = filterDirectCoef = 0.0f;
    filterStateLeft = filterStateRight = 0.0f;

    // The coefficients no longer match the parameters; the next setMyParameter computes them all.
    coefficientsCurrent = false;
}
