#include "ReferenceSignalPath.h"
#include "SignalTestSupport.h"
#include "VectorWidthLimit.h"
#include "dsp/PortableMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace signaltest;

namespace
{
using Settings = ReferenceSignalPath::Settings;

void apply (QuenbrookAudioProcessor& p, const Settings& s)
{
    p.setParameter (ParameterLayout::attackParam, s.A);
    p.setParameter (ParameterLayout::sustainParam, s.S);
    p.setParameter (ParameterLayout::inGainParam, s.IG);
    p.setParameter (ParameterLayout::outGainParam, s.OG);
    p.setParameter (ParameterLayout::dryWetMixParam, s.DW);
    p.setParameter (ParameterLayout::onOffParam, s.ON);
}

bool bitIdentical (const std::vector<float>& a, const std::vector<float>& b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp (a.data(), b.data(), a.size() * sizeof (float)) == 0);
}

/** The offset K taken off a muted sample and scaled by the output gain. */
float mutedSample (float OG) { return (OG + OG) * (float) (0.0 - K); }

struct Block
{
    std::vector<float> left, right;
};

Block percussiveBlock (int n, int seed)
{
    return { percussive (n, 0, 1700, (std::uint32_t) seed), percussive (n, 1, 1700, (std::uint32_t) seed) };
}

/** Processes one block in place. */
void run (QuenbrookAudioProcessor& p, Block& b)
{
    processInBlocks (p, b.left, b.right, (int) b.left.size());
}
} // namespace

// The whole path against the plain rendering of its formulas, block by block, over settings
// that reach every branch: boost and cut of both attack and sustain, neutral, gains, dry/wet.
// The odd values below are settings at which each constant of the path, set one unit in the
// last place up or down, would give other bits (found by searching every setting): they pin
// the constants the rendering types, not only the formulas.
TEST (SignalPath, MatchesThePlainRenderingBitForBit)
{
    struct Case
    {
        Settings settings;
        float inputScale;
    };

    const Case cases[] = {
        { {}, 1.0f },                                               // defaults
        { { 1.0f, 1.0f, 0.5f, 0.5f, 1.0f, 1.0f }, 1.0f },           // full boost
        { { 0.0f, 0.0f, 0.5f, 0.5f, 1.0f, 1.0f }, 1.0f },           // full cut
        { { 0.8f, 0.3f, 0.7f, 0.35f, 0.6f, 1.0f }, 1.0f },          // boost attack, cut sustain
        { { 0.2f, 0.9f, 0.9f, 0.8f, 0.85f, 0.5f }, 1.0f },          // cut attack, boost sustain, loud
        { { 0.75f, 0.5f, 0.5f, 0.5f, 1.0f, 1.0f }, 1.0f },
        { { 0.15f, 0.501f }, 1.0f },    // cut make-up against the float above it; sustain make-up
        { { 0.1f, 0.502f }, 1.0f },     // cut make-up against the float below it
        { { 0.003f, 0.506f }, 1.0f },
        { { 0.008f, 0.724f }, 1.0f },
        { { 0.001f, 0.639f }, 1.0f },   // the cut block's parameter
        { { 0.024f, 0.58f }, 1.0f },    // the cut weighting's make-up, the sustain block's parameter 5
        { { 0.031f, 0.56f }, 1.0f },
        { { 0.646f, 0.003f }, 1.0f },   // the boost mix's scales, the sustain cut's scale
        { { 0.562f, 0.015f }, 1.0f },
        { { 0.626f, 0.001f }, 1.0f },
        { { 0.553f, 0.49999997f }, 1.0f },                          // just below the sustain's centre
        { { 0.506f, 0.5f, 0.5f, 0.5f, 1.0f, 0.49999997f }, 1.0f },  // just below OnOff's threshold
        { { 0.501f, 0.4f, 1.0f }, 1.0f },
        { { 1.0f, 0.5f, 1.0f }, 4.0f },                             // the boost term reaches its limits
        { { 0.75f, 0.5f, 1.0f }, 3.0f },
    };

    // With AVX-512, AVX2 and SSE2 where the machine has them.
    for (int width : { 512, 256, 128 })
    {
        const VectorWidthLimit mode (width);

        for (const auto& c : cases)
        {
            const auto& s = c.settings;
            QuenbrookAudioProcessor p;
            apply (p, s);
            prepare (p, 512);
            ReferenceSignalPath reference (rate);

            for (int k = 0; k < 12; ++k)
            {
                auto actual = percussiveBlock (k == 5 ? 77 : 512, k + 1);
                for (auto* channel : { &actual.left, &actual.right })
                    for (auto& x : *channel)
                        x *= c.inputScale;
                auto expected = actual;
                run (p, actual);
                reference.process (expected.left, expected.right, s);

                ASSERT_TRUE (bitIdentical (actual.left, expected.left) && bitIdentical (actual.right, expected.right))
                    << "width " << width << " A " << s.A << " S " << s.S << " block " << k;
            }

            std::vector<float> history (QuenbrookAudioProcessor::historyLength);
            p.copyTransientHistory (history.data());
            ASSERT_GE (reference.pushed.size(), 10u);
            EXPECT_TRUE (std::equal (reference.pushed.begin(), reference.pushed.end(), history.end() - (long) reference.pushed.size()));
        }
    }
}

// Hosts automate Attack and Sustain at small blocks. The path keeps what it works out from them
// while they stay the same; each block must still sound as its own settings say: moving, held,
// crossing the boost/cut branches and returning to earlier values.
TEST (SignalPath, FollowsSettingsThatChangeBetweenSmallBlocks)
{
    const float attacks[] = { 0.8f, 0.8f, 0.3f, 0.5f, 0.5f, 1.0f, 0.0f, 0.8f };
    const float sustains[] = { 0.7f, 0.7f, 0.7f, 0.2f, 0.5f, 0.5f, 0.2f, 1.0f, 0.7f };

    for (int width : { 512, 256, 128 })
    {
        const VectorWidthLimit mode (width);
        QuenbrookAudioProcessor p;
        prepare (p, 64);
        ReferenceSignalPath reference (rate);

        for (int k = 0; k < 150; ++k)
        {
            // Attack moves every block, Sustain every other; the two cycles differ in length.
            const Settings s { attacks[k % 8], sustains[(k / 2) % 9] };
            apply (p, s);
            auto actual = percussiveBlock (k % 5 == 4 ? 17 : 32, k + 1);
            auto expected = actual;
            run (p, actual);
            reference.process (expected.left, expected.right, s);

            ASSERT_TRUE (bitIdentical (actual.left, expected.left) && bitIdentical (actual.right, expected.right))
                << "width " << width << " block " << k << " A " << s.A << " S " << s.S;
        }
    }
}

TEST (SignalPath, SustainMakeUpFollowsAttack)
{
    struct Case
    {
        float A, S, Q, multiplier;
    };

    const Case cases[] = {
        { 0.5f, 0.5f, 1.0034333f, 1.0034333f },
        { 0.0f, 0.5f, 1.0034333f, 1.0034333f },
        { 0.75f, 0.5f, 0.68039990f, 1.1803999f },
        { 1.0f, 0.5f, 0.41646245f, 1.4164624f },
        { 0.5f, 1.0f, 0.41646245f, 0.41646245f },
        { 1.0f, 1.0f, 0.0f, 1.0f },
    };

    for (const auto& c : cases)
    {
        ReferenceSignalPath reference (rate);
        auto b = percussiveBlock (64, 3);
        reference.process (b.left, b.right, Settings { c.A, c.S });
        EXPECT_NEAR (reference.lastQ, c.Q, 1e-7f) << c.A << ", " << c.S;
        EXPECT_NEAR (reference.lastMp + reference.lastQ, c.multiplier, 1e-7f) << c.A << ", " << c.S;
    }
}

TEST (SignalPath, DefaultsGiveAThreeHundredthsOfADecibelLiftAfterTheFirstBlock)
{
    QuenbrookAudioProcessor p;
    prepare (p, 512);
    const float Q = (float) ((PortableMath::naturalLog (0.5f) * 8.685889638065037 + 6.0) / -6.0 + 1.0);
    ASSERT_NEAR (Q, 1.0034333f, 1e-7f);

    for (int k = 0; k < 4; ++k)
    {
        auto b = percussiveBlock (512, k);
        const auto in = b;
        run (p, b);

        for (size_t i = 0; i < in.left.size(); ++i)
        {
            const float l = (float) ((double) (Q * (float) ((double) in.left[i] + K)) - K);
            const float r = (float) ((double) (Q * (float) ((double) in.right[i] + K)) - K);
            ASSERT_EQ (b.left[i], k == 0 ? mutedSample (0.5f) : l) << k << ", " << i;
            ASSERT_EQ (b.right[i], k == 0 ? mutedSample (0.5f) : r) << k << ", " << i;
        }
    }
}

TEST (SignalPath, AttackZeroOutputsTheLimitedCutPath)
{
    // A loud constant, opposite on the two channels, once its onset has passed: no weight, no
    // shaping by the cut block, so the cut path holds 8 * 1.1 and stops at 5.
    QuenbrookAudioProcessor p;
    apply (p, Settings { 0.0f, 0.5f, 1.0f, 0.5f, 1.0f, 1.0f });
    prepare (p, 512);
    const float Q = 1.0034333f;
    const float expected = (float) ((double) ((5.0f * 1.29999995f) * Q) - K);

    for (int k = 0; k < 12; ++k)
    {
        Block loud { std::vector<float> (512, 4.0f), std::vector<float> (512, -4.0f) };
        run (p, loud);

        if (k < 8)
            continue;

        for (int i = 0; i < 512; ++i)
            ASSERT_TRUE (loud.left[(size_t) i] == expected && loud.right[(size_t) i] == -expected) << k << ", " << i;
    }
}

// Which block the start-up mute silences: the first processed block longer than its ordinal.
TEST (SignalPath, StartupMuteTakesTheFirstBlockLongerThanItsOrdinal)
{
    struct Case
    {
        const char* name;
        std::vector<int> lengths; // 0 stands for a silent block of 64 samples
        int mutedIndex;           // -1: none
    };

    std::vector<int> ones (10000, 1);
    std::vector<int> onesThenLong = ones;
    onesThenLong.push_back (10001);
    std::vector<int> almostOnesThenLong (9999, 1);
    almostOnesThenLong.push_back (10001);

    const Case cases[] = {
        { "long blocks", { 16384, 16384, 16384 }, 0 },
        { "single samples", { 1, 1, 1, 1 }, -1 },
        { "lengths 1 2 3 5", { 1, 2, 3, 5, 9 }, 3 },
        { "silence first", { 0, 0, 512, 512 }, 2 },
        { "9999 singles", almostOnesThenLong, 9999 },
        { "10000 singles", onesThenLong, -1 },
    };

    for (const auto& c : cases)
    {
        QuenbrookAudioProcessor p;
        prepare (p, 16384);

        for (size_t k = 0; k < c.lengths.size(); ++k)
        {
            const bool silent = c.lengths[k] == 0;
            auto b = silent ? Block { std::vector<float> (64, 0.0f), std::vector<float> (64, 0.5f) }
                            : percussiveBlock (c.lengths[k], (int) k + 1);
            if (! silent)
                for (auto& v : b.left)
                    v = 0.25f + 0.1f * v; // every block passes the gate, even a single sample
            const auto in = b;
            run (p, b);

            if (silent)
            {
                ASSERT_TRUE (bitIdentical (b.left, in.left) && bitIdentical (b.right, in.right)) << c.name;
                continue;
            }

            const bool muted = std::all_of (b.left.begin(), b.left.end(), [] (float v) { return v == mutedSample (0.5f); })
                               && std::all_of (b.right.begin(), b.right.end(), [] (float v) { return v == mutedSample (0.5f); });
            ASSERT_EQ (muted, (int) k == c.mutedIndex) << c.name << ", block " << k;
        }
    }
}

TEST (SignalPath, PrepareArmsTheMuteAgainButReleaseDoesNot)
{
    QuenbrookAudioProcessor p;
    prepare (p, 512);
    const auto isMuted = [&] {
        auto b = percussiveBlock (512, 9);
        run (p, b);
        return b.left[100] == mutedSample (0.5f) && b.right[300] == mutedSample (0.5f);
    };

    EXPECT_TRUE (isMuted());
    EXPECT_FALSE (isMuted());
    p.releaseResources();
    p.prepareToPlay (rate, 512);
    EXPECT_TRUE (isMuted());
    p.releaseResources();
    p.prepareToPlay (rate, 512);
    p.releaseResources();
    p.prepareToPlay (rate, 512);
    EXPECT_TRUE (isMuted());
}

// Blocks that come back exactly as they went in, processed or not.
TEST (SignalPath, DryAndUntouchedBlocks)
{
    struct Case
    {
        const char* name;
        Settings settings;
        int n;
        bool silentLeft;
        bool prepared;
    };

    const Case cases[] = {
        { "DryWetMix 0", { 0.9f, 0.1f, 0.8f, 0.7f, 0.0f, 1.0f }, 512, false, true },
        { "OnOff below 0.5", { 0.9f, 0.9f, 0.8f, 0.7f, 1.0f, 0.49f }, 512, false, true },
        { "quiet left, loud right", { 0.9f, 0.9f, 1.0f, 1.0f, 1.0f, 1.0f }, 512, true, true },
        { "empty block", {}, 0, false, true },
        { "not prepared", {}, 256, false, false },
        { "longer than prepared", {}, 513, false, true },
    };

    for (const auto& c : cases)
    {
        QuenbrookAudioProcessor p;
        apply (p, c.settings);
        prepare (p, 512);

        if (! c.prepared)
            p.releaseResources();

        for (int k = 0; k < 3; ++k)
        {
            auto b = percussiveBlock (c.n, k + 4);
            if (c.silentLeft)
                for (auto& v : b.left)
                    v *= 1e-4f;

            const auto in = b;
            run (p, b);
            ASSERT_TRUE (bitIdentical (b.left, in.left) && bitIdentical (b.right, in.right)) << c.name << ", block " << k;
        }
    }

    // OnOff exactly 0.5 is on.
    QuenbrookAudioProcessor p;
    apply (p, Settings { 0.9f, 0.9f, 0.8f, 0.7f, 1.0f, 0.5f });
    prepare (p, 512);
    auto first = percussiveBlock (512, 1), second = percussiveBlock (512, 2);
    run (p, first);
    const auto in = second;
    run (p, second);
    EXPECT_FALSE (bitIdentical (second.left, in.left));
}

// A left channel whose level is exactly 1e-4f is silence; one a unit in the last place louder
// is processed. Constant blocks give these levels exactly.
TEST (SignalPath, SilenceGateIsExactlyTheFloatNearest1e4)
{
    const auto levelOf = [] (float v) { return (float) std::sqrt ((double) (v * v)); };
    float atGate = 0.0f, justAbove = 0.0f;

    for (float v = 0.9e-4f; v < 1.1e-4f && (atGate == 0.0f || justAbove == 0.0f); v = std::nextafter (v, 1.0f))
    {
        if (levelOf (v) == 1e-4f && atGate == 0.0f)
            atGate = v;
        if (levelOf (v) == std::nextafter (1e-4f, 1.0f) && justAbove == 0.0f)
            justAbove = v;
    }

    ASSERT_TRUE (atGate != 0.0f && justAbove != 0.0f);

    for (float v : { atGate, justAbove })
    {
        QuenbrookAudioProcessor p;
        prepare (p, 512);
        Block b { std::vector<float> (64, v), std::vector<float> (64, 0.5f) };
        const auto in = b;
        run (p, b);
        EXPECT_EQ (bitIdentical (b.left, in.left) && bitIdentical (b.right, in.right), v == atGate) << v;
    }
}

TEST (SignalPath, GatedBlocksChangeNoState)
{
    // A processor that sees quiet-left blocks in between must carry on exactly like one that
    // never saw them.
    QuenbrookAudioProcessor withGaps, without;
    prepare (withGaps, 512);
    prepare (without, 512);

    for (int k = 0; k < 6; ++k)
    {
        auto quiet = percussiveBlock (512, 50 + k);
        for (auto& v : quiet.left)
            v *= 1e-5f;
        const auto quietIn = quiet;
        run (withGaps, quiet);
        ASSERT_TRUE (bitIdentical (quiet.left, quietIn.left) && bitIdentical (quiet.right, quietIn.right));

        auto a = percussiveBlock (512, k), b = a;
        run (withGaps, a);
        run (without, b);
        ASSERT_TRUE (bitIdentical (a.left, b.left) && bitIdentical (a.right, b.right)) << k;
    }
}

TEST (SignalPath, ChannelLayouts)
{
    // One input: every block passes through. Outputs beyond the inputs are always cleared.
    struct Case
    {
        int ins, outs;
        bool processed;
    };

    for (const Case c : { Case { 1, 1, false }, Case { 1, 2, false }, Case { 2, 2, true } })
    {
        QuenbrookAudioProcessor p;
        p.setPlayConfigDetails (c.ins, c.outs, rate, 512);
        p.prepareToPlay (rate, 512);

        for (int k = 0; k < 3; ++k)
        {
            auto b = percussiveBlock (512, k + 7);
            const auto in = b;
            run (p, b);

            if (c.ins == 1)
            {
                ASSERT_TRUE (bitIdentical (b.left, in.left)) << c.ins << " in, " << c.outs << " out";
            }
            if (c.outs > c.ins)
            {
                ASSERT_TRUE (std::all_of (b.right.begin(), b.right.end(), [] (float v) { return v == 0.0f; }));
            }
            if (c.processed && k > 0)
            {
                ASSERT_FALSE (bitIdentical (b.left, in.left));
            }
        }
    }

    // A buffer with more channels than the processor has outputs: channels 2 and 3 are inputs
    // the path never touches.
    QuenbrookAudioProcessor p;
    prepare (p, 512);
    juce::AudioBuffer<float> buffer (4, 256);
    for (int ch = 0; ch < 4; ++ch)
        for (int i = 0; i < 256; ++i)
            buffer.setSample (ch, i, 0.25f * std::sin (0.01f * (float) (i * (ch + 1))));
    juce::AudioBuffer<float> in (buffer);
    juce::MidiBuffer midi;
    p.processBlock (buffer, midi);

    for (int ch = 2; ch < 4; ++ch)
        EXPECT_EQ (std::memcmp (buffer.getReadPointer (ch), in.getReadPointer (ch), 256 * sizeof (float)), 0);
}

// One bad sample from the host must not poison the rest of the session.
TEST (SignalPath, RecoversFromANonFiniteSample)
{
    for (float bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
    {
        QuenbrookAudioProcessor p;
        apply (p, Settings { 0.8f, 1.0f, 0.5f, 0.5f, 1.0f, 1.0f });
        prepare (p, 512);

        for (int k = 0; k < 3; ++k)
        {
            auto b = percussiveBlock (512, k);
            run (p, b);
        }

        auto poisoned = percussiveBlock (512, 3);
        poisoned.right[100] = bad;
        run (p, poisoned);

        int transientsSeen = 0;

        for (int k = 4; k < 24; ++k)
        {
            auto b = percussiveBlock (512, k);
            run (p, b);
            ASSERT_TRUE (std::all_of (b.left.begin(), b.left.end(), [] (float v) { return std::isfinite (v); })
                         && std::all_of (b.right.begin(), b.right.end(), [] (float v) { return std::isfinite (v); }))
                << bad << ", block " << k;
            transientsSeen += QuenbrookAudioProcessorTestAccess::detector (p).gate (1).level > 0.01 ? 1 : 0;
        }

        EXPECT_GT (transientsSeen, 0) << "the right detector must work again";
    }
}

// Rates no host should give must neither crash the path nor leave it producing non-numbers.
TEST (SignalPath, UnusableSampleRatesStayHarmless)
{
    for (double badRate : { 0.0, 100.0, -44100.0, 1.0e12, std::numeric_limits<double>::quiet_NaN() })
    {
        QuenbrookAudioProcessor p;
        p.setPlayConfigDetails (2, 2, badRate, 512);
        p.prepareToPlay (badRate, 512);

        for (int k = 0; k < 4; ++k)
        {
            auto b = percussiveBlock (512, k);
            run (p, b);
            ASSERT_TRUE (std::all_of (b.left.begin(), b.left.end(), [] (float v) { return std::isfinite (v); })) << badRate;
        }
    }
}
