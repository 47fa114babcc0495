#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class QuenbrookAudioProcessor;

/**
    Plays a vertical film strip as an endless loop: one frame at a time, moving on by a fixed
    step of its phase on a 16 ms timer. It does not follow the audio.

    The animator keeps a private copy of the strip whose opacity is scaled once, at construction,
    so that the image cache's shared copy keeps its stored opacity.
*/
class imageAnimator final : public juce::Component,
                            public juce::Timer
{
public:
    /** Phase step per tick and the phase above which the loop starts again. */
    static constexpr float phaseStep = 0.008f;
    static constexpr float phaseLimit = 0.98f;
    static constexpr int tickIntervalMs = 16;

    imageAnimator (juce::Image image, QuenbrookAudioProcessor* processor, int frameHeight, float alpha);
    ~imageAnimator() override;

    void paint (juce::Graphics& g) override;
    void timerCallback() override;

    /** The position in the loop, 0 up to at most phaseLimit. */
    float getPhase() const noexcept { return phase; }

    /** The frame that the next paint draws. */
    int getCurrentFrame() const noexcept;

    /** The animator's own, opacity-scaled copy of the strip. */
    const juce::Image& getStrip() const noexcept { return strip; }

private:
    QuenbrookAudioProcessor* processor; // kept for the owner's sake; the animation reads nothing from it
    int frameHeight;
    juce::Image strip;
    int stripWidth;
    int stripHeight;
    float phase;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (imageAnimator)
};
