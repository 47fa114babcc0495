#pragma once

#include <array>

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

    // The forms a pass runs in, defined for the block's own source in TransientShaperForms.h:
    // the four envelopes as two pairs (SSE2) or one quad (AVX); one pass of one block; two or
    // three blocks' passes side by side in one register (AVX2, AVX-512).
    class EnvelopePairs;
    class EnvelopeQuad;
    template <typename Envelopes>
    class PassWith;
    using Pass = PassWith<EnvelopePairs>;
    class PassPair;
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
