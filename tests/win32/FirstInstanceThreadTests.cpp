// A host that makes the DLL's first instance on a loader thread of its own, as hosts that scan
// and load plug-ins off their GUI thread do, and then opens the editor from its GUI thread: the
// editor opens, paints, animates, follows automation and closes there, whether the loader
// thread has ended or stays without ever reading its messages (having asked for the editor's
// size or not), while another thread makes and closes instances.

#include "DllEditorTestSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <future>
#include <memory>
#include <ostream>
#include <string>

using namespace DllEditor;
using EditorIdling::idleUntil;

namespace
{
/** What a host's loader thread does once it has made the instance. */
struct Loader
{
    const char* name;
    bool asksEditorSize; // as hosts do that list the plug-in with its editor's size
    bool staysWithoutReadingMessages;
};

const Loader loaders[] = {
    { "ThatEnds", false, false },
    { "ThatStaysWithoutReadingMessages", false, true },
    { "ThatAsksTheEditorSizeAndStays", true, true },
};

/** A host's loader thread: makes an instance, then ends, or stays without ever reading its
    messages until it is told to close the instance itself. */
class LoaderThread final
{
public:
    explicit LoaderThread (const Loader& loader)
        : thread ([this, loader] {
              instance = std::make_unique<HostedVstPlugin> (HOLMDARVEN_PLUGIN_UNDER_TEST);
              vst2::ERect* rect = nullptr;

              if (loader.asksEditorSize)
                  instance->dispatch (vst2::effEditGetRect, 0, 0, &rect);

              made.set_value();

              if (loader.staysWithoutReadingMessages)
              {
                  closingAsked.wait();
                  const HangWatch watch ("effClose on the loader thread");
                  instance.reset();
              }
          })
    {
        madeAlready.wait();

        if (! loader.staysWithoutReadingMessages)
            thread.join();
    }

    ~LoaderThread() { closeInstance(); }

    LoaderThread (const LoaderThread&) = delete;
    LoaderThread& operator= (const LoaderThread&) = delete;

    HostedVstPlugin& getInstance() const { return *instance; }

    /** Closes the instance on the loader thread while it is there, else on the calling thread. */
    void closeInstance()
    {
        if (thread.joinable())
        {
            closing.set_value();
            thread.join();
        }

        instance.reset();
    }

private:
    std::unique_ptr<HostedVstPlugin> instance;
    std::promise<void> made, closing;
    std::future<void> madeAlready = made.get_future(), closingAsked = closing.get_future();
    std::thread thread;
};

/** Another thread of the host's, making, resuming and closing instances one after another
    until it is stopped. */
class InstanceChurn final
{
public:
    InstanceChurn()
        : thread ([this] {
              while (! stopping)
              {
                  HostedVstPlugin plugin (HOLMDARVEN_PLUGIN_UNDER_TEST);

                  if (plugin.isLoaded())
                  {
                      plugin.start();
                      plugin.setParameter (attackIndex, 0.25f);
                      ++made;
                  }
              }
          })
    {
    }

    ~InstanceChurn() { stop(); }

    InstanceChurn (const InstanceChurn&) = delete;
    InstanceChurn& operator= (const InstanceChurn&) = delete;

    /** Stops making instances; gives how many it made. */
    int stop()
    {
        stopping = true;

        if (thread.joinable())
            thread.join();

        return made;
    }

private:
    std::atomic<bool> stopping { false };
    std::atomic<int> made { 0 };
    std::thread thread;
};

BOOL CALLBACK countIfMessageWindow (HWND window, LPARAM counter)
{
    DWORD process = 0;
    GetWindowThreadProcessId (window, &process);
    wchar_t title[32] = {};

    if (process == GetCurrentProcessId() && GetWindowTextW (window, title, 32) > 0 && std::wstring (title) == L"JUCEWindow")
        ++*reinterpret_cast<int*> (counter);

    return TRUE;
}

/** The framework's hidden message windows ("JUCEWindow") left in this process. */
int countMessageWindows()
{
    int count = 0;
    EnumWindows (countIfMessageWindow, reinterpret_cast<LPARAM> (&count));
    return count;
}

std::string loaderName (const ::testing::TestParamInfo<Loader>& info)
{
    return info.param.name;
}

void PrintTo (const Loader& loader, std::ostream* out)
{
    *out << loader.name;
}

class FirstInstanceOnALoaderThread : public ::testing::TestWithParam<Loader>
{
};
} // namespace

TEST_P (FirstInstanceOnALoaderThread, EditorOpensPaintsFollowsAndClosesOnTheGuiThread)
{
    HostWindow window (width, height, "HOLMDARVEN");
    ASSERT_TRUE (window.isOpen());

    LoaderThread loader (GetParam());
    auto& plugin = loader.getInstance();
    ASSERT_TRUE (plugin.isLoaded()) << plugin.getError();
    InstanceChurn churn;

    vst2::ERect* rect = nullptr;
    EXPECT_EQ (returns ("effEditGetRect", [&] { return plugin.dispatch (vst2::effEditGetRect, 0, 0, &rect); }), 1);
    const auto painted = returns ("effEditOpen", [&] { return openAndPaint (plugin, window); });
    ASSERT_TRUE (painted.isValid()) << "the editor never showed its attack dial";

    // The glow animates: the framework's timers run, started while the loader thread made the
    // instance.
    EXPECT_TRUE (idleUntil (plugin, window, [&] { return imagesDifferIn (window.capture(), painted, glow); }))
        << "the glow never moved";

    plugin.start();
    EXPECT_TRUE (playAttackAutomation (plugin, window));
    EXPECT_TRUE (idleUntil (plugin, window, [&] { return imagesDifferIn (window.capture(), painted, attackDial); }))
        << "the editor never showed the automated attack value";
    plugin.stop();

    returns ("effEditClose", [&] { return plugin.dispatch (vst2::effEditClose); });
    EXPECT_TRUE (idleUntil (plugin, window, [&] { return window.getNumChildWindows() == 0; }))
        << "the editor's window stayed";

    EXPECT_GT (churn.stop(), 0) << "the other thread made no instance";

    // With the last instance gone, on whichever thread, no message window is left behind with a
    // procedure in the unloaded DLL, once this thread has read its messages.
    loader.closeInstance();
    window.processEvents();
    EXPECT_EQ (countMessageWindows(), 0);
}

INSTANTIATE_TEST_SUITE_P (Loader, FirstInstanceOnALoaderThread, ::testing::ValuesIn (loaders), loaderName);
