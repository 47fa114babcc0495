#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class QuenbrookAudioProcessor;

/**
    Shows the processor's recent transients: one vertical stripe per history entry above a
    threshold, its opacity growing with the value, the right-hand end fading out. The oldest
    entry is at the left edge. A 16 ms timer repaints it; each paint draws a fresh copy of the
    history, taken without any lock.
*/
class waveDisplay final : public juce::Component,
                          public juce::Timer
{
public:
    /** Entries in the processor's history, oldest first. */
    static constexpr int historyLength = 188;
    static constexpr int tickIntervalMs = 16;

    explicit waveDisplay (QuenbrookAudioProcessor* processor);
    ~waveDisplay() override;

    void paint (juce::Graphics& g) override;
    void timerCallback() override;

    /** The opacity of the stripe of entry index with the given value; below zero means no stripe. */
    static float stripeOpacity (int index, float value) noexcept;

    /** Draws the stripes of indices 0 to numBars - 2 of a history copy. */
    static void drawHistory (juce::Graphics& g, const float* history, int numBars);

private:
    QuenbrookAudioProcessor* processor;
    int numBars;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (waveDisplay)
};
