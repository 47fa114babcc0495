// The wrapper's audio path: no allocation, and no lock but the processor's callback lock,
// which the wrapper holds around every block.

#include "RealTimeWatch.h"

#include "processor/QuenbrookAudioProcessor.h"
#include "wrappers/vst2/JuceVSTWrapper.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace
{
vst2::IntPtr quietHost (vst2::AEffect*, std::int32_t opcode, std::int32_t, vst2::IntPtr, void*, float)
{
    return opcode == vst2::audioMasterVersion ? vst2::vstVersion2400 : 0;
}
} // namespace

TEST (WrapperRealTime, ProcessingTakesOnlyTheCallbackLockAndAllocatesNothing)
{
    constexpr int blockSize = 256, numBlocks = 40;
    auto* effect = JuceVSTWrapper::createEffect (quietHost);
    ASSERT_NE (effect, nullptr);

    effect->dispatcher (effect, vst2::effSetSampleRate, 0, 0, nullptr, 48000.0f);
    effect->dispatcher (effect, vst2::effSetBlockSize, 0, blockSize, nullptr, 0.0f);
    effect->dispatcher (effect, vst2::effMainsChanged, 0, 1, nullptr, 0.0f);

    juce::Random random (3);
    // Room for the longer-than-announced block at the end.
    std::vector<float> left (blockSize * (numBlocks + 3)), right (left.size()), outLeft (left.size()), outRight (left.size());
    for (size_t i = 0; i < left.size(); ++i)
    {
        left[i] = random.nextFloat() - 0.5f;
        right[i] = random.nextFloat() - 0.5f;
    }

    int calls = 0;
    {
        RealTimeWatch watch;

        for (size_t start = 0; start < (size_t) (blockSize * numBlocks); start += blockSize)
        {
            float* ins[] = { left.data() + start, right.data() + start };
            float* outs[] = { outLeft.data() + start, outRight.data() + start };
            effect->processReplacing (effect, ins, outs, blockSize);   // out of place
            effect->processReplacing (effect, outs, outs, blockSize);  // in place
            effect->process (effect, ins, outs, blockSize / 2);         // accumulating, shorter
            effect->processReplacing (effect, ins, outs, blockSize * 3); // longer than announced
            calls += 4;
        }

        EXPECT_EQ (watch.allocations(), 0);
        EXPECT_EQ (watch.locks(), calls); // the callback lock, once per call
        EXPECT_EQ (watch.waits(), 0);
    }

    effect->dispatcher (effect, vst2::effClose, 0, 0, nullptr, 0.0f);
}
