#include "EditorIdling.h"

#include "HolmdarvenRC.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace
{
using EditorIdling::idleFor;
using EditorIdling::idleIntervalMs;
using EditorIdling::idleUntil;

constexpr int editorWidth = 600;
constexpr int editorHeight = 670;

juce::Image skinBackground()
{
    juce::MemoryInputStream png (HolmdarvenRC::back, (size_t) HolmdarvenRC::backSize, false);
    return juce::PNGImageFormat().decodeImage (png);
}

bool sameArea (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (a.getPixelAt (x, y).getARGB() != b.getPixelAt (x, y).getARGB())
                return false;
    return true;
}

struct EditorHost
{
    explicit EditorHost (int x = 0) : window (editorWidth, editorHeight, "HOLMDARVEN64", x) {}

    std::unique_ptr<HostedVstPlugin> plugin = std::make_unique<HostedVstPlugin> (HOLMDARVEN_PLUGIN_UNDER_TEST);
    HostWindow window;

    bool open() { return plugin->dispatch (vst2::effEditOpen, 0, 0, window.getNativeHandle()) == 1; }
    void close() { plugin->dispatch (vst2::effEditClose); }
};

class EditorInHost : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { HostWindow::prepareHost(); }

    void SetUp() override
    {
        ASSERT_TRUE (host.plugin->isLoaded()) << host.plugin->getError();
        ASSERT_TRUE (host.window.isOpen()) << "no window: on Linux, run under xvfb-run";
    }

    EditorHost host;
};
} // namespace

TEST_F (EditorInHost, OpensInTheHostsWindowShowsTheSkinAndFollowsTheHost)
{
    auto& plugin = *host.plugin;
    EXPECT_NE (plugin.getEffect()->flags & vst2::effFlagsHasEditor, 0);

    vst2::ERect* rect = nullptr;
    EXPECT_EQ (plugin.dispatch (vst2::effEditGetRect, 0, 0, &rect), 1);
    ASSERT_NE (rect, nullptr);
    EXPECT_EQ (rect->top, 0);
    EXPECT_EQ (rect->left, 0);
    EXPECT_EQ (rect->bottom, editorHeight);
    EXPECT_EQ (rect->right, editorWidth);

    ASSERT_TRUE (host.open());
    EXPECT_EQ (host.window.getNumChildWindows(), 1);

    // Where no child lies the screen shows the background picture as it is.
    const auto back = skinBackground();
    const juce::Rectangle<int> plainAreas[] = { { 0, 0, 50, 20 }, { 560, 630, 40, 40 }, { 230, 560, 140, 100 } };
    juce::Image shown;
    const bool painted = idleUntil (plugin, host.window, [&]
    {
        shown = host.window.capture();
        for (auto area : plainAreas)
            if (! sameArea (shown, back, area))
                return false;
        return true;
    });
    ASSERT_TRUE (painted) << "the editor never showed its background";
    ASSERT_EQ (shown.getWidth(), editorWidth);

    // The value labels draw their texts over it.
    EXPECT_FALSE (sameArea (shown, back, { 20, 332, 48, 24 }));

    // The glow animates on its own.
    auto changesIn = [&] (juce::Rectangle<int> area)
    {
        const auto before = host.window.capture();
        return idleUntil (plugin, host.window, [&] { return ! sameArea (before, host.window.capture(), area); });
    };
    EXPECT_TRUE (changesIn ({ 221, 1, 163, 291 }));

    // A host change moves the attack dial and rewrites its label; nothing goes back to the host.
    const auto beforeHostChange = host.window.capture();
    plugin.setParameter (0, 0.0f);
    EXPECT_TRUE (idleUntil (plugin, host.window, [&]
    {
        const auto now = host.window.capture();
        return ! sameArea (beforeHostChange, now, { 61, 204, 150, 150 })
               && ! sameArea (beforeHostChange, now, { 20, 332, 48, 24 });
    }));
    EXPECT_TRUE (plugin.getAutomationEvents().empty());

    // Clicks in the window: the history switch changes its picture, and the power button
    // switches the effect off, which the host hears of.
    const auto beforeClick = host.window.capture();
    host.window.click (494, 117);
    EXPECT_TRUE (idleUntil (plugin, host.window, [&]
    {
        return ! sameArea (beforeClick, host.window.capture(), { 452, 99, 85, 37 });
    }));
    EXPECT_TRUE (plugin.getAutomationEvents().empty());

    host.window.click (105, 74);
    EXPECT_TRUE (idleUntil (plugin, host.window, [&] { return ! plugin.getAutomationEvents().empty(); }));
    idleFor (plugin, host.window, 100);
    const auto events = plugin.getAutomationEvents();
    ASSERT_EQ (events.size(), 1u);
    EXPECT_EQ (events[0].index, 5);
    EXPECT_EQ (events[0].value, 0.0f);
    EXPECT_EQ (plugin.getParameter (5), 0.0f);

    host.close();
    EXPECT_TRUE (idleUntil (plugin, host.window, [&] { return host.window.getNumChildWindows() == 0; }));
}

TEST_F (EditorInHost, ClosingReopeningAndTwoInstancesSideBySide)
{
    const auto back = skinBackground();
    const juce::Rectangle<int> corner (0, 0, 50, 20);

    auto showsSkin = [&] (EditorHost& h) { return sameArea (h.window.capture(), back, corner); };

    for (int round = 0; round < 3; ++round)
    {
        ASSERT_TRUE (host.open()) << "round " << round;
        EXPECT_TRUE (idleUntil (*host.plugin, host.window, [&] { return showsSkin (host); })) << "round " << round;
        host.close();
        // The host's own black window shows again.
        EXPECT_TRUE (idleUntil (*host.plugin, host.window, [&] { return ! showsSkin (host); })) << "round " << round;
    }

    // Opening again without closing first replaces the editor.
    ASSERT_TRUE (host.open());
    ASSERT_TRUE (host.open());
    EXPECT_TRUE (idleUntil (*host.plugin, host.window, [&] { return host.window.getNumChildWindows() == 1; }));

    EditorHost other (editorWidth + 20);
    ASSERT_TRUE (other.plugin->isLoaded());
    ASSERT_TRUE (other.open());
    other.plugin->setParameter (4, 0.0f);

    // Each editor shows its own dry/wet value; the host idles both.
    const juce::Rectangle<int> dryWetDial (214, 300, 180, 160);
    EXPECT_TRUE (idleUntil (*other.plugin, other.window, [&]
    {
        idleFor (*host.plugin, host.window, idleIntervalMs);
        return showsSkin (host) && showsSkin (other)
               && ! sameArea (host.window.capture(), other.window.capture(), dryWetDial);
    }));

    // The host closes one instance with its editor still open; the other one carries on.
    other.plugin.reset();
    idleFor (*host.plugin, host.window, 50);
    EXPECT_TRUE (showsSkin (host));
    host.close();
}

#ifndef _WIN32
// A Linux host may open and close a plug-in's editors on more than one thread, in a preset
// preview or a scanner beside its GUI thread. (A Windows window belongs to the thread that made
// it, and hosts there make editors on their GUI thread.)
TEST_F (EditorInHost, EditorsOpenedAndClosedOnAnotherThreadWhileThisOneIsIdled)
{
    constexpr auto runTime = std::chrono::seconds (3);
    ASSERT_TRUE (host.open());

    std::atomic<bool> stop { false };
    std::atomic<int> opened { 0 }, failures { 0 };

    std::thread preview ([&] {
        HostWindow window (editorWidth, editorHeight, "preview", editorWidth + 20);

        for (int n = 0; ! stop.load(); ++n)
        {
            HostedVstPlugin plugin (HOLMDARVEN_PLUGIN_UNDER_TEST);

            if (plugin.dispatch (vst2::effEditOpen, 0, 0, window.getNativeHandle()) != 1)
            {
                failures.fetch_add (1);
                continue;
            }

            opened.fetch_add (1);
            plugin.setCurrentProgram (n % 10);
            plugin.dispatch (vst2::effEditIdle);
            window.processEvents();

            // Every other instance is closed with its editor still open.
            if (n % 2 == 0)
                plugin.dispatch (vst2::effEditClose);
        }
    });

    idleFor (*host.plugin, host.window, (int) std::chrono::milliseconds (runTime).count());
    stop.store (true);
    preview.join();

    EXPECT_GT (opened.load(), 0);
    EXPECT_EQ (failures.load(), 0);

    // The idled editor carries on.
    const auto back = skinBackground();
    EXPECT_TRUE (idleUntil (*host.plugin, host.window, [&] { return sameArea (host.window.capture(), back, { 0, 0, 50, 20 }); }));
    host.close();
}
#endif
