// The audio thread must neither allocate nor lock: RealTimeWatch counts what the thread does
// while blocks are processed.
#include "RealTimeWatch.h"
#include "SignalTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>

// Allocating a vector of 100 ints with new takes two allocations, the object and its storage, so
// the watch must report at least 2, plus the lock taken by lock_guard.
TEST (RealTime, WatchSeesAllocationsAndLocks)
{
    std::mutex m;
    {
        RealTimeWatch watch;
        auto* v = new std::vector<int> (100);
        delete v;
        std::lock_guard<std::mutex> guard (m);
        EXPECT_GE (watch.allocations(), 2);
        EXPECT_GE (watch.locks(), 1);
    }
}

TEST (RealTime, ProcessBlockNeitherAllocatesNorLocks)
{
    using namespace signaltest;

    struct Setting
    {
        float attack, sustain, onOff;
    };

    constexpr int blockSize = 512;
    auto left = percussive (blockSize * 40, 0);
    auto right = percussive (blockSize * 40, 1);
    // A NaN in the right channel at block 20 and a near-maximum float in the left at block 30 make
    // the recovery paths run under the watch too.
    right[(size_t) blockSize * 20 + 5] = std::numeric_limits<float>::quiet_NaN(); // recoveries too
    left[(size_t) blockSize * 30 + 7] = 3e38f;

    // The last setting turns the processor off, so the bypass path is watched as well.
    for (const Setting s : { Setting { 0.5f, 0.5f, 1.0f }, Setting { 1.0f, 1.0f, 1.0f },
                             Setting { 0.0f, 0.0f, 1.0f }, Setting { 0.3f, 0.7f, 0.0f } })
    {
        QuenbrookAudioProcessor p;
        p.setParameter (ParameterLayout::attackParam, s.attack);
        p.setParameter (ParameterLayout::sustainParam, s.sustain);
        p.setParameter (ParameterLayout::onOffParam, s.onOff);
        prepare (p, blockSize);

        // All buffers are built before the watch opens, so their own allocations are not counted;
        // l and r are fresh copies for each setting.
        std::vector<float> l = left, r = right, quiet (blockSize, 0.0f), longer (blockSize + 1, 0.5f);
        float* quietChannels[] = { quiet.data(), r.data() };
        float* longChannels[] = { longer.data(), longer.data() };
        // Both buffers refer to existing memory: quietBuffer has a silent left channel, and
        // longBuffer is one sample longer than the prepared block size.
        juce::AudioBuffer<float> quietBuffer (quietChannels, 2, blockSize), longBuffer (longChannels, 2, blockSize + 1);
        std::vector<juce::AudioBuffer<float>> blocks;
        for (size_t start = 0; start < l.size(); start += blockSize)
        {
            float* channels[] = { l.data() + start, r.data() + start };
            blocks.emplace_back (channels, 2, blockSize);
        }
        juce::MidiBuffer midi;

        {
            // The watch covers only the processBlock calls.
            RealTimeWatch watch;
            p.processBlock (quietBuffer, midi);
            p.processBlock (longBuffer, midi);
            for (auto& b : blocks)
                p.processBlock (b, midi);

            EXPECT_EQ (watch.allocations(), 0) << "Attack " << s.attack << ", Sustain " << s.sustain;
            // Waits count toward the same limit as locks.
            EXPECT_EQ (watch.locks() + watch.waits(), 0) << "Attack " << s.attack << ", Sustain " << s.sustain;
        }
    }
}
