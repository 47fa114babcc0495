// The DLL's editor under Wine while a host changes its values: the open editor, run by the
// host's GUI thread pumping its messages, shows every change, whatever way it came. The tests
// run on a virtual display with a graphics adapter (32-bit OpenGL) and without one: with an
// adapter the framework holds repaints for vertical blanks, which Wine never reports.

#include "DllEditorTestSupport.h"

#include <gtest/gtest.h>

#include <dxgi.h>

#include <cstdlib>
#include <functional>
#include <iostream>
#include <ostream>
#include <string>

using namespace DllEditor;
using EditorIdling::idleUntil;

namespace
{
/** The displays that DXGI finds on graphics adapters; 0 without an adapter. */
int countAdapterOutputs()
{
    IDXGIFactory* factory = nullptr;

    if (FAILED (CreateDXGIFactory (__uuidof (IDXGIFactory), reinterpret_cast<void**> (&factory))))
        return 0;

    int outputs = 0;
    IDXGIAdapter* adapter = nullptr;

    for (UINT a = 0; factory->EnumAdapters (a, &adapter) != DXGI_ERROR_NOT_FOUND; ++a)
    {
        IDXGIOutput* output = nullptr;

        for (UINT o = 0; adapter->EnumOutputs (o, &output) != DXGI_ERROR_NOT_FOUND; ++o)
        {
            ++outputs;
            output->Release();
        }

        adapter->Release();
    }

    factory->Release();
    return outputs;
}

/** One way a host changes a value. ready() prepares it before the editor opens, leaving the
    attack at its default, and gives the change, which takes the attack from its default to 0
    while the editor is open in the window. */
struct ChangePath
{
    const char* name;
    std::function<void()> (*ready) (HostedVstPlugin&, HostWindow&);
};

const ChangePath changePaths[] = {
    { "AudioThreadAutomation", [] (HostedVstPlugin& p, HostWindow& w) -> std::function<void()> {
         return [&p, &w] { EXPECT_TRUE (playAttackAutomation (p, w)); };
     } },
    { "GuiThreadSetParameter", [] (HostedVstPlugin& p, HostWindow&) -> std::function<void()> {
         return [&p] { p.setParameter (attackIndex, 0.0f); };
     } },
    { "ProgramSwitch", [] (HostedVstPlugin& p, HostWindow&) -> std::function<void()> {
         // Program 1 gets the attack of 0; program 0, at the defaults, stays the current one.
         p.setCurrentProgram (1);
         p.setParameter (attackIndex, 0.0f);
         p.setCurrentProgram (0);
         return [&p] { p.setCurrentProgram (1); };
     } },
    { "ChunkRestore", [] (HostedVstPlugin& p, HostWindow&) -> std::function<void()> {
         p.setParameter (attackIndex, 0.0f);
         const auto chunk = p.getChunk();
         p.setParameter (attackIndex, 0.5f);
         return [&p, chunk] { p.setChunk (chunk); };
     } },
};

void PrintTo (const ChangePath& path, std::ostream* out)
{
    *out << path.name;
}

std::string changePathName (const ::testing::TestParamInfo<ChangePath>& info)
{
    return info.param.name;
}

/** The DLL's editor open in a host window of its own and painted, the instance resumed. */
class OpenEditor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (window.isOpen());
        ASSERT_TRUE (plugin.isLoaded()) << plugin.getError();
        plugin.start();
        painted = openAndPaint (plugin, window);
        ASSERT_TRUE (painted.isValid()) << "the editor never showed its attack dial";
    }

    void TearDown() override
    {
        plugin.stop();
        plugin.dispatch (vst2::effEditClose);
    }

    HostWindow window { width, height, "HOLMDARVEN" };
    HostedVstPlugin plugin { HOLMDARVEN_PLUGIN_UNDER_TEST };
    juce::Image painted; // the editor's first picture
};

class EditorShowsHostChange : public OpenEditor,
                              public ::testing::WithParamInterface<ChangePath>
{
protected:
    void SetUp() override
    {
        change = GetParam().ready (plugin, window);
        OpenEditor::SetUp();
    }

    std::function<void()> change;
};

class EditorAutomation : public OpenEditor
{
};
} // namespace

TEST (WineDisplay, HasTheGraphicsAdapterThisRunIsFor)
{
    // Set by the test's CTest entry; scripts/wine.sh runs the program on the prefix's display with
    // OpenGL (1) or on the one without (0).
    const char* expected = std::getenv ("HOLMDARVEN_GRAPHICS_ADAPTER");

    if (expected == nullptr)
        GTEST_SKIP() << "HOLMDARVEN_GRAPHICS_ADAPTER is not set";

    const bool wanted = std::string (expected) == "1";
    EXPECT_EQ (countAdapterOutputs() > 0, wanted)
        << (wanted ? "no graphics adapter on the display with OpenGL: Wine's Direct3D needs 32-bit Mesa "
                     "(libgl1:i386, libgl1-mesa-dri:i386, libglx-mesa0:i386; bash scripts/setup.sh installs it)"
                   : "a graphics adapter on the display without OpenGL");
}

TEST_P (EditorShowsHostChange, InTheOpenEditor)
{
    change();
    const auto changedAtMs = juce::Time::getMillisecondCounterHiRes();
    EXPECT_EQ (plugin.getParameter (attackIndex), 0.0f);

    // The dial turns and its label is written again.
    EXPECT_TRUE (idleUntil (plugin, window, [&] {
        const auto now = window.capture();
        return imagesDifferIn (now, painted, attackDial) && imagesDifferIn (now, painted, attackLabel);
    })) << "the editor never showed the new attack value";
    std::cout << GetParam().name << ": shown after " << juce::roundToInt (juce::Time::getMillisecondCounterHiRes() - changedAtMs)
              << " ms" << std::endl;
}

INSTANTIATE_TEST_SUITE_P (ChangePaths, EditorShowsHostChange, ::testing::ValuesIn (changePaths), changePathName);

TEST_F (EditorAutomation, FollowsTheValuesAnAudioThreadSets)
{
    EXPECT_TRUE (playAttackAutomation (plugin, window));
    EXPECT_EQ (plugin.getParameter (attackIndex), 0.0f);

    EXPECT_TRUE (idleUntil (plugin, window, [&] { return imagesDifferIn (window.capture(), painted, attackDial); }))
        << "the editor never showed the automated attack value";
    EXPECT_TRUE (plugin.getAutomationEvents().empty()) << "nothing is sent back to the host";

    // Back at the default, the dial looks as it did.
    plugin.setParameter (attackIndex, 0.5f);
    EXPECT_TRUE (idleUntil (plugin, window, [&] { return ! imagesDifferIn (window.capture(), painted, attackDial); }));
}
