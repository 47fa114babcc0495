// Hostile audio through the built plug-in's entry point: one bad block must not poison the
// session. A processed bad block leaves every unit it reached (the detector, the three
// transient blocks, the reverb) at rest, so from then on the plug-in sounds exactly like a
// fresh instance; a bad block the silence gate turns away (a NaN in the left channel makes
// its level NaN) changes nothing at all.

#include "HostedVstPlugin.h"
#include "PercussiveSignal.h"
#include "processor/state/ParameterLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace
{
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();

struct Setting
{
    const char* name;
    float attack, sustain, onOff;
    int blockSize;
};

enum class Extent { oneSample, wholeBlock };
/** Where the bad values go; opposite: the value on the left, its negative on the right, so
    that the sum the transient blocks and the reverb see stays clean. */
enum class Channels { left, right, both, opposite };

/** The longest run of blocks a case plays, at the largest block size. */
constexpr int musicLength = 16 * 512;

/** Block k of n samples of the tests' drum-like material, a hit every 3000 samples. */
juce::AudioBuffer<float> musicBlock (int k, int n)
{
    static const std::vector<float> music[2] = { testsignal::percussive (musicLength, 0, 3000),
                                                 testsignal::percussive (musicLength, 1, 3000) };
    juce::AudioBuffer<float> b (2, n);

    for (int ch = 0; ch < 2; ++ch)
        b.copyFrom (ch, 0, music[ch].data() + (size_t) k * (size_t) n, n);

    return b;
}

bool allFinite (const juce::AudioBuffer<float>& b)
{
    for (int ch = 0; ch < b.getNumChannels(); ++ch)
        for (int i = 0; i < b.getNumSamples(); ++i)
            if (! std::isfinite (b.getSample (ch, i)))
                return false;

    return true;
}

bool sameBits (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    for (int ch = 0; ch < 2; ++ch)
        if (std::memcmp (a.getReadPointer (ch), b.getReadPointer (ch), sizeof (float) * (size_t) a.getNumSamples()) != 0)
            return false;

    return true;
}

/** One instance of the plug-in, set up and resumed, processing block by block. */
class Instance
{
public:
    explicit Instance (const Setting& s)
        : plugin (HOLMDARVEN_PLUGIN_UNDER_TEST, HostedVstPlugin::HostSettings { vst2::vstVersion2400, 44100.0, s.blockSize })
    {
        plugin.setParameter (ParameterLayout::attackParam, s.attack);
        plugin.setParameter (ParameterLayout::sustainParam, s.sustain);
        plugin.setParameter (ParameterLayout::onOffParam, s.onOff);
        plugin.start();
    }

    ~Instance() { plugin.stop(); }

    bool isLoaded() const { return plugin.isLoaded(); }

    juce::AudioBuffer<float> process (const juce::AudioBuffer<float>& input)
    {
        juce::AudioBuffer<float> output (2, input.getNumSamples());
        output.clear();
        plugin.process (input, output, 0, input.getNumSamples());
        return output;
    }

private:
    HostedVstPlugin plugin;
};
} // namespace

TEST (BadSampleRecovery, OneBadBlockLeavesThePluginAsIfFreshOrUntouched)
{
    const Setting settings[] = {
        { "defaults", 0.5f, 0.5f, 1.0f, 512 },
        { "Attack 1 Sustain 1", 1.0f, 1.0f, 1.0f, 512 },
        { "Attack 0 Sustain 0", 0.0f, 0.0f, 1.0f, 512 },
        { "OnOff 0", 0.5f, 0.5f, 0.0f, 512 },
        { "defaults, blocks of 37", 0.5f, 0.5f, 1.0f, 37 },
    };
    const float badValues[] = { notANumber, infinity, -infinity, 3.4e38f, -3.4e38f, 3e38f, -3e38f, 2e38f, 1e30f };
    constexpr int warmUpBlocks = 3, blocksAfter = 12;
    static_assert ((warmUpBlocks + 1 + blocksAfter) * 512 <= musicLength, "every block played lies in the material");

    // Keeps the library loaded and the framework started across the cases, as a host does:
    // loading and starting them again for each case's instances took most of the time (ten
    // times the cases' own under Wine).
    const Instance keepsTheLibraryLoaded (settings[0]);

    for (const auto& s : settings)
        for (float bad : badValues)
            for (Extent extent : { Extent::oneSample, Extent::wholeBlock })
                for (Channels channels : { Channels::left, Channels::right, Channels::both, Channels::opposite })
                {
                    const char* const channelNames[] = { "left", "right", "both", "both, opposite signs" };
                    const auto where = testing::Message() << s.name << ", " << bad << (extent == Extent::oneSample ? " once" : " throughout")
                                                          << " in " << channelNames[(int) channels];
                    const int n = s.blockSize;

                    // The bad block's victim, a twin that got a silent block instead, and a
                    // fresh instance that starts with the blocks after it.
                    Instance hit (s), twin (s), fresh (s);
                    ASSERT_TRUE (hit.isLoaded());

                    for (int k = 0; k < warmUpBlocks; ++k)
                    {
                        hit.process (musicBlock (k, n));
                        twin.process (musicBlock (k, n));
                    }

                    auto badBlock = musicBlock (warmUpBlocks, n);
                    const int first = extent == Extent::oneSample ? n / 3 : 0;
                    const int end = extent == Extent::oneSample ? first + 1 : n;

                    for (int i = first; i < end; ++i)
                    {
                        if (channels != Channels::right)
                            badBlock.setSample (0, i, bad);
                        if (channels != Channels::left)
                            badBlock.setSample (1, i, channels == Channels::opposite ? -bad : bad);
                    }

                    juce::AudioBuffer<float> silence (2, n);
                    silence.clear();
                    const auto badOut = hit.process (badBlock);
                    twin.process (silence);

                    // A NaN level fails the silence gate: the block comes back as it went in.
                    const bool gated = std::isnan (bad) && channels != Channels::right;
                    if (gated)
                    {
                        EXPECT_TRUE (std::memcmp (badOut.getReadPointer (0), badBlock.getReadPointer (0), sizeof (float) * (size_t) n) == 0) << where;
                    }

                    for (int k = 0; k < blocksAfter; ++k)
                    {
                        const auto in = musicBlock (warmUpBlocks + 1 + k, n);
                        const auto out = hit.process (in);
                        const auto twinOut = twin.process (in);
                        const auto freshOut = fresh.process (in); // its first block is muted

                        ASSERT_TRUE (allFinite (out)) << where << ", block " << k << " after";

                        if (gated)
                        {
                            ASSERT_TRUE (sameBits (out, twinOut)) << where << ", block " << k << " after";
                        }
                        else if (k > 0)
                        {
                            ASSERT_TRUE (sameBits (out, freshOut)) << where << ", block " << k << " after";
                        }
                    }
                }
}
