#include "dsp/AmbienceReverb.h"

#include "dsp/CarriedLevel.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

namespace
{
// Line lengths at 44100 Hz; the right channel's are stereoSpread samples longer.
constexpr short combTunings[AmbienceReverb::numCombs] = { 1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617 };
constexpr short allPassTunings[AmbienceReverb::numAllPasses] = { 556, 441, 341, 225 };
constexpr int stereoSpread = 23;
constexpr int tuningRate = 44100;

/** The x86 undenormalising step of juce::Reverb: add and take off 0.1f. */
inline float undenormalise (float x) noexcept
{
#if JUCE_INTEL
    x += 0.1f;
    x -= 0.1f;
#endif
    return x;
}

/** Four combs' values handled as one. */
constexpr int laneWidth = 4;
using Lanes = float __attribute__ ((vector_size (laneWidth * sizeof (float))));

/** undenormalise for all lanes at once; a macro, as vectors this wide are not passed by value. */
#if JUCE_INTEL
 #define HOLMDARVEN_UNDENORMALISE_LANES(x) { (x) += 0.1f; (x) -= 0.1f; }
#else
 #define HOLMDARVEN_UNDENORMALISE_LANES(x)
#endif
} // namespace

AmbienceReverb::AmbienceReverb()
{
    setParameters (juce::Reverb::Parameters());
    setSampleRate (tuningRate);
}

void AmbienceReverb::setParameters (const juce::Reverb::Parameters& p) noexcept
{
    // The same derivation as juce::Reverb.
    const float wet = p.wetLevel * 3.0f;
    const bool frozen = p.freezeMode >= 0.5f;
    dryGain = p.dryLevel * 2.0f;
    wetGain1 = 0.5f * wet * (1.0f + p.width);
    wetGain2 = 0.5f * wet * (1.0f - p.width);
    gain = frozen ? 0.0f : 0.015f;
    damping = frozen ? 0.0f : p.damping * 0.4f;
    feedback = frozen ? 1.0f : p.roomSize * 0.28f + 0.7f;
}

void AmbienceReverb::setSampleRate (double sampleRate)
{
    const int rate = (int) sampleRate;
    const auto length = [rate] (int tuning) { return std::max (1, (rate * tuning) / tuningRate); };

    size_t total = 0;
    for (int ch = 0; ch < 2; ++ch)
    {
        for (auto t : combTunings)
            total += (size_t) length (t + ch * stereoSpread);
        for (auto t : allPassTunings)
            total += (size_t) length (t + ch * stereoSpread);
    }

    storage.assign (total, 0.0f);
    float* next = storage.data();

    for (int ch = 0; ch < 2; ++ch)
    {
        auto& c = channels[(size_t) ch];

        for (size_t j = 0; j < (size_t) numCombs; ++j)
        {
            c.combs[j] = { next, length (combTunings[j] + ch * stereoSpread), 0 };
            next += c.combs[j].size;
        }

        for (size_t j = 0; j < (size_t) numAllPasses; ++j)
        {
            c.allPasses[j] = { next, length (allPassTunings[j] + ch * stereoSpread), 0 };
            next += c.allPasses[j].size;
        }
    }

    reset();
}

void AmbienceReverb::reset() noexcept
{
    std::fill (storage.begin(), storage.end(), 0.0f);

    lastOut.fill (0.0f);
}

void AmbienceReverb::processStereo (float* left, float* right, int numSamples) noexcept
{
    // The sum of the squared comb inputs: infinite or NaN once any input is not finite or
    // reaches CarriedLevel::limit, whose square is beyond float's range.
    static_assert ((double) CarriedLevel::limit * (double) CarriedLevel::limit > (double) FLT_MAX);
    Lanes inputEnergy {};

    for (int start = 0; start < numSamples;)
    {
        int n = std::min (chunkLength, numSamples - start);
        for (const auto& c : channels)
            for (const auto& comb : c.combs)
                n = std::min (n, comb.size - comb.index);
        float* l = left + start;
        float* r = right + start;

        int j = 0;

        for (; j + laneWidth <= n; j += laneWidth)
        {
            Lanes a, b;
            std::memcpy (&a, l + j, sizeof (Lanes));
            std::memcpy (&b, r + j, sizeof (Lanes));
            const Lanes in = (a + b) * gain;
            std::memcpy (input.data() + j, &in, sizeof (Lanes));
            inputEnergy += in * in;
        }

        for (; j < n; ++j)
        {
            const float in = (l[j] + r[j]) * gain;
            input[(size_t) j] = in;
            inputEnergy[0] += in * in;
        }

        runCombs (input.data(), n);

        for (size_t ch = 0; ch < 2; ++ch)
            for (auto& line : channels[ch].allPasses)
                runAllPass (line, sum[ch].data(), n);

        start += n;

        const float* outL = sum[0].data();
        const float* outR = sum[1].data();

        for (int i = 0; i < n; ++i)
        {
            const float dryL = l[i] * dryGain;
            const float dryR = r[i] * dryGain;
            l[i] = outL[i] * wetGain1 + outR[i] * wetGain2 + dryL;
            r[i] = outR[i] * wetGain1 + outL[i] * wetGain2 + dryR;
        }
    }

    // What enters the combs bounds all that the lines hold: with every input below the limit
    // since the last reset, the combs (feedback 0.84) stay below 6.25 times it and the
    // all-passes below 2700 times it, far inside float's range. Otherwise the lines may hold
    // infinities or NaNs, or values that overflow later: start again from rest.
    bool bounded = true;

    for (int k = 0; k < laneWidth; ++k)
        bounded &= std::isfinite (inputEnergy[k]);

    if (! bounded)
    {
        reset();
        restartedFromBadInput = true;
    }
}

bool AmbienceReverb::takeRestartNotice() noexcept
{
    const bool restarted = restartedFromBadInput;
    restartedFromBadInput = false;
    return restarted;
}

void AmbienceReverb::runCombs (const float* in, int n) noexcept
{
    // No comb wraps within these n samples (processStereo sees to that), so each comb's
    // stretch is contiguous and every position in it is read once, then written once.
    float* line[numLanes];
    for (size_t c = 0; c < (size_t) numLanes; ++c)
    {
        const Line& comb = channels[c / numCombs].combs[c % numCombs];
        line[c] = comb.data + comb.index;
    }

    Lanes last[numGroups];
    std::memcpy (last, lastOut.data(), sizeof (last));
    const float oneMinusDamping = 1.0f - damping;
    float* sumL = sum[0].data();
    float* sumR = sum[1].data();

    // Four samples at a time: each group of four combs is loaded as four runs of four samples,
    // turned into four rows of one sample each, taken through its four recursion steps, and
    // turned back. The runs as loaded also give the sums over the combs, in comb order.
    int i = 0;

    for (; i + laneWidth <= n; i += laneWidth)
    {
        Lanes runs[numLanes];

        for (int c = 0; c < numLanes; ++c)
            std::memcpy (&runs[c], line[c] + i, sizeof (Lanes));

        for (int g = 0; g < numGroups; ++g)
        {
            const Lanes* v = runs + g * laneWidth;
            Lanes rows[laneWidth];

            for (int k = 0; k < laneWidth; ++k)
                rows[k] = Lanes { v[0][k], v[1][k], v[2][k], v[3][k] };

            Lanes L = last[g];

            for (int k = 0; k < laneWidth; ++k)
            {
                L = (rows[k] * oneMinusDamping) + (L * damping);
                HOLMDARVEN_UNDENORMALISE_LANES (L)
                Lanes written = in[i + k] + (L * feedback);
                HOLMDARVEN_UNDENORMALISE_LANES (written)
                rows[k] = written;
            }

            last[g] = L;

            for (int c = 0; c < laneWidth; ++c)
            {
                const Lanes column { rows[0][c], rows[1][c], rows[2][c], rows[3][c] };
                std::memcpy (line[g * laneWidth + c] + i, &column, sizeof (Lanes));
            }
        }

        Lanes totalL = Lanes {} + runs[0];
        Lanes totalR = Lanes {} + runs[numCombs];

        for (int j = 1; j < numCombs; ++j)
        {
            totalL += runs[j];
            totalR += runs[numCombs + j];
        }

        std::memcpy (sumL + i, &totalL, sizeof (Lanes));
        std::memcpy (sumR + i, &totalR, sizeof (Lanes));
    }

    // The last few samples one at a time, with the same operations.
    float lastLane[numLanes];
    std::memcpy (lastLane, last, sizeof (lastLane));

    for (; i < n; ++i)
    {
        float totals[2] = { 0.0f, 0.0f };

        for (int c = 0; c < numLanes; ++c)
        {
            const float out = line[c][i];
            float mixed = (out * oneMinusDamping) + (lastLane[c] * damping);
            mixed = undenormalise (mixed);
            lastLane[c] = mixed;
            line[c][i] = undenormalise (in[i] + (mixed * feedback));
            totals[c / numCombs] += out;
        }

        sumL[i] = totals[0];
        sumR[i] = totals[1];
    }

    std::memcpy (lastOut.data(), lastLane, sizeof (lastLane));

    for (size_t c = 0; c < (size_t) numLanes; ++c)
    {
        Line& comb = channels[c / numCombs].combs[c % numCombs];
        comb.index += n;
        if (comb.index == comb.size)
            comb.index = 0;
    }
}

namespace
{
/** One stretch of an all-pass: every position of the line read once and then written once, and
    no sample depending on another. */
[[gnu::always_inline]] inline void allPassStretch (float* __restrict buffered, float* __restrict x, int stretch) noexcept
{
    for (int i = 0; i < stretch; ++i)
    {
        const float b = buffered[i];
        const float in = x[i];
        buffered[i] = undenormalise (in + (b * 0.5f));
        x[i] = b - in;
    }
}
} // namespace

void AmbienceReverb::runAllPass (Line& line, float* samples, int n) noexcept
{
    // Up to the end of the line, a stretch at a time.
    while (n > 0)
    {
        const int stretch = std::min (n, line.size - line.index);
        allPassStretch (line.data + line.index, samples, stretch);

        line.index += stretch;
        if (line.index == line.size)
            line.index = 0;

        samples += stretch;
        n -= stretch;
    }
}
