#include "ReferenceAmbience.h"
#include "dsp/AmbienceReverb.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
/** Noise with bursts and a few full-scale and tiny samples. */
std::vector<float> testSignal (int n, std::uint32_t seed)
{
    std::vector<float> x ((size_t) n);
    for (int i = 0; i < n; ++i)
    {
        seed = seed * 1664525u + 1013904223u;
        const float noise = (float) ((double) (seed >> 8) / 8388608.0 - 1.0);
        x[(size_t) i] = noise * ((i / 3000) % 2 == 0 ? 0.8f : 1e-3f);
    }
    x[17] = 1.0f;
    x[18] = -1.0f;
    x[40] = 1e-30f;
    return x;
}
} // namespace

// Against JUCE's own reverb once that has reached its settings: every rate and block length,
// including blocks longer than the delay lines, one at a time, gives the same bits.
TEST (AmbienceReverb, MatchesJuceReverbBitForBit)
{
    struct Case
    {
        juce::Reverb::Parameters parameters;
        double rate;
        std::vector<int> blockLengths;
    };

    juce::Reverb::Parameters bright = referenceAmbience();
    bright.roomSize = 0.9f;
    bright.damping = 0.1f;
    bright.dryLevel = 0.3f;
    bright.width = 1.0f;
    juce::Reverb::Parameters frozen = referenceAmbience();
    frozen.freezeMode = 1.0f;

    const Case cases[] = {
        { referenceAmbience(), 44100.0, { 512 } },
        { referenceAmbience(), 48000.0, { 1, 7, 300, 4096, 2, 1500 } },
        { referenceAmbience(), 96000.0, { 2048 } },
        { referenceAmbience(), 8000.0, { 64, 333 } },
        { referenceAmbience(), 200.0, { 5, 64 } },
        { bright, 44100.0, { 100, 1000 } },
        { frozen, 44100.0, { 256 } },
    };

    for (const auto& c : cases)
    {
        juce::Reverb reference;
        reference.setParameters (c.parameters);
        reference.setSampleRate (c.rate);
        AmbienceReverb ours;
        ours.setParameters (c.parameters);
        ours.setSampleRate (c.rate);

        const int total = 30000;
        auto l1 = testSignal (total, 1), r1 = testSignal (total, 2);
        auto l2 = l1, r2 = r1;

        for (int start = 0, k = 0; start < total; ++k)
        {
            const int n = std::min (c.blockLengths[(size_t) k % c.blockLengths.size()], total - start);
            reference.processStereo (l1.data() + start, r1.data() + start, n);
            ours.processStereo (l2.data() + start, r2.data() + start, n);
            start += n;

            if (k == 5)
            {
                reference.reset();
                ours.reset();
            }
        }

        EXPECT_EQ (std::memcmp (l1.data(), l2.data(), sizeof (float) * total), 0) << c.rate;
        EXPECT_EQ (std::memcmp (r1.data(), r2.data(), sizeof (float) * total), 0) << c.rate;
    }
}

// Input that could leave the lines non-finite or absurd (non-finite samples, or a mono sum
// whose square is beyond float's range) empties them at the end of the call: from then on the
// reverb sounds as a new one. Loud audio does not.
TEST (AmbienceReverb, EmptiesItsLinesAfterInputItCannotCarry)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();

    struct Case
    {
        float left, right;
        bool restarts;
    };

    const Case cases[] = {
        { nan, 0.1f, true }, { inf, -inf, true }, { -inf, 0.0f, true }, { 3.4e38f, 3.4e38f, true },
        { 2e38f, 0.0f, true }, { 1e30f, 0.0f, true }, { 3e38f, -3e38f, false }, { 1e3f, 1e3f, false },
    };

    for (const auto& c : cases)
    {
        AmbienceReverb hit, fresh;
        for (auto* r : { &hit, &fresh })
        {
            r->setParameters (referenceAmbience());
            r->setSampleRate (44100.0);
        }

        auto l = testSignal (3000, 1), r = testSignal (3000, 2);
        hit.processStereo (l.data(), r.data(), 1000);
        l[1500] = c.left;
        r[1500] = c.right;
        hit.processStereo (l.data() + 1000, r.data() + 1000, 777);
        EXPECT_EQ (hit.takeRestartNotice(), c.restarts) << c.left;
        EXPECT_FALSE (hit.takeRestartNotice());

        if (! c.restarts)
            continue;

        auto l1 = testSignal (20000, 3), r1 = testSignal (20000, 4);
        auto l2 = l1, r2 = r1;
        hit.processStereo (l1.data(), r1.data(), 20000);
        fresh.processStereo (l2.data(), r2.data(), 20000);
        EXPECT_EQ (std::memcmp (l1.data(), l2.data(), sizeof (float) * 20000), 0) << c.left;
        EXPECT_EQ (std::memcmp (r1.data(), r2.data(), sizeof (float) * 20000), 0) << c.left;
    }
}
