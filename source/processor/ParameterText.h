#pragma once

#include <juce_core/juce_core.h>

/** A parameter value as text with exactly two decimals: 0.5 gives "0.50", 1 gives "1.00".
    Halves round away from zero (0.125 gives "0.13") and a value that rounds to zero shows no
    sign unless it is negative ("-0.0" gives "0.00"), as hosts have always shown these values. */
juce::String formatTwoDecimals (float value);
