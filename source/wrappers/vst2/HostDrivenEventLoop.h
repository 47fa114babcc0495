#pragma once

#include <juce_events/juce_events.h>

#ifndef _WIN32
 #include "wrappers/vst2/PluginMessageThread.h"
#endif

/**
    While a plug-in window is open, the host's own thread is the framework's message thread: a
    host expects to create, draw and close plug-in windows on its own thread. Held through a
    juce::SharedResourcePointer by every open editor and by every editor call.

    On Linux the host drives the message loop through its idle calls, and when the last holder
    lets go the plug-in's own message thread takes over again. On Windows the host's message
    loop serves the framework's message window, which moves to the host's thread that opens or
    closes an editor's window: whichever thread made the first instance (a host's loader thread,
    which may have ended or may never read its messages), the thread that shows the editors then
    delivers every message, and it stays the message thread once the editors have closed.
*/
class HostDrivenEventLoop final
{
public:
    HostDrivenEventLoop();
    ~HostDrivenEventLoop();

    /** Delivers every message that is pending now (window events, repaints, timers, change
        notices) on the calling thread, which becomes the message thread, under the
        MessageLoopLock. On Windows the host's message loop delivers them on the thread whose
        windows the editors are; this only takes the message window back to the calling thread
        when it shows an editor and the message thread shows none. */
    void processPendingEvents();

    /** Makes the calling thread the framework's message thread; on Windows the framework's
        message window moves to it, with whatever is queued. On Windows every opening and
        closing of an editor's window comes here first: the framework makes and destroys
        windows on its message thread, and waits for that thread otherwise. */
    static void makeCallingThreadTheMessageThread();

private:
#ifndef _WIN32
    juce::SharedResourcePointer<PluginMessageThread> messageThread;
#endif

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HostDrivenEventLoop)
};
