#pragma once

#include <juce_events/juce_events.h>

/**
    The framework's message thread inside a plug-in on Linux. A host gives a plug-in no message
    loop of its own, so while at least one plug-in instance is open (held through a
    juce::SharedResourcePointer) this thread becomes the framework's message thread and
    delivers its asynchronous messages: change notices, timers, async updates, each under the
    MessageLoopLock.

    While an editor is open the host's thread takes over the message loop instead (see
    HostDrivenEventLoop), which stops this thread and starts it again afterwards.
*/
class PluginMessageThread final : private juce::Thread
{
public:
    PluginMessageThread();
    ~PluginMessageThread() override;

    /** Starts the thread, which makes itself the message thread; returns once it has. */
    void start();

    /** Stops the thread and waits until it has left the message loop. */
    void stop();

private:
    void run() override;

    juce::WaitableEvent started;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginMessageThread)
};
