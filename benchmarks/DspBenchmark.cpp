// Cost of the signal path's DSP units alone per stereo frame at 44100 Hz, on drum-like
// material: the transient blocks' passes and the ambience reverb, against JUCE's reverb.
#include "BenchmarkSupport.h"
#include "ReferenceAmbience.h"
#include "dsp/AmbienceReverb.h"
#include "dsp/sustainTransientBlock.h"
#include "dsp/tameTransientBlock.h"
#include "dsp/transientBlock.h"

namespace
{
using namespace bench;

/** The reverb alone, with the plug-in's settings: JUCE's and the plug-in's own, in blocks
    of the argument's length. */
template <typename Reverb>
void reverbOnly (benchmark::State& state)
{
    Reverb reverb;
    reverb.setParameters (referenceAmbience());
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

BENCHMARK_TEMPLATE (reverbOnly, juce::Reverb)->ArgName ("frames")->Arg (blockSize);
BENCHMARK_TEMPLATE (reverbOnly, AmbienceReverb)->ArgName ("frames")->Arg (blockSize)->Arg (32);
BENCHMARK (transientBlockPass)->ArgName ("frames")->Arg (blockSize)->Arg (32);
BENCHMARK (transientBlockPassesSideBySide)->Arg (2)->Arg (3);

BENCHMARK_MAIN();
