#pragma once

#include "PercussiveSignal.h"
#include "processor/QuenbrookAudioProcessor.h"

#include <cstdint>
#include <vector>

/** Reaches the processor's detector and history, which only the signal path calls. */
struct QuenbrookAudioProcessorTestAccess
{
    static void updateDetectorCoefficients (QuenbrookAudioProcessor& p, int rate) { p.updateDetectorCoefficients (rate); }

    static void detectTransients (QuenbrookAudioProcessor& p, float l, float r, float& wl, float& wr)
    {
        p.detectTransients (l, r, wl, wr);
    }

    static void addHistoryWeight (QuenbrookAudioProcessor& p, float w) { p.addHistoryWeight (w); }
    static const envelopeFollower& envelope (const QuenbrookAudioProcessor& p, int ch) { return p.detectorEnvelope[ch]; }
    static const envelopeFollower& gate (const QuenbrookAudioProcessor& p, int ch) { return p.detectorGate[ch]; }
    static void setGateLevel (QuenbrookAudioProcessor& p, int ch, double level) { p.detectorGate[ch].level = level; }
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
