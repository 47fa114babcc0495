#pragma once

#include <juce_events/juce_events.h>

#include <optional>

/**
    Keeps the framework's GUI support initialised while it lives, as juce::ScopedJuceInitialiser_GUI
    does, for hosts that open and close instances on several threads at once. Both wrappers hold
    one per instance (the VST 2.4 one also while it creates an instance), so the Audio Unit and
    the VST 2.4 instances of one binary count together.

    The framework counts its initialisers in a plain int and starts or stops when the count
    leaves or reaches 0, so two threads at once can lose a count and stop it under an instance
    that is still open. Every one of these is made and destroyed under one lock for the whole
    library: the framework starts with the first and stops only when the last has gone.
*/
class SerialisedJuceInitialiser final
{
public:
    SerialisedJuceInitialiser();
    ~SerialisedJuceInitialiser();

private:
    std::optional<juce::ScopedJuceInitialiser_GUI> initialiser;

    JUCE_DECLARE_NON_COPYABLE (SerialisedJuceInitialiser)
};
