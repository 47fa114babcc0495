#pragma once

#include <juce_graphics/juce_graphics.h>

/** The typeface of the skin's texts: Arial where it is installed; otherwise its
    metric-compatible stand-in, which JUCE would draw in its place anyway but with the right
    ascent and descent. Looked up once. */
const juce::String& skinTypefaceName();
