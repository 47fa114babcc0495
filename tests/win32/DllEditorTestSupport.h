#pragma once

// What the tests of the DLL's editor under Wine share: the editor's areas they watch, the
// automation a host's audio thread plays, and a watch on host calls that might never return.

#include "EditorIdling.h"
#include "GuiTestSupport.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace DllEditor
{
constexpr int width = 600;
constexpr int height = 670;
constexpr int attackIndex = 0;

const juce::Rectangle<int> attackDial (61, 204, 150, 150);
const juce::Rectangle<int> attackLabel (20, 332, 48, 24);
const juce::Rectangle<int> glow (221, 1, 163, 291);

/** Plays automation on a thread of its own, as a host's audio thread does: the attack moves
    down to 0 between blocks, while this thread, the host's GUI thread, goes on idling the
    editor. False if the audio thread never got through. */
inline bool playAttackAutomation (HostedVstPlugin& plugin, HostWindow& window)
{
    constexpr int blockSize = 256;
    constexpr int numBlocks = 200;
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

    const bool finished = EditorIdling::idleUntil (plugin, window, [&] { return played.load(); });
    audioThread.join();
    return finished;
}

/** Opens the editor in the window; gives its first picture once the attack dial and its value
    are painted and have stopped changing from one idle to the next (a null image if they never
    were). */
inline juce::Image openAndPaint (HostedVstPlugin& plugin, HostWindow& window)
{
    const auto unpainted = window.capture();

    if (plugin.dispatch (vst2::effEditOpen, 0, 0, window.getNativeHandle()) != 1)
        return {};

    auto previous = unpainted;
    juce::Image shown;
    const bool painted = EditorIdling::idleUntil (plugin, window, [&] {
        shown = window.capture();
        const bool steady = ! imagesDifferIn (shown, previous, attackDial) && ! imagesDifferIn (shown, previous, attackLabel);
        previous = shown;
        return steady && imagesDifferIn (shown, unpainted, attackDial) && imagesDifferIn (shown, unpainted, attackLabel);
    });

    return painted ? shown : juce::Image();
}

/** Ends the test program, failing, when it is still there after timeoutMs: a host call that
    waits for ever would otherwise hold the whole run, without a word, until CTest's timeout. */
class HangWatch final
{
public:
    explicit HangWatch (const char* what, int timeoutMs = 20000)
        : watcher ([this, what, timeoutMs] {
              std::unique_lock<std::mutex> lock (mutex);

              if (! finished.wait_for (lock, std::chrono::milliseconds (timeoutMs), [this] { return done; }))
              {
                  std::fprintf (stderr, "%s never returned (waited %d ms)\n", what, timeoutMs);
                  std::fflush (stderr);
                  std::_Exit (EXIT_FAILURE);
              }
          })
    {
    }

    ~HangWatch()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            done = true;
        }

        finished.notify_one();
        watcher.join();
    }

    HangWatch (const HangWatch&) = delete;
    HangWatch& operator= (const HangWatch&) = delete;

private:
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::thread watcher;
};

/** Makes a host call under a HangWatch and gives its result. */
template <typename Call>
auto returns (const char* what, Call&& call)
{
    const HangWatch watch (what);
    return call();
}
} // namespace DllEditor
