#pragma once

#include "dsp/DoublePair.h"

#include <array>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

/**
    The algorithm shared by the three transient blocks: four envelope followers of |left + right|,
    a clamped envelope difference d, a one-pole tilt filter and an output gain.

    For every sample: out = (filtered(in) * d + in) * gain, the same d on both channels.
    Envelopes 1 and 2 differ in their attack speed (onsets), envelopes 3 and 4 in their release
    speed (decays). The per-sample loop runs in double precision; the state between calls is
    kept in single precision.

    The three block classes differ only in the parameter set their constructors install.
*/
class TransientShaperCore
{
public:
    static constexpr int numParameters = 6;
    using ParameterSet = std::array<float, numParameters>;

    /** Stores value as parameter index (0 to 5; any other index stores nothing), then leaves
        the gain and every coefficient as computed from the parameters. */
    void setMyParameter (int index, float value);

    /** Shapes the first numSamples samples of the two arrays in place. */
    void processBlock (float* left, float* right, int numSamples);

    /** Zeroes the gain, the coefficients, the envelopes and the filter states; the parameters
        stay. A setMyParameter call must follow before the next processBlock. */
    void clearState();

    /** True if a pass since the last call ended on a state it could not carry (CarriedLevel)
        and so started again from rest. */
    bool takeRestartNotice() noexcept;

    /** Runs one processBlock call of each of two or three different blocks (blocks[2] may be
        null), each on its own pair of arrays, sample by sample side by side: the same results
        as the calls one after another. Where VectorWidth allows AVX2, the blocks share wide
        registers: two blocks' four channels in one, with AVX-512 three blocks' six. */
    static void processSideBySide (TransientShaperCore* const blocks[3], float* const lefts[3],
                                   float* const rights[3], int numSamples);

    /** The four envelopes of a pass as two pairs, 1 and 2, 3 and 4: the form for SSE2. */
    class EnvelopePairs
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
    class EnvelopeQuad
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
    class PassWith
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

    using Pass = PassWith<EnvelopePairs>;

    /** A pass of two blocks at once, their four channels in one register: for AVX2 only. */
    class PassPair;

    /** A pass of three blocks at once, their six channels in one register: for AVX-512 only. */
    class PassTriple;

    // The block's state, in this order. Public so that its owner and tests can inspect it;
    // only the operations above change it.
    ParameterSet params {};
    float gain = 0.0f;
    float attackCoef1 = 0.0f;
    float attackCoef2 = 0.0f;
    float releaseCoef12 = 0.0f;
    float attackCoef34 = 0.0f;
    float releaseCoef3 = 0.0f;
    float releaseCoef4 = 0.0f;
    float env1 = 0.0f, env2 = 0.0f, env3 = 0.0f, env4 = 0.0f;
    float filterInputCoef = 0.0f;
    float filterFeedbackCoef = 0.0f;
    float filterDirectCoef = 0.0f;
    float filterStateLeft = 0.0f;
    float filterStateRight = 0.0f;

protected:
    explicit TransientShaperCore (const ParameterSet& defaults);
    ~TransientShaperCore() = default;

private:
    /** The control value d never leaves [-controlLimit, controlLimit], however loud the input. */
    static constexpr double controlLimit = 3.0;

    /** Brings the gain and the coefficients up to date with params. Each parameter sets its own
        coefficients and nothing else, so only those of parameters whose bits differ from the
        ones they were computed from are computed again: the same bits as computing them all,
        without a dozen powers of ten per call when the caller repeats the values it set before. */
    void updateCoefficients() noexcept;

    /** Computes the coefficients that parameter index sets. */
    void computeCoefficientsOf (int index) noexcept;

    /** The parameters that gain and the coefficients were computed from; valid only while
        coefficientsCurrent holds (clearState zeroes the coefficients). */
    ParameterSet coefficientSource {};
    bool coefficientsCurrent = false;

    /** The end of every pass: the state stored as float, or cleared after silence or when a
        value to be stored is not carriable (CarriedLevel). */
    void storePassState (const std::array<double, 4>& env, double zL, double zR) noexcept;

    bool restartedFromBadState = false;
};
