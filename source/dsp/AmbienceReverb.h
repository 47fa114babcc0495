#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <vector>

/**
    The ambience reverb of the sustain path: JUCE's Freeverb-style Reverb (eight parallel combs
    and four serial all-passes per channel, the right channel's lines 23 samples longer),
    computed with the same float operations in the same order, so its output is bit-identical
    to juce::Reverb once that has reached its settings.

    Unlike juce::Reverb, new settings take effect at once rather than over a 10 ms ramp, and the
    loops run comb filters side by side and all-passes a stretch at a time, instead of one
    sample at a time with an integer division per line.
*/
class AmbienceReverb final
{
public:
    AmbienceReverb();

    /** Takes juce::Reverb's settings and derives the same gains, damping and feedback. */
    void setParameters (const juce::Reverb::Parameters& newParameters) noexcept;

    /** Sizes the delay lines for the rate (allocates) and empties them. For rates from 196 Hz
        (where JUCE's reverb still has a sample in every line; below it these lines keep one) up
        to 1 MHz (above it the lengths overflow their integer arithmetic). */
    void setSampleRate (double sampleRate);

    /** Empties every line and zeroes the combs' last outputs. */
    void reset() noexcept;

    /** Replaces the two arrays with the reverb's output. Afterwards the reverb empties its
        lines if its input could have left them holding non-finite or absurd values. */
    void processStereo (float* left, float* right, int numSamples) noexcept;

    /** True if a processStereo call since the last call has emptied the lines that way. */
    bool takeRestartNotice() noexcept;

    static constexpr int numCombs = 8;
    static constexpr int numAllPasses = 4;

private:
    static constexpr int chunkLength = 256;
    static constexpr int numLanes = 2 * numCombs; // both channels' combs side by side
    static constexpr int numGroups = numLanes / 4; // in groups of four

    struct Line
    {
        float* data = nullptr;
        int size = 0;
        int index = 0;
    };

    struct Channel
    {
        std::array<Line, numCombs> combs;
        std::array<Line, numAllPasses> allPasses;
    };

    void runCombs (const float* input, int n) noexcept;
    // Inlined into processStereo: it runs eight times per stretch of the block, and at small
    // host blocks its calls cost as much as its samples.
    [[gnu::always_inline]] static inline void runAllPass (Line& line, float* samples, int n) noexcept;

    std::vector<float> storage;
    std::array<Channel, 2> channels;

    bool restartedFromBadInput = false;

    float gain = 0.0f, damping = 0.0f, feedback = 0.0f;
    float dryGain = 0.0f, wetGain1 = 0.0f, wetGain2 = 0.0f;

    /** Each comb's last output, left channel's combs first. */
    alignas (16) std::array<float, numLanes> lastOut {};

    // Per stretch: the mono input and the two channels' sums over their combs.
    alignas (32) std::array<float, chunkLength> input {};
    alignas (32) std::array<std::array<float, chunkLength>, 2> sum {};
};
