/*
 * Sets up the program table's default names and values when it is built, and reads and writes
 * program names by index without checking the index.
 */
#include "processor/state/myPrograms.h"

namespace
{
constexpr float defaultValue = 0.5f;
constexpr float defaultDryWetMix = 1.0f;
constexpr float defaultOnOff = 1.0f;
} // namespace

myPrograms::myPrograms()
{
    initPrograms();
}

void myPrograms::initPrograms()
{
    for (int i = 1; i <= numPrograms; ++i)
    {
        // Names count from 1 while slots count from 0, so slot 0 is "user1" and slot 9 is
        // "user10".
        names[i - 1] = "user" + juce::String (i);

        for (auto& v : values[i - 1])
            v.store (defaultValue, std::memory_order_relaxed);
    }

    // This second pass overrides two parameters in every program after the first loop has set all
    // values to 0.5.
    for (auto& program : values)
    {
        program[ParameterLayout::dryWetMixParam].store (defaultDryWetMix, std::memory_order_relaxed);
        program[ParameterLayout::onOffParam].store (defaultOnOff, std::memory_order_relaxed);
    }
}

void myPrograms::setProgramName (int index, const juce::String& name)
{
    names[index] = name;
}

juce::String myPrograms::getProgramName (int index) const
{
    return names[index];
}
