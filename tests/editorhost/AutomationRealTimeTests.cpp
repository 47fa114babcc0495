// Host automation on the audio thread: the built plug-in's setParameter, played between blocks
// as hosts play automation, must neither allocate, lock nor make a system call, whether or not
// an editor is open to hear of the changes, and on whatever thread; the open editor still
// follows them.
#include "GuiTestSupport.h"
#include "HostedVstPlugin.h"
#include "RealTimeWatch.h"
#include "X11HostWindow.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <thread>

namespace
{
constexpr int blockSize = 256;
constexpr int numBlocks = 200;
constexpr int idleIntervalMs = 16;

/** The automated parameters: Attack, InGain and DryWetMix. */
constexpr int automated[] = { 0, 2, 4 };

struct AudioThreadCounts
{
    int allocations = -1, locks = -1, waits = -1, writes = -1, processCalls = 0;
    float lastRead = -1.0f;
};

/** Plays numBlocks blocks on a thread of its own, as a host's audio thread does, setting every
    automated parameter to a new value before each block and reading it back; the last block
    leaves them at 0. */
AudioThreadCounts playAutomation (HostedVstPlugin& plugin)
{
    AudioThreadCounts counts;

    std::thread audioThread ([&] {
        juce::AudioBuffer<float> input (2, blockSize), output (2, blockSize);
        for (int i = 0; i < blockSize; ++i)
            for (int ch = 0; ch < 2; ++ch)
                input.setSample (ch, i, (i % 64) < 8 ? 0.8f : 0.01f);

        // The host's own first block may size its buffers.
        plugin.process (input, output, 0, blockSize);

        RealTimeWatch watch;

        for (int block = numBlocks - 1; block >= 0; --block)
        {
            for (const int index : automated)
            {
                plugin.setParameter (index, (float) block / (float) numBlocks);
                // Hosts read the values back there too, to record or show the automation.
                counts.lastRead = plugin.getParameter (index);
            }

            plugin.process (input, output, 0, blockSize);
            ++counts.processCalls;
        }

        counts.allocations = watch.allocations();
        counts.locks = watch.locks();
        counts.waits = watch.waits();
        counts.writes = watch.writes();
    });

    audioThread.join();
    return counts;
}

void expectRealTimeSafe (const AudioThreadCounts& c)
{
    EXPECT_EQ (c.allocations, 0);
    EXPECT_EQ (c.locks, c.processCalls) << "only the callback lock, once per block";
    EXPECT_EQ (c.waits, 0);
    EXPECT_EQ (c.writes, 0) << "no wake-up of the message loop";
    EXPECT_EQ (c.lastRead, 0.0f) << "a read gives back the value just set";
}
} // namespace

TEST (AutomationRealTime, WatchSeesWrites)
{
    int fds[2];
    ASSERT_EQ (pipe (fds), 0);
    {
        RealTimeWatch watch;
        EXPECT_EQ (write (fds[1], "x", 1), 1);
        EXPECT_EQ (watch.writes(), 1);
    }
    close (fds[0]);
    close (fds[1]);
}

TEST (AutomationRealTime, WithoutAnEditor)
{
    HostedVstPlugin plugin (HOLMDARVEN64_SO);
    ASSERT_TRUE (plugin.isLoaded()) << plugin.getError();
    plugin.start();

    expectRealTimeSafe (playAutomation (plugin));

    for (const int index : automated)
        EXPECT_EQ (plugin.getParameter (index), 0.0f) << "the values are stored as they come";

    plugin.stop();
}

TEST (AutomationRealTime, OnANewThreadAfterThePluginsMessageThreadStopped)
{
    HostedVstPlugin plugin (HOLMDARVEN64_SO);
    ASSERT_TRUE (plugin.isLoaded()) << plugin.getError();
    plugin.start();

    // The plug-in's message thread delivers a few ticks; then the host asks for the editor's
    // size, and its own thread takes the message loop over, stopping the plug-in's thread.
    juce::Thread::sleep (5 * idleIntervalMs);
    vst2::ERect* rect = nullptr;
    ASSERT_EQ (plugin.dispatch (vst2::effEditGetRect, 0, 0, &rect), 1);

    // The next thread the host starts, its audio thread, gets the stopped thread's stack, and with
    // it its thread id; the host does not idle the editor meanwhile.
    juce::Thread::sleep (5 * idleIntervalMs);
    expectRealTimeSafe (playAutomation (plugin));

    plugin.stop();
    plugin.dispatch (vst2::effEditClose);
}

TEST (AutomationRealTime, WithTheEditorOpenWhichFollows)
{
    X11HostWindow::initialiseXlib();
    X11HostWindow window (600, 670, "HOLMDARVEN64");
    ASSERT_TRUE (window.isOpen()) << "no X display: run under xvfb-run";

    HostedVstPlugin plugin (HOLMDARVEN64_SO);
    ASSERT_TRUE (plugin.isLoaded()) << plugin.getError();
    ASSERT_EQ (plugin.dispatch (vst2::effEditOpen, 0, 0, window.getNativeHandle()), 1);
    plugin.start();

    auto idle = [&] {
        plugin.dispatch (vst2::effEditIdle);
        window.processEvents();
        juce::Thread::sleep (idleIntervalMs);
    };

    // The host's thread idles its editor, as hosts do, until the attack dial shows up.
    const juce::Rectangle<int> attackDial (61, 204, 150, 150);
    auto differsIn = [&] (const juce::Image& a, const juce::Image& b) { return imagesDifferIn (a, b, attackDial); };
    const juce::Image unpainted = window.capture();
    juce::Image before = unpainted;
    for (int elapsed = 0; elapsed < 5000 && ! differsIn (before, unpainted); elapsed += idleIntervalMs)
    {
        idle();
        before = window.capture();
    }
    ASSERT_TRUE (differsIn (before, unpainted)) << "the editor never showed its attack dial";
    for (int i = 0; i < 10; ++i)
        idle();
    before = window.capture();

    expectRealTimeSafe (playAutomation (plugin));

    // The change reaches the editor on the host's thread: the dial moves to 0.
    bool followed = false;
    for (int elapsed = 0; elapsed < 5000 && ! followed; elapsed += idleIntervalMs)
    {
        idle();
        followed = differsIn (window.capture(), before);
    }
    EXPECT_TRUE (followed) << "the editor never showed the automated attack value";
    EXPECT_TRUE (plugin.getAutomationEvents().empty()) << "nothing is sent back to the host";

    plugin.stop();
    plugin.dispatch (vst2::effEditClose);
}
