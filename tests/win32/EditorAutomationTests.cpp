// The DLL's editor under Wine while a host's audio thread plays automation: the thread that
// processes the audio sets the parameters between blocks, and the open editor, run by the
// host's GUI thread pumping its messages, follows.

#include "GuiTestSupport.h"
#include "HostedVstPlugin.h"
#include "HostWindow.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
constexpr int blockSize = 256;
constexpr int numBlocks = 200;
constexpr int idleIntervalMs = 16;
constexpr int timeoutMs = 5000;
constexpr int attackIndex = 0;
const juce::Rectangle<int> attackDial (61, 204, 150, 150);
} // namespace

TEST (EditorAutomation, FollowsTheValuesAnAudioThreadSets)
{
    HostWindow::prepareHost();
    HostWindow window (600, 670, "HOLMDARVEN");
    ASSERT_TRUE (window.isOpen());

    HostedVstPlugin plugin (HOLMDARVEN_PLUGIN_UNDER_TEST);
    ASSERT_TRUE (plugin.isLoaded()) << plugin.getError();
    const auto unpainted = window.capture();
    ASSERT_EQ (plugin.dispatch (vst2::effEditOpen, 0, 0, window.getNativeHandle()), 1);
    plugin.start();

    auto idle = [&] {
        plugin.dispatch (vst2::effEditIdle);
        window.processEvents();
        juce::Thread::sleep (idleIntervalMs);
    };
    auto idleUntil = [&] (auto done) {
        for (int elapsed = 0; elapsed < timeoutMs; elapsed += idleIntervalMs)
        {
            idle();
            if (done())
                return true;
        }
        return false;
    };

    ASSERT_TRUE (idleUntil ([&] { return imagesDifferIn (window.capture(), unpainted, attackDial); }))
        << "the editor never showed its attack dial";
    for (int i = 0; i < 10; ++i)
        idle();
    const auto atDefault = window.capture();

    // The audio thread moves the attack down to 0 over the blocks, while this thread, the
    // host's GUI thread, goes on pumping its messages.
    std::atomic<bool> played { false };
    std::thread audioThread ([&] {
        juce::AudioBuffer<float> input (2, blockSize), output (2, blockSize);
        for (int i = 0; i < blockSize; ++i)
            for (int ch = 0; ch < 2; ++ch)
                input.setSample (ch, i, (i % 64) < 8 ? 0.8f : 0.01f);

        for (int block = numBlocks - 1; block >= 0; --block)
        {
            plugin.setParameter (attackIndex, (float) block / (float) numBlocks);
            plugin.process (input, output, 0, blockSize);
        }

        played = true;
    });

    EXPECT_TRUE (idleUntil ([&] { return played.load(); }));
    audioThread.join();
    EXPECT_EQ (plugin.getParameter (attackIndex), 0.0f);

    EXPECT_TRUE (idleUntil ([&] { return imagesDifferIn (window.capture(), atDefault, attackDial); }))
        << "the editor never showed the automated attack value";
    EXPECT_TRUE (plugin.getAutomationEvents().empty()) << "nothing is sent back to the host";

    // Back at the default, the dial looks as it did.
    plugin.setParameter (attackIndex, 0.5f);
    EXPECT_TRUE (idleUntil ([&] { return ! imagesDifferIn (window.capture(), atDefault, attackDial); }));

    plugin.stop();
    plugin.dispatch (vst2::effEditClose);
}
