#pragma once

#include <juce_events/juce_events.h>

/**
    The framework's message thread inside a plug-in on Linux. A host gives a plug-in no message
    loop of its own, so while at least one plug-in instance is open (held through a
    juce::SharedResourcePointer) this thread becomes the framework's message thread and
    delivers its asynchronous messages: change notices, timers, async updates.
*/
class PluginMessageThread final : private juce::Thread
{
public:
    PluginMessageThread();
    ~PluginMessageThread() override;

private:
    void run() override;

    juce::WaitableEvent started;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginMessageThread)
};
