#pragma once

#include "wrappers/vst2/PluginMessageThread.h"

#include <juce_events/juce_events.h>

/**
    While a plug-in window is open, the host's own thread becomes the framework's message
    thread and the host drives the message loop through its idle calls: a host expects to
    create, draw and close plug-in windows on its own thread. Held through a
    juce::SharedResourcePointer by every open editor and by every editor call; when the last
    holder lets go, the plug-in's own message thread takes over again.
*/
class HostDrivenEventLoop final
{
public:
    HostDrivenEventLoop();
    ~HostDrivenEventLoop();

    /** Delivers every message that is pending now (window events, repaints, timers, change
        notices) on the calling thread, which becomes the message thread, under the
        MessageLoopLock. */
    void processPendingEvents();

private:
    juce::SharedResourcePointer<PluginMessageThread> messageThread;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HostDrivenEventLoop)
};
