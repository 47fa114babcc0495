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

    /** Stores value as parameter index (0 to 5; any other index stores nothing), then
        recomputes the gain and every coefficient from the parameters. */
    void setMyParameter (int index, float value);

    /** Shapes the first numSamples samples of the two arrays in place. */
    void processBlock (float* left, float* right, int numSamples);

    /** Zeroes the gain, the coefficients, the envelopes and the filter states; the parameters
        stay. A setMyParameter call must follow before the next processBlock. */
    void clearState();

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
