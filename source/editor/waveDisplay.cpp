#include "editor/waveDisplay.h"

#include "processor/QuenbrookAudioProcessor.h"

static_assert (waveDisplay::historyLength == QuenbrookAudioProcessor::historyLength,
               "the display draws the processor's whole history");

namespace
{
/** Entries at or below this value draw no stripe. */
constexpr float stripeThreshold = 0.14f;

/** Opacity = value × slope + offset, capped at full. */
constexpr float opacitySlope = 0.8f;
constexpr float opacityOffset = 0.1f;

/** From the index after fadeStartIndex on, each step to the right takes fadePerIndex off. */
constexpr int fadeStartIndex = 125;
constexpr float fadePerIndex = 0.006f;

const juce::Colour stripeColour (0xff205d85);
constexpr float stripeTop = 0.0f;
constexpr float stripeBottom = 60.0f;
constexpr float stripeThickness = 6.0f;
} // namespace

waveDisplay::waveDisplay (QuenbrookAudioProcessor* processorToUse)
    : processor (processorToUse),
      numBars (historyLength)
{
    startTimer (tickIntervalMs);
}

waveDisplay::~waveDisplay()
{
    stopTimer();
}

void waveDisplay::timerCallback()
{
    repaint();
}

float waveDisplay::stripeOpacity (int index, float value) noexcept
{
    // A strict comparison: NaN and the threshold itself draw nothing.
    if (! (value > stripeThreshold))
        return -1.0f;

    float a = value * opacitySlope + opacityOffset;
    a = juce::jmin (1.0f, a);

    if (index > fadeStartIndex)
        a = a - (float) (index - fadeStartIndex) * fadePerIndex;

    return juce::jmax (0.0f, a);
}

void waveDisplay::drawHistory (juce::Graphics& g, const float* history, int bars)
{
    // The newest entry (index bars - 1) is not drawn.
    for (int i = 0; i < bars - 1; ++i)
    {
        const float a = stripeOpacity (i, history[i]);

        if (a < 0.0f)
            continue;

        g.setColour (stripeColour.withAlpha (a));
        g.drawLine ((float) i, stripeBottom, (float) i, stripeTop, stripeThickness);
    }
}

void waveDisplay::paint (juce::Graphics& g)
{
    // The paint's own copy: no allocation, no lock, no direct read of the processor's storage.
    float history[historyLength];
    processor->copyTransientHistory (history);
    drawHistory (g, history, juce::jmin (numBars, historyLength));
}
