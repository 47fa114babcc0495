#include "editor/imageAnimator.h"

imageAnimator::imageAnimator (juce::Image image, QuenbrookAudioProcessor* processorToUse,
                              int frameHeightToUse, float alpha)
    : processor (processorToUse),
      frameHeight (frameHeightToUse),
      // A copy of the pixels, not a second handle: the scaling below must reach neither the
      // caller's image nor the image cache that shares it.
      strip (image.createCopy()),
      stripWidth (image.getWidth()),
      stripHeight (image.getHeight()),
      phase (0.0f)
{
    juce::ignoreUnused (processor);

    // Scaled once here, never per paint. An opaque image has nothing to scale, and the null
    // image (a strip that did not decode) has no pixels at all.
    if (strip.isValid() && strip.hasAlphaChannel())
        strip.multiplyAllAlphas (alpha);

    startTimer (tickIntervalMs);
}

imageAnimator::~imageAnimator()
{
    stopTimer();
    strip = juce::Image();
}

void imageAnimator::timerCallback()
{
    // Single precision throughout: the loop's length (123 ticks) follows from float rounding.
    const float x = phase + phaseStep;
    phase = x > phaseLimit ? 0.0f : x;
    repaint();
}

int imageAnimator::getCurrentFrame() const noexcept
{
    if (frameHeight <= 0)
        return 0;

    const float frames = (float) stripHeight / (float) frameHeight;
    return (int) (frames * phase);
}

void imageAnimator::paint (juce::Graphics& g)
{
    if (frameHeight <= 0 || ! strip.isValid())
        return;

    // The frame is chosen by a source offset; the strip is never cut or scaled.
    g.drawImage (strip,
                 0, 0, stripWidth, frameHeight,
                 0, getCurrentFrame() * frameHeight, stripWidth, frameHeight,
                 false);
}
