// Cost of the signal path per stereo frame at 44100 Hz, on drum-like material: in blocks of 512,
// and at the small blocks of low-latency tracking, where any work done once per block counts.
//   ns_per_frame     CPU time per stereo frame
//   realtime_factor  seconds of audio processed per second of CPU time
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
constexpr int signalFrames = blockSize * 431; // about five seconds

/** Decaying noise bursts of varying loudness, a hit every 5000 samples, over a quiet floor. */
std::vector<float> drums (int channel)
{
    const int total = signalFrames;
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

void setCounters (benchmark::State& state, int framesPerIteration = blockSize)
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

/** processBlock on blocks of frames samples with Attack and Sustain set; beforeBlock may change
    the parameters between blocks, as a host's automation does. */
template <typename BeforeBlock>
void processInBlocksOf (benchmark::State& state, int frames, float attack, float sustain, BeforeBlock&& beforeBlock)
{
    QuenbrookAudioProcessor processor;
    processor.setParameter (QuenbrookAudioProcessor::attackParam, attack);
    processor.setParameter (QuenbrookAudioProcessor::sustainParam, sustain);
    processor.setPlayConfigDetails (2, 2, sampleRate, frames);
    processor.prepareToPlay (sampleRate, frames);

    juce::AudioBuffer<float> buffer (2, frames);
    juce::MidiBuffer midi;
    overDrumBlocks (
        state, buffer, [&] { processor.processBlock (buffer, midi); },
        [&] (int block) { beforeBlock (processor, block); });
}

void processBlock (benchmark::State& state, float attack, float sustain)
{
    processInBlocksOf (state, blockSize, attack, sustain, [] (QuenbrookAudioProcessor&, int) {});
}

/** The two settings of the small-block runs: the sustain boosted (the three blocks side by side
    and the sustain make-up) and the sustain cut (the sustain block's passes over the output). */
constexpr float boostAttack = 0.8f, boostSustain = 0.7f;
constexpr float cutAttack = 0.3f, cutSustain = 0.3f;

/** Constant parameters in blocks of the argument's length: range (1) 0 boosts the sustain, 1 cuts it. */
void processBlockOfSize (benchmark::State& state)
{
    const bool cut = state.range (1) == 1;
    processInBlocksOf (state, (int) state.range (0), cut ? cutAttack : boostAttack, cut ? cutSustain : boostSustain,
                       [] (QuenbrookAudioProcessor&, int) {});
}

/** One parameter moving every block, as under host automation: blocks of the argument's length,
    the parameter stepping over a ramp of 1000 distinct values around the boost setting. */
void processBlockAutomated (benchmark::State& state, QuenbrookAudioProcessor::ParameterIndex moving)
{
    constexpr int rampSteps = 1000;
    constexpr float rampWidth = 0.2f;

    processInBlocksOf (state, (int) state.range (0), boostAttack, boostSustain, [moving] (QuenbrookAudioProcessor& p, int block) {
        const float base = moving == QuenbrookAudioProcessor::attackParam ? boostAttack : boostSustain;
        p.setParameter (moving, base - 0.5f * rampWidth + rampWidth * (float) (block % rampSteps) / (float) rampSteps);
    });
}

/** The reverb alone, with the processor's settings: JUCE's and the processor's own, in blocks
    of the argument's length. */
template <typename Reverb>
void reverbOnly (benchmark::State& state)
{
    Reverb reverb;
    reverb.setParameters (QuenbrookAudioProcessor::ambienceReverbSettings());
    reverb.setSampleRate (sampleRate);

    const int frames = (int) state.range (0);
    juce::AudioBuffer<float> buffer (2, frames);
    overDrumBlocks (state, buffer, [&] {
        reverb.processStereo (buffer.getWritePointer (0), buffer.getWritePointer (1), frames);
    });
}

/** One pass of one transient block, for the cost of the shaping itself, in blocks of the
    argument's length. */
void transientBlockPass (benchmark::State& state)
{
    transientBlock block;
    const int frames = (int) state.range (0);
    juce::AudioBuffer<float> buffer (2, frames);
    overDrumBlocks (state, buffer, [&] {
        block.processBlock (buffer.getWritePointer (0), buffer.getWritePointer (1), frames);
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
        index = (index + 1) % (signalFrames / blockSize);
    }

    setCounters (state);
}
} // namespace

BENCHMARK_CAPTURE (processBlock, defaults, 0.5f, 0.5f);
BENCHMARK_CAPTURE (processBlock, attack1_sustain1, 1.0f, 1.0f);
BENCHMARK_CAPTURE (processBlock, attack0_sustain0, 0.0f, 0.0f);
BENCHMARK (processBlockOfSize)->ArgNames ({ "frames", "cut" })->ArgsProduct ({ { 32, 64, 128, 512 }, { 0, 1 } });
BENCHMARK_CAPTURE (processBlockAutomated, attack, QuenbrookAudioProcessor::attackParam)->ArgName ("frames")->Arg (32);
BENCHMARK_CAPTURE (processBlockAutomated, sustain, QuenbrookAudioProcessor::sustainParam)->ArgName ("frames")->Arg (32);
BENCHMARK_TEMPLATE (reverbOnly, juce::Reverb)->ArgName ("frames")->Arg (blockSize);
BENCHMARK_TEMPLATE (reverbOnly, AmbienceReverb)->ArgName ("frames")->Arg (blockSize)->Arg (32);
BENCHMARK (transientBlockPass)->ArgName ("frames")->Arg (blockSize)->Arg (32);
BENCHMARK (transientBlockPassesSideBySide)->Arg (2)->Arg (3);

BENCHMARK_MAIN();
