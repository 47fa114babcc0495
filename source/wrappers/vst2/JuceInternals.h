#pragma once

/*
    Functions of the framework that its headers do not declare, declared here as JUCE 7.0.5
    defines them, in one place: another JUCE may rename or move them (later versions have
    dispatchNextMessageOnSystemQueue in juce::detail), and the check below stops the build until
    each declaration has been compared with that JUCE's sources.
*/

#include <juce_core/juce_core.h>

static_assert (JUCE_MAJOR_VERSION == 7 && JUCE_MINOR_VERSION == 0 && JUCE_BUILDNUMBER == 5,
               "declared as JUCE 7.0.5 defines them: compare each declaration with this JUCE's sources");

namespace juce
{
/** Delivers one pending message of this thread's message queue, if any; with
    returnIfNoPendingMessages false, waits for one first. Gives false when nothing was delivered.
    Defined by the framework's platform messaging (juce_events/native/juce_linux_Messaging.cpp,
    juce_win32_Messaging.cpp). */
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce
