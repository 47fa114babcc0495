/*
 * Picks the skin's typeface on the first call, by whether Arial is among installed typeface names.
 */
#include "editor/SkinTypeface.h"

const juce::String& skinTypefaceName()
{
    static const juce::String name = juce::Font::findAllTypefaceNames().contains ("Arial")
                                         ? juce::String ("Arial")
                                         : juce::String ("Liberation Sans");
    return name;
}
