// Cost of the signal path per stereo frame at 44100 Hz in blocks of 512, on drum-like material.
//   ns_per_frame     wall time per stereo frame
//   realtime_factor  seconds of audio processed per second of wall time
#include "dsp/AmbienceReverb.h"
#include "dsp/sustainTransientBlock.h"
#include "dsp/tameTransientBlock.h"
#include "dsp/transientBlock.h"
#include "processor/QuenbrookAudioProcessor.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
constexpr double sampleRate = 44100.0;
constexpr int blockSize = 512;
constexpr int signalBlocks = 431; // about five seconds

/** Decaying noise bursts of varying loudness, a hit every 5000 samples, over a quiet floor. */
std::vector<float> drums (int channel)
{
    const int total = blockSize * signalBlocks;
    std::vector<float> out ((size_t) total);
    std::uint32_t s = 12345u + (std::uint32_t) channel * 977u;

    for (int i = 0; i < total; ++i)
    {
        s = s * 1664525u + 1013904223u;
        const float noise = (float) ((double) (s >> 8) / 8388608.0 - 1.0);
        const int hit = i / 5000, age = i % 5000;
        const float loudness = 0.3f + 0.15f * (float) ((hit * 7 + channel * 3) % 5);
        out[(size_t) i] = noise * (loudness * std::exp (-(float) age / 1100.0f) + 0.01f);
    }

    return out;
}

void setCounters (benchmark::State& state)
{
    const double frames = (double) state.iterations() * blockSize;
    state.counters["ns_per_frame"] = benchmark::Counter (frames * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["realtime_factor"] = benchmark::Counter (frames / sampleRate, benchmark::Counter::kIsRate);
}

/** Each iteration copies the next block of the drum signal into buffer and runs work on it. */
template <typename Work>
void overDrumBlocks (benchmark::State& state, juce::AudioBuffer<float>& buffer, Work&& work)
{
    const auto left = drums (0), right = drums (1);
    int block = 0;

    for (auto _ : state)
    {
        const size_t start = (size_t) block * blockSize;
        buffer.copyFrom (0, 0, left.data() + start, blockSize);
        buffer.copyFrom (1, 0, right.data() + start, blockSize);
        work();
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        block = (block + 1) % signalBlocks;
    }

    setCounters (state);
}

void processBlock (benchmark::State& state, float attack, float sustain)
{
    QuenbrookAudioProcessor processor;
    processor.setParameter (QuenbrookAudioProcessor::attackParam, attack);
    processor.setParameter (QuenbrookAudioProcessor::sustainParam, sustain);
    processor.setPlayConfigDetails (2, 2, sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    overDrumBlocks (state, buffer, [&] { processor.processBlock (buffer, midi); });
}

/** The reverb alone, with the processor's settings: JUCE's and the processor's own. */
template <typename Reverb>
void reverbOnly (benchmark::State& state)
{
    Reverb reverb;
    reverb.setParameters (QuenbrookAudioProcessor::ambienceReverbSettings());
    reverb.setSampleRate (sampleRate);

    juce::AudioBuffer<float> buffer (2, blockSize);
    overDrumBlocks (state, buffer, [&] {
        reverb.processStereo (buffer.getWritePointer (0), buffer.getWritePointer (1), blockSize);
    });
}

/** One pass of one transient block, for the cost of the shaping itself. */
void transientBlockPass (benchmark::State& state)
{
    transientBlock block;
    juce::AudioBuffer<float> buffer (2, blockSize);
    overDrumBlocks (state, buffer, [&] {
        block.processBlock (buffer.getWritePointer (0), buffer.getWritePointer (1), blockSize);
    });
}

/** One pass each of two or three (the argument) transient blocks run side by side, as the
    processor runs them. */
void transientBlockPassesSideBySide (benchmark::State& state)
{
    transientBlock boost;
    tameTransientBlock cut;
    sustainTransientBlock sustain;
    TransientShaperCore* const blocks[3] = { &boost, &cut, state.range (0) == 3 ? &sustain : nullptr };
    const auto left = drums (0), right = drums (1);
    juce::AudioBuffer<float> buffers[3] { { 2, blockSize }, { 2, blockSize }, { 2, blockSize } };
    float* const lefts[3] = { buffers[0].getWritePointer (0), buffers[1].getWritePointer (0), buffers[2].getWritePointer (0) };
    float* const rights[3] = { buffers[0].getWritePointer (1), buffers[1].getWritePointer (1), buffers[2].getWritePointer (1) };
    int index = 0;

    for (auto _ : state)
    {
        const size_t start = (size_t) index * blockSize;

        for (auto& b : buffers)
        {
            b.copyFrom (0, 0, left.data() + start, blockSize);
            b.copyFrom (1, 0, right.data() + start, blockSize);
        }

        TransientShaperCore::processSideBySide (blocks, lefts, rights, blockSize);
        benchmark::DoNotOptimize (buffers[2].getReadPointer (0));
        index = (index + 1) % signalBlocks;
    }

    setCounters (state);
}
} // namespace

BENCHMARK_CAPTURE (processBlock, defaults, 0.5f, 0.5f);
BENCHMARK_CAPTURE (processBlock, attack1_sustain1, 1.0f, 1.0f);
BENCHMARK_CAPTURE (processBlock, attack0_sustain0, 0.0f, 0.0f);
BENCHMARK_TEMPLATE (reverbOnly, juce::Reverb);
BENCHMARK_TEMPLATE (reverbOnly, AmbienceReverb);
BENCHMARK (transientBlockPass);
BENCHMARK (transientBlockPassesSideBySide)->Arg (2)->Arg (3);

BENCHMARK_MAIN();
