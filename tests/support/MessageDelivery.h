#pragma once

#include "wrappers/vst2/JuceInternals.h"

#include <juce_events/juce_events.h>

/** Delivers every message already pending on this thread's queue, then runs the message loop for
    the given time, delivering whatever arrives meanwhile. MessageManager::runDispatchLoopUntil
    does the same but exists only where JUCE permits modal loops, which the plug-in does not. */
inline void deliverMessagesFor (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;

    // However late this thread gets to look at the clock on a loaded machine, what was posted
    // before the call is delivered.
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }

    while (juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
}
