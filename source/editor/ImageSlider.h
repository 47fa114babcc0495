#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/**
    A slider drawn from bitmaps instead of through the look-and-feel.

    In its linear orientations it draws a thin track and a thumb picture that slides along it;
    in its rotary orientation it shows one frame of a vertical film strip, chosen by the value.
    A double-click restores the default value without calling the slider's listeners and then
    sends a change message through the slider's own broadcaster.

    Range, interval, dragging, the text box and the slider listeners stay the base class's.
*/
class ImageSlider : public juce::Slider,
                    public juce::ChangeBroadcaster
{
public:
    /** Values outside the three are ignored by setOrientation (a fixed underlying type makes
        every int a valid value of the enum). */
    enum SliderOrientation : int
    {
        horizontal = 0,
        vertical = 1,
        rotary = 2
    };

    /** A vertical fader with the default vertical thumb, offsets 0 and default value 0. */
    explicit ImageSlider (const juce::String& name);
    ~ImageSlider() override;

    /** Sets the style and puts back that orientation's default thumb with both offsets 0.
        Values other than the three orientations are ignored. */
    void setOrientation (SliderOrientation orientation);

    /** Shares the given image as the thumb (linear styles) or the film strip (rotary style). */
    void setThumbImage (juce::Image image);

    /** Horizontal style only: where the thumb's visible body starts inside the thumb picture
        from its left and right edges; the track ends the same distances from the slider's edges. */
    void setThumbOffsetInImage (int left, int right);

    /** The value a double-click restores; the current value stays. */
    void setDefaultValue (double value);

    const juce::Image& getThumbImage() const noexcept { return thumbImage; }
    int getThumbOffsetLeft() const noexcept { return thumbOffsetLeft; }
    int getThumbOffsetRight() const noexcept { return thumbOffsetRight; }
    double getDefaultValue() const noexcept { return defaultValue; }

    void mouseDoubleClick (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    /** Height in pixels of one film-strip frame (rotary style); the owner writes it before the
        first paint. While it is not positive the rotary style draws nothing. */
    int frameSize = 0;

private:
    int thumbOffsetLeft = 0;
    int thumbOffsetRight = 0;
    juce::Image thumbImage;
    double defaultValue = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ImageSlider)
};
