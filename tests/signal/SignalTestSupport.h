#pragma once

#include "PercussiveSignal.h"
#include "processor/QuenbrookAudioProcessor.h"

#include <cstdint>
#include <vector>

/** Reaches the processor's detector, which only the signal path runs. */
struct QuenbrookAudioProcessorTestAccess
{
    static TransientDetector& detector (QuenbrookAudioProcessor& p) { return p.detector; }
};

/** Sets a detector's gate level, which only the signal has moved. */
struct TransientDetectorTestAccess
{
    static void setGateLevel (TransientDetector& d, int ch, double level) { d.gates[ch].level = level; }
};

namespace signaltest
{
constexpr double rate = 44100.0;
constexpr double K = 2.3283064370807974e-10;

using testsignal::percussive;

/** A stereo processor at 44100 Hz with blocks of up to maxBlock samples. */
inline void prepare (QuenbrookAudioProcessor& p, int maxBlock)
{
    p.setPlayConfigDetails (2, 2, rate, maxBlock);
    p.prepareToPlay (rate, maxBlock);
}

/** Runs left and right through processBlock in blocks of blockSize, in place. */
inline void processInBlocks (QuenbrookAudioProcessor& p, std::vector<float>& left, std::vector<float>& right, int blockSize)
{
    juce::MidiBuffer midi;

    for (size_t start = 0; start < left.size(); start += (size_t) blockSize)
    {
        const int n = (int) std::min ((size_t) blockSize, left.size() - start);
        float* channels[] = { left.data() + start, right.data() + start };
        juce::AudioBuffer<float> buffer (channels, 2, n);
        p.processBlock (buffer, midi);
    }
}
} // namespace signaltest
