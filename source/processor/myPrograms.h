#pragma once

#include <juce_core/juce_core.h>

/**
    The plug-in's program table: ten programs of ten parameter values and a name each.

    A plain data holder: it does not know which program is current, sends no notices, takes no
    lock and checks no index. Its callers pass program and parameter indices from 0 to 9 only.
*/
class myPrograms final
{
public:
    static constexpr int numPrograms = 10;
    static constexpr int numValues = 10;

    myPrograms();

    /** Writes the defaults: names user1 to user10, every value 0.5 except DryWetMix and OnOff at 1. */
    void initPrograms();

    int getNumberOfPrograms() const { return numPrograms; }
    void setProgramName (int index, const juce::String& name);
    juce::String getProgramName (int index) const;

    /** values[program][parameter], read and written directly by the processor and the saved state. */
    float values[numPrograms][numValues] {};

private:
    juce::String names[numPrograms];
};
