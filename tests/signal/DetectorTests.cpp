#include "SignalTestSupport.h"
#include "dsp/PortableMath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
/** The left weights of a fresh detector fed a constant input at the given rate, in one block. */
std::vector<float> weightsOfConstantInput (float x, int rate, int numSamples)
{
    TransientDetector d;
    d.setSampleRate (rate);
    std::vector<float> left ((size_t) numSamples, x), right ((size_t) numSamples, -x);
    d.detectInPlace (left.data(), right.data(), numSamples);
    EXPECT_EQ (left, right) << "the channels see the same magnitude";
    return left;
}

/** One sample through the detector: its two weights replace it. */
void detectOne (TransientDetector& d, float& left, float& right) { d.detectInPlace (&left, &right, 1); }
} // namespace

TEST (TransientDetector, CoefficientsCloseSixtyDecibelsInTheirTimeConstant)
{
    TransientDetector d;
    d.setSampleRate (44100);

    for (int ch = 0; ch < 2; ++ch)
    {
        EXPECT_NEAR (d.envelope (ch).attackCoefficient, 0.99609170, 5e-9);
        EXPECT_NEAR (d.envelope (ch).releaseCoefficient, 0.99956499, 5e-9);
        EXPECT_NEAR (d.gate (ch).attackCoefficient, 0.99565838, 5e-9);
        EXPECT_NEAR (d.gate (ch).releaseCoefficient, 0.99511701, 5e-9);
    }

    // 400 samples of 0.1 ms at 44.1 kHz: the attack closes 99.9 % of the gap in 40 ms.
    EXPECT_NEAR (std::pow (d.envelope (0).attackCoefficient, 44100 * 0.04), 0.001, 1e-9);
}

// The coefficients are kept from block to block; a new rate, or a rate gone back to, must still
// give that rate's own values.
TEST (TransientDetector, CoefficientsFollowEveryChangeOfRate)
{
    TransientDetector d;

    for (int rate : { 44100, 48000, 48000, 44100, 0, 96000, 44100 })
    {
        d.setSampleRate (rate);
        const auto q = [rate] (double T) { return PortableMath::powerOfOneThousandth (1.0 / (((double) rate * T) * 0.0001)); };

        for (int ch = 0; ch < 2; ++ch)
        {
            EXPECT_EQ (d.envelope (ch).attackCoefficient, q (400.0)) << rate;
            EXPECT_EQ (d.envelope (ch).releaseCoefficient, q (3600.0)) << rate;
            EXPECT_EQ (d.gate (ch).attackCoefficient, q (360.0)) << rate;
            EXPECT_EQ (d.gate (ch).releaseCoefficient, q (320.0)) << rate;
        }
    }
}

// The coefficients bit for bit against their formula, typed again. At audio rates a constant
// of the formula one unit in the last place away gives the same doubles; at these low rates
// each such neighbour (of 0.001, 1.0, 0.0001 and the four time constants) gives others. At 283
// and 569 Hz MinGW's x87 pow gives others than glibc's (PortableMath's), and the issue named
// 8251, 12550 and 55100.
TEST (TransientDetector, CoefficientsMatchTheirFormulaBitForBit)
{
    const auto q = [] (int rate, double T) { return PortableMath::powerOfOneThousandth (1.0 / (((double) rate * T) * 0.0001)); };

    for (int rate : { 1, 2, 3, 5, 7, 100, 283, 569, 8251, 12550, 44100, 55100, 96000 })
    {
        TransientDetector d;
        d.setSampleRate (rate);

        for (int ch = 0; ch < 2; ++ch)
        {
            EXPECT_EQ (d.envelope (ch).attackCoefficient, q (rate, 400.0)) << rate;
            EXPECT_EQ (d.envelope (ch).releaseCoefficient, q (rate, 3600.0)) << rate;
            EXPECT_EQ (d.gate (ch).attackCoefficient, q (rate, 360.0)) << rate;
            EXPECT_EQ (d.gate (ch).releaseCoefficient, q (rate, 320.0)) << rate;
        }
    }
}

// A sample exactly 0.096f above its envelope is no transient; one a unit in the last place
// further above is. The samples are found from the envelope's first step from rest.
TEST (TransientDetector, ThresholdIsExactlyTheFloatNearest0Point096)
{
    const double attack = PortableMath::powerOfOneThousandth (1.0 / ((44100.0 * 400.0) * 0.0001));
    const auto firstStepGap = [&] (float m) { return m - (float) ((double) m + (0.0 - (double) m) * attack); };
    float atThreshold = 0.0f, justAbove = 0.0f;

    for (float m = 0.09f; m < 0.11f && (atThreshold == 0.0f || justAbove == 0.0f); m = std::nextafter (m, 1.0f))
    {
        if (firstStepGap (m) == 0.096f && atThreshold == 0.0f)
            atThreshold = m;
        if (firstStepGap (m) == std::nextafter (0.096f, 1.0f) && justAbove == 0.0f)
            justAbove = m;
    }

    ASSERT_TRUE (atThreshold != 0.0f && justAbove != 0.0f);
    TransientDetector d;
    d.setSampleRate (44100);
    float wl = atThreshold, wr = justAbove;
    detectOne (d, wl, wr);
    EXPECT_EQ (wl, 0.0f);
    EXPECT_GT (wr, 0.0f);
}

// The weight (gate * 0.128) * 20.0 in double, rounded to float, at two gate levels where 0.128
// or 20.0 one unit in the last place lower (left) or higher (right) would round the other way.
TEST (TransientDetector, WeightIsTheGateTimes0Point128Times20)
{
    const double gates[] = { 0x1.91f67a59b162ep-2, 0x1.91f67a59b162cp-2 };
    const double fall = PortableMath::powerOfOneThousandth (1.0 / ((44100.0 * 320.0) * 0.0001));

    TransientDetector d;
    d.setSampleRate (44100);
    TransientDetectorTestAccess::setGateLevel (d, 0, gates[0]);
    TransientDetectorTestAccess::setGateLevel (d, 1, gates[1]);
    float w[2] = { 0.0f, 0.0f };
    detectOne (d, w[0], w[1]);

    for (int ch = 0; ch < 2; ++ch)
        EXPECT_EQ (w[ch], (float) (((gates[ch] * fall) * 0.128) * 20.0)) << ch;

    EXPECT_EQ (w[0], 0x1.000002p+0f);
    EXPECT_EQ (w[1], 1.0f);
}

TEST (TransientDetector, ConstantInputsRiseFlagAndFallBack)
{
    struct Case
    {
        float level;
        int lastFlaggedSample;
        float peak;
    };

    for (const Case c : { Case { 0.5f, 420, 2.1500795f }, Case { 0.2f, 186, 1.4253122f } })
    {
        const auto w = weightsOfConstantInput (c.level, 44100, 2001);

        // The gate rises while the flag is set and falls from the first unflagged sample on.
        for (int i = 1; i <= c.lastFlaggedSample; ++i)
            ASSERT_GT (w[(size_t) i], w[(size_t) i - 1]) << c.level << " at " << i;

        for (int i = c.lastFlaggedSample + 1; i <= 2000; ++i)
            ASSERT_LT (w[(size_t) i], w[(size_t) i - 1]) << c.level << " at " << i;

        EXPECT_FLOAT_EQ (w[(size_t) c.lastFlaggedSample], c.peak) << c.level;

        if (c.level == 0.5f)
        {
            EXPECT_NEAR (w[1000], 0.1257f, 0.0001f);
            EXPECT_LT (w[2000], 0.001f);
        }
    }
}

TEST (TransientDetector, QuietInputsAndRateZeroNeverFlag)
{
    struct Case
    {
        float level;
        int rate;
    };

    // At or below the threshold nothing can stand out; at rate 0 the envelope catches every
    // sample at once, so no sample stands above it.
    for (const Case c : { Case { 0.096f, 44100 }, Case { 0.05f, 44100 }, Case { 0.9f, 0 } })
        for (float w : weightsOfConstantInput (c.level, c.rate, 600))
            ASSERT_EQ (w, 0.0f) << c.level << " at " << c.rate << " Hz";

    TransientDetector d;
    d.setSampleRate (0);

    for (float x : { 0.3f, -0.8f, 0.1f })
    {
        float wl = x, wr = 0.0f;
        detectOne (d, wl, wr);
        EXPECT_EQ (d.envelope (0).level, (double) std::abs (x));
    }
}

TEST (TransientDetector, ChannelsAreIndependent)
{
    TransientDetector d;
    d.setSampleRate (44100);
    std::vector<float> left (300, 0.0f), right (300, 0.7f);
    d.detectInPlace (left.data(), right.data(), 300);

    EXPECT_EQ (left, std::vector<float> (300, 0.0f));
    EXPECT_GT (right.back(), 1.0f);
    EXPECT_EQ (d.envelope (0).level, 0.0);
}

TEST (TransientHistory, FreshProcessorHoldsZeros)
{
    QuenbrookAudioProcessor p;
    std::vector<float> history (QuenbrookAudioProcessor::historyLength, -1.0f);
    p.copyTransientHistory (history.data());
    EXPECT_EQ (history, std::vector<float> (QuenbrookAudioProcessor::historyLength, 0.0f));
}

TEST (TransientHistory, EveryFiveHundredThirteenthWeightPushesTheMeanOfThe512Before)
{
    QuenbrookAudioProcessor p;
    auto& detector = QuenbrookAudioProcessorTestAccess::detector (p);
    std::vector<float> history (QuenbrookAudioProcessor::historyLength);

    // Weights 1 for 512 samples, then a large one that must be dropped, then 0.5 for 512.
    for (int i = 0; i < 512; ++i)
        detector.addHistoryWeight (1.0f);

    p.copyTransientHistory (history.data());
    EXPECT_EQ (history.back(), 0.0f) << "no push before the 513th weight";

    detector.addHistoryWeight (2.56f);
    for (int i = 0; i < 512; ++i)
        detector.addHistoryWeight (0.5f);
    detector.addHistoryWeight (2.56f);

    p.copyTransientHistory (history.data());
    EXPECT_EQ (history[history.size() - 2], 1.0f);
    EXPECT_EQ (history.back(), 0.5f);

    // A restart drops the partial sum: the next push comes 513 weights later.
    for (int i = 0; i < 300; ++i)
        detector.addHistoryWeight (2.0f);

    p.prepareToPlay (44100.0, 64);

    for (int i = 0; i < 512; ++i)
        detector.addHistoryWeight (0.25f);

    p.releaseResources();
    for (int i = 0; i < 100; ++i)
        detector.addHistoryWeight (2.0f);
    p.prepareToPlay (44100.0, 64);
    for (int i = 0; i < 513; ++i)
        detector.addHistoryWeight (0.25f);

    p.copyTransientHistory (history.data());
    EXPECT_EQ (history[history.size() - 2], 0.5f);
    EXPECT_EQ (history.back(), 0.25f);
}

// The history through processBlock: processed samples of any block length count towards the
// 513-sample cycle, the right channel and gated blocks never do.
TEST (TransientHistory, CycleRunsAcrossBlocksOfTheLeftChannelOnly)
{
    using namespace signaltest;
    constexpr int total = 513 * 3 + 100;
    auto left = percussive (total, 0, 700);
    auto right = percussive (total, 1, 311);

    // Expected means from a separate detector fed the detect signal: input + K at unity gain.
    std::vector<float> weightsLeft (left.size()), weightsRight (right.size());

    for (size_t i = 0; i < left.size(); ++i)
    {
        weightsLeft[i] = (float) ((double) left[i] + K);
        weightsRight[i] = (float) ((double) right[i] + K);
    }

    TransientDetector reference;
    reference.setSampleRate (44100);
    reference.detectInPlace (weightsLeft.data(), weightsRight.data(), total);
    std::vector<float> means;
    float sum = 0.0f;

    for (int i = 0; i < total; ++i)
    {
        if (i % 513 == 512)
        {
            means.push_back (sum / 512.0f);
            sum = 0.0f;
        }
        else
        {
            sum = weightsLeft[(size_t) i] + sum;
        }
    }

    ASSERT_GT (means[0], 0.01f);

    QuenbrookAudioProcessor p;
    prepare (p, 128);
    std::vector<float> silence (64, 0.0f), loudRight (64, 0.9f);
    processInBlocks (p, silence, loudRight, 64); // gated: counts nothing
    processInBlocks (p, left, right, 97);

    std::vector<float> history (QuenbrookAudioProcessor::historyLength);
    p.copyTransientHistory (history.data());
    const std::vector<float> newest (history.end() - 4, history.end());
    EXPECT_EQ (newest, (std::vector<float> { 0.0f, means[0], means[1], means[2] }));
}
