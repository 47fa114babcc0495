/*
 * Checks how ImageSlider sets itself up, paints and answers a double click, by rendering sliders
 * into images and reading their pixels back. The helpers build test images whose pixels encode
 * what was drawn, such as a film strip whose red channel holds each row's frame index or a pure
 * red thumb. Other helpers decode rendered images back into frame indices, red bounds and drawn
 * columns for comparison. Each test makes a TestSlider or plain ImageSlider, sets a thumb image
 * and sometimes a frame size, then renders it and compares the decoded pixels with the expected
 * layout. The double-click test also counts slider and change listener calls on both sides of one
 * pass of the message loop.
 */
#include "WidgetTestSupport.h"

#include "editor/ImageSlider.h"

#include "ResourceDravo.h"
#include "nxresource.h"

#include <vector>

namespace
{
using Style = juce::Slider::SliderStyle;

// Opaque pure red marks thumb pixels. Strip rows carry green 0x55 and blue 0xaa, and the tests
// expect track pixels with no red, so redArea finds only the thumb.
const juce::Colour thumbRed (0xffff0000);

/** A film strip whose rows carry their frame index in the red channel: rows below the last
    whole frame carry the index one past it. */
juce::Image makeStrip (int width, int height, int frameSize)
{
    // Rows are filled one at a time. For makeStrip (4, 12, 4), rows 0 to 3 carry red 0, rows 4 to
    // 7 carry red 1 and rows 8 to 11 carry red 2. The index is cast to a byte, so a frame index of
    // 256 or more would wrap.
    juce::Image strip (juce::Image::ARGB, width, height, true);
    for (int y = 0; y < height; ++y)
        strip.clear ({ 0, y, width, 1 }, juce::Colour ((juce::uint8) (y / frameSize), 0x55, 0xaa));
    return strip;
}

/** The frame index that each row of an image shows at column x, or -1 where nothing is drawn. */
std::vector<int> framesShown (const juce::Image& image, int x)
{
    // The red channel is read back as the frame index that makeStrip wrote, and a fully
    // transparent pixel counts as undrawn; x must lie inside the image.
    std::vector<int> rows;
    for (int y = 0; y < image.getHeight(); ++y)
    {
        const auto pixel = image.getPixelAt (x, y);
        rows.push_back (pixel.getAlpha() == 0 ? -1 : (int) pixel.getRed());
    }
    return rows;
}

/** What a slider of the given height shows when the strip is drawn from source row srcY. */
std::vector<int> stripRowsFrom (int srcY, int sliderHeight, int stripHeight, int frameSize)
{
    // Mirrors framesShown for a strip drawn with source row srcY at the slider's top, with rows
    // past the strip's end giving -1. For srcY 90, sliderHeight 30, a 100-row strip and frames of
    // 30, slider rows 0 to 9 give 3 and rows 10 to 29 give -1.
    std::vector<int> rows;
    for (int y = srcY; y < srcY + sliderHeight; ++y)
        rows.push_back (y < stripHeight ? y / frameSize : -1);
    return rows;
}

/** The bounds of the pure red pixels: where a red thumb landed. */
juce::Rectangle<int> redArea (const juce::Image& image)
{
    // The first red pixel found seeds the area instead of being unioned with the default empty
    // rectangle at the origin. An image without pure red yields an empty rectangle.
    juce::Rectangle<int> area;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y) == thumbRed)
                area = area.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : area.getUnion ({ x, y, 1, 1 });
    return area;
}

/** The columns of row y that hold any drawing. */
std::vector<int> drawnColumns (const juce::Image& image, int y)
{
    // Any non-zero alpha counts, so track pixels drawn at reduced opacity are included.
    std::vector<int> columns;
    for (int x = 0; x < image.getWidth(); ++x)
        if (image.getPixelAt (x, y).getAlpha() != 0)
            columns.push_back (x);
    return columns;
}

// Half-open: range (2, 5) gives 2, 3 and 4.
std::vector<int> range (int first, int pastLast)
{
    std::vector<int> values;
    for (int v = first; v < pastLast; ++v)
        values.push_back (v);
    return values;
}

// Takes a by value so it can append to the copy and return it.
std::vector<int> concat (std::vector<int> a, const std::vector<int>& b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
}

/** A slider over 0 to 1 in steps of 0.001, without a text box, of the given style and size. */
struct TestSlider : ImageSlider
{
    // The range is set before the value so the value lands on a 0.001 step inside 0 to 1. With no
    // text box the whole component is slider, and the value is set without notification so no
    // listener sees construction.
    TestSlider (Style style, int width, int height, double value) : ImageSlider ("slider")
    {
        setRange (0.0, 1.0, 0.001);
        setTextBoxStyle (NoTextBox, false, 40, 20);
        setSliderStyle (style);
        setSize (width, height);
        setValue (value, juce::dontSendNotification);
    }
};
} // namespace

using ImageSliderTest = GuiTest;

// A fresh slider must already be a usable vertical fader: the embedded 15 by 24 fader image as
// thumb, zero offsets and a default value of 0.
TEST_F (ImageSliderTest, NewSliderIsAVerticalFaderWithTheVerticalDefaultThumb)
{
    ImageSlider slider ("fader");

    EXPECT_EQ (slider.getName(), "fader");
    EXPECT_EQ (slider.getSliderStyle(), juce::Slider::LinearVertical);
    EXPECT_TRUE (slider.getThumbImage() == juce::ImageCache::getFromMemory (nxresource::fader_vertical, nxresource::fader_verticalSize));
    EXPECT_EQ (slider.getThumbImage().getBounds(), juce::Rectangle<int> (0, 0, 15, 24));
    EXPECT_EQ (slider.getThumbOffsetLeft(), 0);
    EXPECT_EQ (slider.getThumbOffsetRight(), 0);
    EXPECT_EQ (slider.getDefaultValue(), 0.0);
}

// Each case starts from another style, a red thumb and offsets 4 and 6, so the test shows that
// setOrientation replaces all three and not only the style.
TEST_F (ImageSliderTest, OrientationSetsStyleAndPutsBackItsDefaultThumbWithZeroOffsets)
{
    struct Case
    {
        ImageSlider::SliderOrientation orientation;
        Style style;
        const char* thumb;
        int thumbBytes, width, height;
    };
    const Case cases[] = {
        { ImageSlider::horizontal, juce::Slider::LinearHorizontal, nxresource::fader_horizontal, nxresource::fader_horizontalSize, 24, 15 },
        { ImageSlider::vertical, juce::Slider::LinearVertical, nxresource::fader_vertical, nxresource::fader_verticalSize, 15, 24 },
        { ImageSlider::rotary, juce::Slider::RotaryVerticalDrag, ResourceDravo::rotary_knob_sm, ResourceDravo::rotary_knob_smSize, 30, 1160 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.orientation);
        ImageSlider slider ("fader");
        slider.setSliderStyle (juce::Slider::Rotary);
        slider.setThumbImage (solidImage (3, 3, thumbRed));
        slider.setThumbOffsetInImage (4, 6);

        slider.setOrientation (c.orientation);

        EXPECT_EQ (slider.getSliderStyle(), c.style);
        // The cached image itself, shared rather than copied.
        EXPECT_TRUE (slider.getThumbImage() == juce::ImageCache::getFromMemory (c.thumb, c.thumbBytes));
        EXPECT_EQ (slider.getThumbImage().getBounds(), juce::Rectangle<int> (0, 0, c.width, c.height));
        EXPECT_EQ (slider.getThumbOffsetLeft(), 0);
        EXPECT_EQ (slider.getThumbOffsetRight(), 0);
    }
}

// Values 3 and -1 are outside the enum. On both calls the slider must keep the rotary style, the
// strip thumb and the offsets set before.
TEST_F (ImageSliderTest, UnknownOrientationChangesNothing)
{
    ImageSlider slider ("fader");
    slider.setOrientation (ImageSlider::rotary);
    const auto strip = makeStrip (4, 12, 4);
    slider.setThumbImage (strip);
    slider.setThumbOffsetInImage (4, 6);

    for (const int unknown : { 3, -1 })
    {
        slider.setOrientation (static_cast<ImageSlider::SliderOrientation> (unknown));

        EXPECT_EQ (slider.getSliderStyle(), juce::Slider::RotaryVerticalDrag);
        EXPECT_TRUE (slider.getThumbImage() == strip);
        EXPECT_EQ (slider.getThumbOffsetLeft(), 4);
        EXPECT_EQ (slider.getThumbOffsetRight(), 6);
    }
}

// The cases show where value 1.0 lands. With 81 whole frames, the last frame at row 480 fills the
// slider. A strip with ten rows left over moves to row 90 instead, showing those ten rows and then
// twenty empty ones.
TEST_F (ImageSliderTest, RotaryStyleShowsTheFrameChosenByTheValue)
{
    struct Case
    {
        int stripHeight, frameSize;
        double value;
        int srcY;
    };
    const Case cases[] = {
        // 81 whole frames, as the dial strips have.
        { 486, 6, 0.0, 0 },
        { 486, 6, 0.5, 40 * 6 },
        { 486, 6, 0.999, 80 * 6 },
        { 486, 6, 1.0, 80 * 6 }, // the last frame, not the empty area below the strip
        // 100 rows of 30-pixel frames: three whole frames and ten rows left over.
        { 100, 30, 0.5, 30 },
        { 100, 30, 0.999, 60 },
        { 100, 30, 1.0, 90 }, // the rows left over, then nothing
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.stripHeight) + " rows, frames of " + juce::String (c.frameSize) + ", value " + juce::String (c.value));
        // Slider and strip are one frame wide and the slider is one frame tall, so the rendered
        // image shows exactly the frame that starts at srcY.
        TestSlider slider (juce::Slider::RotaryVerticalDrag, c.frameSize, c.frameSize, c.value);
        slider.setThumbImage (makeStrip (c.frameSize, c.stripHeight, c.frameSize));
        slider.frameSize = c.frameSize;

        const auto image = renderComponent (slider);
        const auto expected = stripRowsFrom (c.srcY, c.frameSize, c.stripHeight, c.frameSize);

        // Both edge columns are checked, so the frame must cover the whole width and not only its
        // left side.
        EXPECT_EQ (framesShown (image, 0), expected);
        EXPECT_EQ (framesShown (image, c.frameSize - 1), expected);
        EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 255); // drawn at full opacity
    }
}

// Frame sizes of zero and below must leave the whole image transparent.
TEST_F (ImageSliderTest, RotaryStyleDrawsNothingUntilItsFrameSizeIsSet)
{
    for (const int frameSize : { 0, -30 })
    {
        TestSlider slider (juce::Slider::RotaryVerticalDrag, 30, 30, 0.5);
        slider.setThumbImage (makeStrip (30, 90, 30));
        slider.frameSize = frameSize;
        EXPECT_EQ (countDrawnPixels (renderComponent (slider)), 0) << "frame size " << frameSize;
    }
}

TEST_F (ImageSliderTest, TrackAlphaAndThumbOpacityFollowTheEnabledState)
{
    struct Case
    {
        Style style;
        int width, height, thumbWidth, thumbHeight;
        bool enabled;
        float trackAlpha, thumbAlpha;
        juce::Point<int> onTrack, onThumb;
    };
    // Value 0: the vertical thumb sits at the bottom, the horizontal one at the left.
    const Case cases[] = {
        { juce::Slider::LinearVertical, 15, 60, 15, 24, true, 0.7f, 1.0f, { 7, 10 }, { 1, 50 } },
        { juce::Slider::LinearVertical, 15, 60, 15, 24, false, 0.35f, 0.6f, { 7, 10 }, { 1, 50 } },
        { juce::Slider::LinearHorizontal, 60, 15, 24, 15, true, 0.5f, 1.0f, { 40, 7 }, { 2, 1 } },
        { juce::Slider::LinearHorizontal, 60, 15, 24, 15, false, 0.3f, 0.6f, { 40, 7 }, { 2, 1 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.style == juce::Slider::LinearVertical ? "vertical" : "horizontal") + (c.enabled ? ", enabled" : ", disabled"));
        TestSlider slider (c.style, c.width, c.height, 0.0);
        slider.setThumbImage (solidImage (c.thumbWidth, c.thumbHeight, thumbRed));
        slider.setEnabled (c.enabled);

        const auto image = renderComponent (slider);
        const auto track = image.getPixelAt (c.onTrack.x, c.onTrack.y);
        const auto thumb = image.getPixelAt (c.onThumb.x, c.onThumb.y);

        // Red 0 on the track shows that the sampled point is not covered by the red thumb.
        EXPECT_EQ (track.getRed(), 0);
        // Vertical and horizontal tracks use different alphas in each state, so both styles are
        // checked enabled and disabled. EXPECT_NEAR allows one step of rounding when alpha is
        // scaled to 0 to 255.
        EXPECT_NEAR (track.getAlpha(), c.trackAlpha * 255.0f, 1.0f);
        EXPECT_EQ (thumb.getRed(), 255);
        EXPECT_NEAR (thumb.getAlpha(), c.thumbAlpha * 255.0f, 1.0f);
    }
}

// The thumb travels over the slider's length minus its own. That is 60 - 8 = 52 rows vertically,
// with value 0 at the bottom, and 60 - 10 = 50 columns horizontally, with value 0 at the left.
TEST_F (ImageSliderTest, LinearThumbsSitWhereTheValuePutsThem)
{
    struct Case
    {
        Style style;
        int width, height, thumbWidth, thumbHeight;
        double value;
        juce::Rectangle<int> thumbArea;
    };
    const Case cases[] = {
        // Across the vertical fader the thumb is centred by integer halving: (16 - 5) / 2 = 5.
        { juce::Slider::LinearVertical, 16, 60, 5, 8, 0.0, { 5, 52, 5, 8 } }, // bottom
        { juce::Slider::LinearVertical, 16, 60, 5, 8, 1.0, { 5, 0, 5, 8 } }, // top
        { juce::Slider::LinearVertical, 16, 60, 5, 8, 0.33, { 5, 34, 5, 8 } }, // 52 * 0.67 = 34.84, truncated
        { juce::Slider::LinearHorizontal, 60, 15, 10, 4, 0.0, { 0, 5, 10, 4 } }, // (15 - 4) / 2 = 5
        { juce::Slider::LinearHorizontal, 60, 15, 10, 4, 1.0, { 50, 5, 10, 4 } },
        { juce::Slider::LinearHorizontal, 60, 15, 10, 4, 0.33, { 16, 5, 10, 4 } }, // 50 * 0.33 = 16.5, truncated
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.style == juce::Slider::LinearVertical ? "vertical" : "horizontal") + ", value " + juce::String (c.value));
        TestSlider slider (c.style, c.width, c.height, c.value);
        slider.setThumbImage (solidImage (c.thumbWidth, c.thumbHeight, thumbRed));

        EXPECT_EQ (redArea (renderComponent (slider)), c.thumbArea);
    }
}

TEST_F (ImageSliderTest, HorizontalTrackBreaksWhereTheThumbsVisibleBodyLies)
{
    // A thumb 10 wide at value 0.5 of a 60-pixel slider starts at 25. Offsets 2 and 3 put its
    // body at 27 to 32 and the track's ends at 2 and 57. An invisible thumb shows the gap.
    TestSlider slider (juce::Slider::LinearHorizontal, 60, 15, 0.5);
    slider.setThumbImage (juce::Image (juce::Image::ARGB, 10, 4, true));
    slider.setThumbOffsetInImage (2, 3);

    const auto image = renderComponent (slider);

    EXPECT_EQ (drawnColumns (image, 7), concat (range (2, 27), range (32, 57)));
    // The total of 50 drawn pixels equals row 7's drawn columns, so the track is one pixel tall
    // and nothing else is drawn.
    EXPECT_EQ (countDrawnPixels (image), 25 + 25);
}

TEST_F (ImageSliderTest, NullThumbDrawsTheTrackOnly)
{
    {
        SCOPED_TRACE ("horizontal: the two track pieces meet at the thumb's place");
        TestSlider slider (juce::Slider::LinearHorizontal, 60, 15, 0.5);
        slider.setThumbImage ({});
        const auto image = renderComponent (slider);
        // With no thumb nothing interrupts the line, so row 7 is drawn edge to edge and is the
        // only drawn row.
        EXPECT_EQ (drawnColumns (image, 7), range (0, 60));
        EXPECT_EQ (countDrawnPixels (image), 60);
    }
    {
        SCOPED_TRACE ("vertical: one line 5 pixels short of either end");
        TestSlider slider (juce::Slider::LinearVertical, 15, 60, 0.5);
        slider.setThumbImage ({});
        const auto image = renderComponent (slider);
        for (int y = 0; y < 60; ++y)
            EXPECT_EQ (drawnColumns (image, y), (y >= 5 && y < 55) ? std::vector<int> { 7 } : std::vector<int> {}) << "row " << y;
    }
    {
        SCOPED_TRACE ("rotary: nothing");
        TestSlider slider (juce::Slider::RotaryVerticalDrag, 30, 30, 0.5);
        // A frame size is set, so the missing thumb alone accounts for the empty image.
        slider.frameSize = 30;
        slider.setThumbImage ({});
        EXPECT_EQ (countDrawnPixels (renderComponent (slider)), 0);
    }
}

// Rotary is not RotaryVerticalDrag. Here the 5 by 5 thumb lands at the origin whatever the value
// of 0.7, and its 25 pixels are the only ones drawn.
TEST_F (ImageSliderTest, OtherStylesDrawTheWholeThumbAtTheOriginWithoutATrack)
{
    TestSlider slider (juce::Slider::Rotary, 20, 20, 0.7);
    slider.setThumbImage (solidImage (5, 5, thumbRed));

    const auto image = renderComponent (slider);

    EXPECT_EQ (redArea (image), juce::Rectangle<int> (0, 0, 5, 5));
    EXPECT_EQ (countDrawnPixels (image), 25);
}

TEST_F (ImageSliderTest, DoubleClickRestoresTheDefaultQuietlyThenSendsItsOwnChangeMessage)
{
    struct Case
    {
        const char* what;
        bool enabled;
        double value, defaultValue, expected;
    };
    // The cases cover a disabled slider, a value already at the default, and defaults the range
    // must correct: 5.0 clamps to 1.0, and 0.12345 snaps to the 0.001 step 0.123.
    const Case cases[] = {
        { "enabled", true, 0.3, 0.7, 0.7 },
        { "disabled", false, 0.3, 0.7, 0.7 },
        { "already at the default", true, 0.7, 0.7, 0.7 },
        { "default above the range", true, 0.3, 5.0, 1.0 },
        { "default between steps", true, 0.3, 0.12345, 0.123 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TestSlider slider (juce::Slider::RotaryVerticalDrag, 30, 30, c.value);
        slider.setDefaultValue (c.defaultValue);
        slider.setEnabled (c.enabled);
        SliderCounter sliderListener;
        ChangeCounter changeListener;
        slider.addListener (&sliderListener);
        slider.addChangeListener (&changeListener);

        // mouseDoubleClick is called directly, so the slider's own handler is tested. The position
        // equals downAt, so the event is not marked as dragged.
        slider.mouseDoubleClick (mouseEventAt (slider, 15.0f, 15.0f, { 15.0f, 15.0f }, 2));

        EXPECT_DOUBLE_EQ (slider.getValue(), c.expected);
        EXPECT_EQ (changeListener.count, 0); // delivered later, by the message loop

        deliverPendingMessages();

        EXPECT_EQ (changeListener.count, 1);
        // The value changed without any slider listener call, yet one change message arrives, even
        // when the value was already at the default.
        EXPECT_EQ (sliderListener.count, 0);
        // The listeners are removed before the counters on the stack go out of scope.
        slider.removeListener (&sliderListener);
        slider.removeChangeListener (&changeListener);
    }
}
