#pragma once

// What the benchmarks share: the drum-like material they run on, in blocks, and the counters
// they report.
//   ns_per_frame     CPU time per stereo frame
//   realtime_factor  seconds of audio processed per second of CPU time
#include "PercussiveSignal.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <benchmark/benchmark.h>

#include <vector>

namespace bench
{
constexpr double sampleRate = 44100.0;
constexpr int blockSize = 512;
constexpr int signalFrames = blockSize * 431; // about five seconds

/** One channel of the tests' drum-like material, long enough for every run. */
inline std::vector<float> drums (int channel)
{
    return testsignal::percussive (signalFrames, channel);
}

inline void setCounters (benchmark::State& state, int framesPerIteration = blockSize)
{
    const double frames = (double) state.iterations() * framesPerIteration;
    state.counters["ns_per_frame"] = benchmark::Counter (frames * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["realtime_factor"] = benchmark::Counter (frames / sampleRate, benchmark::Counter::kIsRate);
}

/** Each iteration copies the next block of the drum signal into buffer (its length the block's)
    and runs work on it, after beforeBlock has been told the block's ordinal. */
template <typename Work, typename BeforeBlock>
void overDrumBlocks (benchmark::State& state, juce::AudioBuffer<float>& buffer, Work&& work, BeforeBlock&& beforeBlock)
{
    const auto left = drums (0), right = drums (1);
    const int frames = buffer.getNumSamples();
    const int signalBlocks = signalFrames / frames;
    int block = 0;

    for (auto _ : state)
    {
        const size_t start = (size_t) block * (size_t) frames;
        buffer.copyFrom (0, 0, left.data() + start, frames);
        buffer.copyFrom (1, 0, right.data() + start, frames);
        beforeBlock (block);
        work();
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        block = (block + 1) % signalBlocks;
    }

    setCounters (state, frames);
}

template <typename Work>
void overDrumBlocks (benchmark::State& state, juce::AudioBuffer<float>& buffer, Work&& work)
{
    overDrumBlocks (state, buffer, work, [] (int) {});
}
} // namespace bench
