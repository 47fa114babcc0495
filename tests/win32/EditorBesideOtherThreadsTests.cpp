// The DLL's editor shown by a host's GUI thread, which runs its message loop as Windows hosts do,
// while other threads of the host look at instances they will not keep, as a plug-in scanner or
// a preset preview does: make one, ask for its editor's size, maybe pick a program, close it; or
// open its editor in a window of their own and close it again. The host's loop delivers the
// framework's timers, notices and repaints of every editor, the other threads' among them: none
// may meet an editor half-made or half-gone, no call may wait for ever, and the shown editor
// goes on animating and following the host once the other threads have finished.

#include "DllEditorTestSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

using namespace DllEditor;
using EditorIdling::idleUntil;

namespace
{
/** What the host's other threads do beside the shown editor, and for how long. */
struct Neighbours
{
    const char* name;
    int threads;
    bool picksProgram;
    bool showEditors; // in a window of the thread's own, instead of asking only for the size
    bool shownEditorComesAndGoes; // the GUI thread closes its editor and opens it again meanwhile
    int runMs;
};

// Without the host's loop delivering under the plug-in's lock, the scanners' cases crashed in
// 12, 8 and 8 runs of 12 at these lengths; the others never passed (the other thread's editor
// took the message window away for good, and the shown editor's close then waited for ever).
const Neighbours neighbours[] = {
    { "SizeAndClose", 1, false, false, false, 2300 },
    { "SizeProgramAndClose", 1, true, false, false, 2300 },
    { "ThreeScannersWhileTheShownEditorComesAndGoes", 3, true, false, true, 2300 },
    { "EditorOfItsOwn", 1, false, true, false, 600 },
    { "EditorOfItsOwnWhileTheShownEditorComesAndGoes", 1, true, true, true, 600 },
};

void PrintTo (const Neighbours& n, std::ostream* out)
{
    *out << n.name;
}

std::string neighboursName (const ::testing::TestParamInfo<Neighbours>& info)
{
    return info.param.name;
}

// The other threads stop after runMs or this many rounds, whichever comes first.
constexpr int maxRoundsPerThread = 600;

constexpr int loopWaitMs = 1;
constexpr int framesPerOwnEditor = 3;
constexpr int shownEditorPeriodMs = 150;

/** Runs the calling thread's message loop for a while, as a host's loop does between its idle
    calls: every message as it comes. */
void runMessageLoop (HostWindow& window, int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + milliseconds;

    do
    {
        window.processEvents();
        MsgWaitForMultipleObjects (0, nullptr, FALSE, loopWaitMs, QS_ALLINPUT);
    } while (juce::Time::getMillisecondCounterHiRes() < end);
}

/** One of the host's other threads: looks at one instance after another until it is stopped,
    runMs have passed or it has made maxRoundsPerThread. One that shows editors shows them in
    one window of its own, beside the GUI thread's (whose pictures are compared). */
class NeighbourThread final
{
public:
    NeighbourThread (const Neighbours& pattern, int index, const std::atomic<bool>& stop)
        : thread ([this, pattern, index, &stop] {
              std::optional<HostWindow> own;

              if (pattern.showEditors)
                  own.emplace (width, height, "neighbour", width + 20 * (index + 1), 0);

              const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (pattern.runMs);

              for (int round = 0; round < maxRoundsPerThread && ! stop && std::chrono::steady_clock::now() < end; ++round)
              {
                  if (! lookAtOneInstance (pattern, round, own ? &*own : nullptr))
                      ++failures;

                  ++rounds;
              }

              finished = true;
          })
    {
    }

    ~NeighbourThread() { thread.join(); }

    NeighbourThread (const NeighbourThread&) = delete;
    NeighbourThread& operator= (const NeighbourThread&) = delete;

    std::atomic<int> rounds { 0 }, failures { 0 };
    std::atomic<bool> finished { false };

private:
    static bool lookAtOneInstance (const Neighbours& pattern, int round, HostWindow* own)
    {
        HostedVstPlugin plugin (HOLMDARVEN_PLUGIN_UNDER_TEST);

        if (! plugin.isLoaded())
            return false;

        bool answered = true;

        if (own != nullptr)
        {
            answered = plugin.dispatch (vst2::effEditOpen, 0, 0, own->getNativeHandle()) == 1;

            for (int frame = 0; frame < framesPerOwnEditor; ++frame)
            {
                plugin.dispatch (vst2::effEditIdle);
                runMessageLoop (*own, EditorIdling::idleIntervalMs);
            }

            plugin.dispatch (vst2::effEditClose);
            own->processEvents();
        }
        else
        {
            vst2::ERect* rect = nullptr;
            answered = plugin.dispatch (vst2::effEditGetRect, 0, 0, &rect) == 1 && rect != nullptr
                       && rect->right - rect->left == width && rect->bottom - rect->top == height;
        }

        if (pattern.picksProgram)
            plugin.setCurrentProgram (round % plugin.getNumPrograms());

        return answered;
    }

    std::thread thread;
};

class ShownEditorBesideOtherThreads : public ::testing::TestWithParam<Neighbours>
{
protected:
    // One window for every case: under Wine without a window manager, closing a window that has
    // been on the screen takes two seconds. An instance that stays keeps the library and the
    // framework up between the cases, as a host's other instances do.
    static void SetUpTestSuite()
    {
        window = std::make_unique<HostWindow> (width, height, "HOLMDARVEN");
        resident = std::make_unique<HostedVstPlugin> (HOLMDARVEN_PLUGIN_UNDER_TEST);
    }

    static void TearDownTestSuite()
    {
        resident.reset();
        window.reset();
    }

    static std::unique_ptr<HostWindow> window;
    static std::unique_ptr<HostedVstPlugin> resident;
};

std::unique_ptr<HostWindow> ShownEditorBesideOtherThreads::window;
std::unique_ptr<HostedVstPlugin> ShownEditorBesideOtherThreads::resident;
} // namespace

TEST_P (ShownEditorBesideOtherThreads, NeverMeetsAnEditorHalfMadeOrHalfGone)
{
    const auto& pattern = GetParam();
    ASSERT_TRUE (window->isOpen());
    ASSERT_TRUE (resident->isLoaded()) << resident->getError();

    // Without the last case's editor.
    runMessageLoop (*window, EditorIdling::idleIntervalMs);
    HostedVstPlugin plugin (HOLMDARVEN_PLUGIN_UNDER_TEST);
    ASSERT_TRUE (plugin.isLoaded()) << plugin.getError();
    ASSERT_TRUE (returns ("effEditOpen", [&] { return openAndPaint (plugin, *window); }).isValid())
        << "the editor never showed its attack dial";

    int rounds = 0, failures = 0;

    returns ("the other threads' run", [&] {
        std::atomic<bool> stop { false };
        std::vector<std::unique_ptr<NeighbourThread>> others;

        for (int t = 0; t < pattern.threads; ++t)
            others.push_back (std::make_unique<NeighbourThread> (pattern, t, stop));

        // The host's GUI thread: its loop delivers every message as it comes, with an idle call
        // about 60 times a second; now and then it closes its editor and opens it again.
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (pattern.runMs);
        auto nextReopen = juce::Time::getMillisecondCounterHiRes() + shownEditorPeriodMs;

        while (std::chrono::steady_clock::now() < end)
        {
            plugin.dispatch (vst2::effEditIdle);
            runMessageLoop (*window, EditorIdling::idleIntervalMs);

            if (pattern.shownEditorComesAndGoes && juce::Time::getMillisecondCounterHiRes() >= nextReopen)
            {
                plugin.dispatch (vst2::effEditClose);
                runMessageLoop (*window, EditorIdling::idleIntervalMs);
                plugin.dispatch (vst2::effEditOpen, 0, 0, window->getNativeHandle());
                nextReopen += shownEditorPeriodMs;
            }
        }

        stop = true;

        for (auto& other : others)
        {
            // The GUI thread goes on running its loop while the others finish what they do.
            while (! other->finished)
                runMessageLoop (*window, loopWaitMs);

            rounds += other->rounds;
            failures += other->failures;
        }

        others.clear();
        return true;
    });

    EXPECT_GT (rounds, 0);
    EXPECT_EQ (failures, 0) << "instances whose editor the other threads could not size or open";

    // The shown editor is still served by the GUI thread's loop: it animates, and it shows a
    // value that the host sets.
    const auto before = window->capture();
    EXPECT_TRUE (idleUntil (plugin, *window, [&] { return imagesDifferIn (window->capture(), before, glow); }))
        << "the glow stopped";

    plugin.setParameter (attackIndex, 0.0f);
    EXPECT_TRUE (idleUntil (plugin, *window, [&] { return imagesDifferIn (window->capture(), before, attackDial); }))
        << "the editor no longer follows the host";

    returns ("effEditClose", [&] { return plugin.dispatch (vst2::effEditClose); });
}

INSTANTIATE_TEST_SUITE_P (Neighbours, ShownEditorBesideOtherThreads, ::testing::ValuesIn (neighbours), neighboursName);
