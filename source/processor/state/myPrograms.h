#pragma once

#include "processor/state/ParameterLayout.h"

#include <juce_core/juce_core.h>

#include <atomic>

/**
    The plug-in's program table: ten programs of ten parameter values and a name each.

    A plain data holder: it does not know which program is current, sends no notices, takes no
    lock and checks no index. Its callers pass program and parameter indices from 0 to 9 only.

    Hosts reach the values from several threads at once (automation on the audio thread, program
    switches and saved states elsewhere), so each is an atomic 32-bit float, stored and loaded
    whole without a lock. The names are not: whoever shares a table between threads keeps its
    name calls apart.
*/
class myPrograms final
{
public:
    static constexpr int numPrograms = ParameterLayout::numPrograms;
    static constexpr int numValues = ParameterLayout::numParams;

    myPrograms();

    /** Writes the defaults: names user1 to user10, every value 0.5 except DryWetMix and OnOff at 1. */
    void initPrograms();

    int getNumberOfPrograms() const { return numPrograms; }
    void setProgramName (int index, const juce::String& name);
    juce::String getProgramName (int index) const;

    /** values[program][parameter], read and written directly by the processor and the saved state. */
    std::atomic<float> values[numPrograms][numValues] {};

    static_assert (std::atomic<float>::is_always_lock_free && sizeof (std::atomic<float>) == sizeof (float),
                   "each value must be a plain 32-bit float that the audio thread stores without a lock");

private:
    juce::String names[numPrograms];
};
