// Cost of the whole signal path per stereo frame at 44100 Hz, on drum-like material: in blocks
// of 512, and at the small blocks of low-latency tracking, where any work done once per block
// counts; and the floating-point guard that every call from a host makes, alone and around
// small blocks. The shaping blocks and the reverb alone are in DspBenchmark.cpp.
#include "BenchmarkSupport.h"
#include "HostFloatingPointState.h"
#include "processor/QuenbrookAudioProcessor.h"
#include "wrappers/shared/FloatingPointGuard.h"

namespace
{
using namespace bench;

/** processBlock on blocks of frames samples with Attack and Sustain set; beforeBlock may change
    the parameters between blocks, as a host's automation does. Guarded, each block runs under a
    FloatingPointGuard, as the VST 2.4 entries run it. */
template <bool guarded = false, typename BeforeBlock>
void processInBlocksOf (benchmark::State& state, int frames, float attack, float sustain, BeforeBlock&& beforeBlock)
{
    QuenbrookAudioProcessor processor;
    processor.setParameter (ParameterLayout::attackParam, attack);
    processor.setParameter (ParameterLayout::sustainParam, sustain);
    processor.setPlayConfigDetails (2, 2, sampleRate, frames);
    processor.prepareToPlay (sampleRate, frames);

    juce::AudioBuffer<float> buffer (2, frames);
    juce::MidiBuffer midi;
    overDrumBlocks (
        state, buffer,
        [&] {
            if constexpr (guarded)
            {
                const FloatingPointGuard floatingPointGuard;
                processor.processBlock (buffer, midi);
            }
            else
            {
                processor.processBlock (buffer, midi);
            }
        },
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
void processBlockAutomated (benchmark::State& state, ParameterLayout::ParameterIndex moving)
{
    constexpr int rampSteps = 1000;
    constexpr float rampWidth = 0.2f;

    processInBlocksOf (state, (int) state.range (0), boostAttack, boostSustain, [moving] (QuenbrookAudioProcessor& p, int block) {
        const float base = moving == ParameterLayout::attackParam ? boostAttack : boostSustain;
        p.setParameter (moving, base - 0.5f * rampWidth + rampWidth * (float) (block % rampSteps) / (float) rampSteps);
    });
}

/** A host thread at Windows' default x87 precision (53 bits): the guard sets the plug-in's
    control word and puts the host's back on every call, and clears the MXCSR flags the block
    raised. The thread's own state comes back at the end. */
template <typename Run>
void asWindowsHost (Run&& run)
{
    const auto usual = HostFloatingPointState::current();
    auto host = usual;
    host.controlWord = 0x027f;
    host.x87Flags = 0;
    host.apply();
    run();
    usual.apply();
}

/** As processBlockOfSize, each block under the guard, on a Windows host's thread. */
void processBlockOfSizeGuarded (benchmark::State& state)
{
    const bool cut = state.range (1) == 1;
    asWindowsHost ([&] {
        processInBlocksOf<true> (state, (int) state.range (0), cut ? cutAttack : boostAttack,
                                 cut ? cutSustain : boostSustain, [] (QuenbrookAudioProcessor&, int) {});
    });
}

/** The guard alone, per call: made and gone around an inexact division, which raises the flag
    the guard must then clear, on a Windows host's thread. */
void floatingPointGuard (benchmark::State& state)
{
    asWindowsHost ([&] {
        volatile double x = 1.0;

        for (auto _ : state)
        {
            const FloatingPointGuard floatingPointGuard;
            x = x / 3.0;
        }
    });
}
} // namespace

BENCHMARK_CAPTURE (processBlock, defaults, 0.5f, 0.5f);
BENCHMARK_CAPTURE (processBlock, attack1_sustain1, 1.0f, 1.0f);
BENCHMARK_CAPTURE (processBlock, attack0_sustain0, 0.0f, 0.0f);
BENCHMARK (processBlockOfSize)->ArgNames ({ "frames", "cut" })->ArgsProduct ({ { 32, 64, 128, 512 }, { 0, 1 } });
BENCHMARK_CAPTURE (processBlockAutomated, attack, ParameterLayout::attackParam)->ArgName ("frames")->Arg (32);
BENCHMARK_CAPTURE (processBlockAutomated, sustain, ParameterLayout::sustainParam)->ArgName ("frames")->Arg (32);
BENCHMARK (processBlockOfSizeGuarded)->ArgNames ({ "frames", "cut" })->ArgsProduct ({ { 32 }, { 0, 1 } });
BENCHMARK (floatingPointGuard);

BENCHMARK_MAIN();
