#pragma once

#include "wrappers/vst2/JuceInternals.h"

#include <juce_events/juce_events.h>

/** Runs the message loop on this thread for the given time, delivering whatever arrives meanwhile.
    MessageManager::runDispatchLoopUntil does the same but exists only where JUCE permits modal
    loops, which the plug-in does not. */
inline void deliverMessagesFor (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
    while (juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
}
