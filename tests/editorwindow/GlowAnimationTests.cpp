/*
 * Tests imageAnimator, a component that shows one frame of a vertical strip and steps through the
 * frames on a timer. Each test strip paints frame k in red k × 8, so rendering a one-frame-sized
 * component and reading one pixel tells which frame is shown and at what opacity. One test drives
 * the timer by hand through a full loop. Another loads the same PNG from juce::ImageCache several
 * times to check that opacity scaling works on a private copy. The last test feeds an RGB strip
 * and an empty image.
 */
#include "GuiTestSupport.h"

#include "editor/imageAnimator.h"

#include <vector>

namespace
{
constexpr int stripWidth = 3;
constexpr int frameHeight = 5;
constexpr int numFrames = 32;
// Below 255, so halving it to 100 shows in the rendered alpha, and cached pixels can be told from
// scaled ones.
constexpr juce::uint8 storedAlpha = 200;

/** A strip whose frame k is filled with red k * 8, so that a painted pixel names its frame. */
juce::Image makeNumberedStrip (juce::uint8 alpha = 255)
{
    // 32 frames of 5 rows are stacked vertically, 160 rows in all, starting fully transparent;
    // frame 31 gets red 248, the largest multiple of 8 that fits a byte.
    juce::Image strip (juce::Image::ARGB, stripWidth, frameHeight * numFrames, true, juce::SoftwareImageType());

    for (int k = 0; k < numFrames; ++k)
        for (int y = 0; y < frameHeight; ++y)
            for (int x = 0; x < stripWidth; ++x)
                strip.setPixelAt (x, k * frameHeight + y, juce::Colour ((juce::uint8) (k * 8), 40, 60, alpha));

    return strip;
}

/** The strip as PNG bytes, kept alive for the whole run: the image cache keys by their address. */
const juce::MemoryBlock& numberedStripPng()
{
    static const juce::MemoryBlock png = []
    {
        juce::MemoryOutputStream out;
        juce::PNGImageFormat().writeImageToStream (makeNumberedStrip (storedAlpha), out);
        return out.getMemoryBlock();
    }();
    return png;
}

juce::Image cachedNumberedStrip()
{
    const auto& png = numberedStripPng();
    return juce::ImageCache::getFromMemory (png.getData(), (int) png.getSize());
}

struct ShownFrame
{
    int frame;
    juce::uint8 alpha;
};

ShownFrame shownFrame (imageAnimator& animator)
{
    // (1, 2) is the centre pixel of the 3 × 5 frame that the animator's bounds show.
    const auto pixel = renderComponent (animator).getPixelAt (1, 2);
    // Exact for an opaque strip shown at full opacity.
    return { pixel.getRed() / 8, pixel.getAlpha() };
}

class GlowAnimation : public GuiTest
{
protected:
    std::unique_ptr<imageAnimator> makeAnimator (juce::Image strip, float alpha)
    {
        auto animator = std::make_unique<imageAnimator> (strip, nullptr, frameHeight, alpha);
        // The bounds are the size of one frame, and shownFrame's pixel lies within them.
        animator->setBounds (0, 0, stripWidth, frameHeight);
        return animator;
    }
};
} // namespace

TEST_F (GlowAnimation, OneLoopShowsEveryFrameInOrderOver123Ticks)
{
    auto animator = makeAnimator (makeNumberedStrip(), 1.0f);
    EXPECT_TRUE (animator->isTimerRunning());
    EXPECT_EQ (animator->getTimerInterval(), 16);

    std::vector<int> frames { shownFrame (*animator).frame };
    std::vector<float> phases { animator->getPhase() };
    for (int tick = 1; tick <= 123; ++tick)
    {
        animator->timerCallback();
        frames.push_back (shownFrame (*animator).frame);
        phases.push_back (animator->getPhase());
    }

    EXPECT_EQ (frames.front(), 0);
    // 122 equal steps reaching 0.976 make each step 0.008; one frame covers 1/32 = 0.03125 of the
    // loop, about 3.9 steps, which is why the counts below are 3 or 4.
    EXPECT_NEAR (phases[122], 0.976f, 1.0e-5f);
    EXPECT_EQ (frames[122], 31) << "after 122 ticks the last frame shows";
    EXPECT_EQ (phases[123], 0.0f);
    EXPECT_EQ (frames[123], 0) << "the 123rd tick starts the loop again";

    // Within the loop (ticks 0 to 122) every frame shows, in order, 3 or 4 ticks each, except
    // the last frame, which shows for a single tick.
    std::vector<int> ticksPerFrame (numFrames, 0);
    for (int t = 0; t < 123; ++t)
    {
        ASSERT_GE (frames[(size_t) t], 0);
        ASSERT_LT (frames[(size_t) t], numFrames);
        if (t > 0)
        {
            EXPECT_TRUE (frames[(size_t) t] == frames[(size_t) t - 1] || frames[(size_t) t] == frames[(size_t) t - 1] + 1)
                << "tick " << t;
        }
        ++ticksPerFrame[(size_t) frames[(size_t) t]];
    }
    for (int k = 0; k < numFrames - 1; ++k)
        EXPECT_TRUE (ticksPerFrame[(size_t) k] == 3 || ticksPerFrame[(size_t) k] == 4) << "frame " << k;
    // 0.976 is the first phase at or past 0.96875, where frame 31 begins, and the next tick wraps
    // to 0, so frame 31 is seen for one tick only.
    EXPECT_EQ (ticksPerFrame[numFrames - 1], 1);
}

TEST_F (GlowAnimation, ScalesItsOwnCopyAndLeavesTheCachedStripAlone)
{
    const auto cached = cachedNumberedStrip();
    ASSERT_EQ (cached.getPixelAt (0, 0).getAlpha(), storedAlpha);

    // Two editors side by side, or one opened twice: each shows half the stored opacity.
    auto first = makeAnimator (cachedNumberedStrip(), 0.5f);
    // Both animators start from images that share the cache's pixel data, so a scaling done in
    // place would show in the second animator and in cached.
    auto second = makeAnimator (cachedNumberedStrip(), 0.5f);

    EXPECT_EQ (shownFrame (*first).alpha, storedAlpha / 2);
    EXPECT_EQ (shownFrame (*second).alpha, storedAlpha / 2);
    EXPECT_EQ (cachedNumberedStrip().getPixelAt (0, 0).getAlpha(), storedAlpha);
    EXPECT_EQ (cached.getPixelAt (0, 3 * frameHeight).getAlpha(), storedAlpha);
    EXPECT_FALSE (first->getStrip().getPixelData() == cached.getPixelData());

    auto full = makeAnimator (cachedNumberedStrip(), 1.0f);
    EXPECT_EQ (shownFrame (*full).alpha, storedAlpha);
}

TEST_F (GlowAnimation, AnOpaqueStripOrNoStripIsHarmless)
{
    juce::Image opaque (juce::Image::RGB, stripWidth, frameHeight * 2, true, juce::SoftwareImageType());
    opaque.clear (opaque.getBounds(), juce::Colours::white);

    auto animator = makeAnimator (opaque, 0.5f);
    // An RGB image has no alpha channel; the expected result is still a fully opaque pixel at
    // opacity 0.5.
    EXPECT_EQ (renderComponent (*animator).getPixelAt (0, 0).getAlpha(), 255);

    auto empty = makeAnimator (juce::Image(), 0.5f);
    // A tick on a strip with no frames must run without drawing anything.
    empty->timerCallback();
    EXPECT_EQ (renderComponent (*empty).getPixelAt (0, 0).getAlpha(), 0);
}
