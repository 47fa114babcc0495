// The DLL's editor open in a host whose GUI thread runs with floating-point exceptions unmasked,
// as Delphi- and C++Builder-built hosts do: the host's message loop paints the editor and runs
// its timers through the framework's window procedures, not through the plug-in's entries, while
// the host sets the shown parameters to values that are no numbers or out of every range. No
// trap, and the thread's own state is as the host left it once its loop has run.

#include "DllEditorTestSupport.h"
#include "HostFloatingPointState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

using namespace DllEditor;
using EditorIdling::idleFor;
using EditorIdling::idleIntervalMs;

TEST (EditorUnderHostFloatingPointState, PaintsAndAnimatesBadValuesWithoutTrapOrChangingTheHostsState)
{
    HostWindow window (width, height, "HOLMDARVEN");
    ASSERT_TRUE (window.isOpen());
    HostedVstPlugin plugin (HOLMDARVEN_PLUGIN_UNDER_TEST);
    ASSERT_TRUE (plugin.isLoaded()) << plugin.getError();
    ASSERT_TRUE (returns ("effEditOpen", [&] { return openAndPaint (plugin, window); }).isValid())
        << "the editor never showed its attack dial";

    // What the dials, their labels and the button show.
    std::vector<int> shown;

    for (const char* name : { "Attack", "Sustain", "InGain", "OutGain", "DryWetMix", "OnOff" })
        shown.push_back (plugin.findParameter (name));

    ASSERT_EQ (std::count (shown.begin(), shown.end(), -1), 0);
    const auto atDefaults = window.capture();

    // Invalid operation, division by zero and overflow unmasked; from here until the host's state
    // is read back, this thread computes nothing in floating point itself.
    const HostFloatingPointState host { 0x1332, 0, 0x1900 };
    const auto usual = HostFloatingPointState::current();
    host.apply();
    const auto before = HostFloatingPointState::current();

    // Each value long enough for its notice to reach the editor and the editor to paint it.
    constexpr int showMs = 10 * idleIntervalMs;

    for (const float value : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 1e38f })
    {
        for (const int index : shown)
            plugin.setParameter (index, value);

        idleFor (plugin, window, showMs);
    }

    const auto after = HostFloatingPointState::current();
    usual.apply();

    EXPECT_TRUE (after == before) << std::hex << "control word " << after.controlWord << ", x87 flags " << after.x87Flags
                                  << ", MXCSR " << after.mxcsr << " instead of " << before.controlWord << ", "
                                  << before.x87Flags << ", " << before.mxcsr;

    // The editor did compute with them: its dials moved (to the end of their travel, at 1e38).
    EXPECT_TRUE (imagesDifferIn (window.capture(), atDefaults, attackDial));
    returns ("effEditClose", [&] { return plugin.dispatch (vst2::effEditClose); });
}
