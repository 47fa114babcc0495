#pragma once

#include <juce_core/juce_core.h>

/** The printf "%<minWidth>.<decimals>f" text of a number, always with '.' as the decimal
    point whatever locale the host process has set: blanks pad the text on the left to
    minWidth characters, halfway cases round to even on the exact binary value, a negative
    number that rounds to zero keeps its sign ("-0.0"), and infinities read "inf" or "-inf". */
juce::String formatFixed (double value, int minWidth, int decimals);
