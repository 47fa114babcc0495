#pragma once

#include "dsp/DoublePair.h"

#include <array>
#include <cmath>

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

    /** Stores value as parameter index (0 to 5; any other index stores nothing), then
        recomputes the gain and every coefficient from the parameters. */
    void setMyParameter (int index, float value);

    /** Shapes the first numSamples samples of the two arrays in place. */
    void processBlock (float* left, float* right, int numSamples);

    /** Zeroes the gain, the coefficients, the envelopes and the filter states; the parameters
        stay. A setMyParameter call must follow before the next processBlock. */
    void clearState();

    /**
        One pass of processBlock taken apart: the block's state and coefficients in locals, a
        step per sample pair, and the state written back at the end. The two channels' filters
        and the envelopes in pairs share double-pair operations, and the envelopes choose
        between attack and release by mask: no branch that a noisy input would mispredict,
        and the same results as one double at a time.
    */
    class Pass
    {
    public:
        explicit Pass (const TransientShaperCore& block) noexcept
            : g (block.gain),
              attack12 { block.attackCoef1, block.attackCoef2 },
              release12 { block.releaseCoef12, block.releaseCoef12 },
              attack34 { block.attackCoef34, block.attackCoef34 },
              release34 { block.releaseCoef3, block.releaseCoef4 },
              fIn (block.filterInputCoef), fFb (block.filterFeedbackCoef), fDirect (block.filterDirectCoef),
              env12 { block.env1, block.env2 }, env34 { block.env3, block.env4 },
              z { block.filterStateLeft, block.filterStateRight }
        {
        }

        /** Shapes one sample of each channel in place. */
        inline void step (float& left, float& right) noexcept
        {
            const double l = left;
            const double r = right;
            const DoublePair x { l, r };

            // The tilt filter of each channel.
            z = z * fFb + fIn * x;
            const DoublePair y = fDirect * x + z;

            // Envelopes 1 and 2, and 3 and 4, each pair in one step.
            const double s = std::abs (l + r);
            const DoublePair sPair { s, s };
            env12 = follow (env12, sPair, attack12, release12);
            env34 = follow (env34, sPair, attack34, release34);

            double d = ((env12[0] - env12[1]) + env34[0]) - env34[1];
            d = d > dLimit ? dLimit : d;
            d = d < -dLimit ? -dLimit : d;

            const DoublePair out = (y * d + x) * g;
            left = (float) out[0];
            right = (float) out[1];
        }

        /** Writes the state back to block at the end of the pass. */
        void finish (TransientShaperCore& block) const noexcept;

    private:
        /** The control value d never leaves [-dLimit, dLimit], however loud the input. */
        static constexpr double dLimit = 3.0;

        /** One envelope step: attack towards s where s is above the envelope, else release. */
        static inline DoublePair follow (DoublePair env, DoublePair s, DoublePair attack, DoublePair release) noexcept
        {
            const DoublePair attacked = env + (s - env) * attack;
            const DoublePair released = env * release;
            return selectPair (s > env, attacked, released);
        }

        const double g;
        const DoublePair attack12, release12, attack34, release34;
        const double fIn, fFb, fDirect;
        DoublePair env12, env34, z;
    };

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
    void computeCoefficients();
};
