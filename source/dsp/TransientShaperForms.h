#pragma once

// The forms a transient block's pass runs in, for the block's own source (and nothing above it):
// the per-sample state in registers, chosen by the vector width the processor has. Every form
// gives the same bits as the plain rendering; the tests hold each one to it.
#include "dsp/DoublePair.h"
#include "dsp/TransientShaperCore.h"

#include <array>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

/** The four envelopes of a pass as two pairs, 1 and 2, 3 and 4: the form for SSE2. */
class TransientShaperCore::EnvelopePairs
{
public:
    explicit EnvelopePairs (const TransientShaperCore& block) noexcept
        : env12 { block.env1, block.env2 }, env34 { block.env3, block.env4 },
          attack12 { block.attackCoef1, block.attackCoef2 }, release12 { block.releaseCoef12, block.releaseCoef12 },
          attack34 { block.attackCoef34, block.attackCoef34 }, release34 { block.releaseCoef3, block.releaseCoef4 }
    {
    }

    /** Attack towards s where s is above an envelope, else release. */
    [[gnu::always_inline]] inline void follow (double s) noexcept
    {
        const DoublePair sPair { s, s };
        env12 = selectPair (sPair > env12, env12 + (sPair - env12) * attack12, env12 * release12);
        env34 = selectPair (sPair > env34, env34 + (sPair - env34) * attack34, env34 * release34);
    }

    /** ((env1 - env2) + env3) - env4. */
    [[gnu::always_inline]] inline double difference() const noexcept
    {
        return ((env12[0] - env12[1]) + env34[0]) - env34[1];
    }

    std::array<double, 4> values() const noexcept { return { env12[0], env12[1], env34[0], env34[1] }; }

private:
    DoublePair env12, env34;
    const DoublePair attack12, release12, attack34, release34;
};

/** The four envelopes of a pass in one quad: the form for AVX, one register for all four. */
class TransientShaperCore::EnvelopeQuad
{
public:
    explicit EnvelopeQuad (const TransientShaperCore& block) noexcept
        : env { block.env1, block.env2, block.env3, block.env4 },
          attack { block.attackCoef1, block.attackCoef2, block.attackCoef34, block.attackCoef34 },
          release { block.releaseCoef12, block.releaseCoef12, block.releaseCoef3, block.releaseCoef4 }
    {
    }

    [[gnu::always_inline]] inline void follow (double s) noexcept
    {
        follow (DoubleQuad { s, s, s, s });
    }

    /** The same, for an s already spread over the four. */
    [[gnu::always_inline]] inline void follow (const DoubleQuad& sQuad) noexcept
    {
        const DoubleQuad attacked = env + (sQuad - env) * attack;
        const DoubleQuad released = env * release;
        const DoubleQuadMask rising = sQuad > env;
        env = (DoubleQuad) ((rising & (DoubleQuadMask) attacked) | (~rising & (DoubleQuadMask) released));
    }

    [[gnu::always_inline]] inline double difference() const noexcept
    {
        return ((env[0] - env[1]) + env[2]) - env[3];
    }

    std::array<double, 4> values() const noexcept { return { env[0], env[1], env[2], env[3] }; }

    [[gnu::always_inline]] inline const DoubleQuad& levels() const noexcept { return env; }

private:
    DoubleQuad env;
    const DoubleQuad attack, release;
};

/**
    One pass of processBlock taken apart: the block's state and coefficients in locals, a
    step per sample pair, and the state written back at the end. The two channels' filters
    share double-pair operations, the envelopes move together, and they choose between
    attack and release by mask: no branch that a noisy input would mispredict, and the same
    results as one double at a time.
*/
template <typename Envelopes>
class TransientShaperCore::PassWith
{
public:
    explicit PassWith (const TransientShaperCore& block) noexcept
        : g (block.gain),
          fIn (block.filterInputCoef), fFb (block.filterFeedbackCoef), fDirect (block.filterDirectCoef),
          envelopes (block),
          z { block.filterStateLeft, block.filterStateRight }
    {
    }

    /** Shapes one sample of each channel in place. */
    [[gnu::always_inline]] inline void step (float& left, float& right) noexcept
    {
        const double l = left;
        const double r = right;
        const DoublePair x { l, r };

        // The tilt filter of each channel.
        z = z * fFb + fIn * x;
        const DoublePair y = fDirect * x + z;

        envelopes.follow (std::abs (l + r));

        const double d = limitControl (envelopes.difference());

        const DoublePair out = (y * d + x) * g;
        left = (float) out[0];
        right = (float) out[1];
    }

    /** Writes the state back to block at the end of the pass. */
    void finish (TransientShaperCore& block) const noexcept
    {
        block.storePassState (envelopes.values(), z[0], z[1]);
    }

private:
    /** d > controlLimit ? controlLimit : d, then d < -controlLimit ? -controlLimit : d, a NaN
        passing through: the same choices as the minimum and maximum instructions make, so
        written as those. */
    [[gnu::always_inline]] static inline double limitControl (double d) noexcept
    {
#if defined(__SSE2__)
        const __m128d upper = _mm_min_sd (_mm_set_sd (controlLimit), _mm_set_sd (d));
        return _mm_cvtsd_f64 (_mm_max_sd (_mm_set_sd (-controlLimit), upper));
#else
        d = d > controlLimit ? controlLimit : d;
        return d < -controlLimit ? -controlLimit : d;
#endif
    }

    const double g;
    const double fIn, fFb, fDirect;
    Envelopes envelopes;
    DoublePair z;
};
