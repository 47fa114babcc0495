#pragma once

#include "editor/ImageSlider.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/**
    The editor's knob: a square film-strip ImageSlider with a small value label in front of it.

    Every change of the slider that the user makes (a drag, the mouse wheel, a double-click reset)
    rewrites the label by the dial's label mode and is passed on as a change message of the dial's
    own. The message carries no value: listeners read it from the slider.
*/
class rotaryDial : public juce::Component,
                   public juce::Slider::Listener,
                   public juce::ChangeBroadcaster,
                   public juce::ChangeListener
{
public:
    /** @param strip      film strip of frames size pixels high; its pixels are shared
        @param size       width and height of the slider, and the strip's frame height
        @param labelX     the label's left edge is at labelX + 8
        @param labelY     the label's top edge is at labelY + size - 2
        @param labelMode  how updateLabel writes the text: 0 to 10, anything else writes nothing */
    rotaryDial (juce::Image strip, int size, int labelX, int labelY, int labelMode);
    ~rotaryDial() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void sliderValueChanged (juce::Slider*) override;

    /** Writes the label text from the slider's value by the label mode. */
    void updateLabel();

    /** Moves the slider to value and rewrites the label, telling no listener of the slider or
        of the dial. Does nothing when the slider already holds value (or value is NaN). */
    void setValueQuietly (double value);

    void setLabelFont (juce::Font font);

    /** "%2.1f", or above 9999 "%4.1f" of the thousands followed by "k". */
    juce::String formatFrequency (double x);
    /** "%4.0f", or above 9999 "%3.1f" of the thousands followed by "k". */
    juce::String formatFrequency2 (double x);

    std::unique_ptr<ImageSlider> slider;
    std::unique_ptr<juce::Label> label;

private:
    int size;
    int labelX;
    int labelY;
    int labelMode;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (rotaryDial)
};
