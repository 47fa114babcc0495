#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** The settings the plug-in runs its ambience reverb with, typed here on purpose rather than
    taken from the processor: the references are written from the formulas, and the DSP tests
    build without the plug-in. */
inline juce::Reverb::Parameters referenceAmbience()
{
    juce::Reverb::Parameters p;
    p.roomSize = 0.5f;
    p.damping = 0.5f;
    p.wetLevel = 1.0f;
    p.dryLevel = 0.0f;
    p.width = 0.5f;
    p.freezeMode = 0.0f;
    return p;
}
