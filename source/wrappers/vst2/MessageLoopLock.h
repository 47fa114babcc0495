#pragma once

#include <juce_core/juce_core.h>

/**
    Keeps the framework's GUI work inside the plug-in to one thread at a time, for the whole
    library: making and deleting editors, and delivering messages (timers, change notices, window
    events) wherever the plug-in runs the message loop itself (on Linux, its own message thread
    or the host's idle calls). Held while it lives; a thread that holds it may take it again.

    The framework has one message thread, but a host may idle one instance's editor on its GUI
    thread while another of its threads makes an instance, asks for its editor's size and closes
    it (a plug-in scanner, a preset preview). Without this, a timer or notice delivered on the
    first thread would meet the other thread's editor half-built or half-deleted: its widgets'
    timers, the processor's change notices, and the timer that every framework editor starts to
    delete its hidden splash screen, whichever thread comes first.

    Never taken on the audio thread. Whoever stops or starts the plug-in's own message thread
    must not hold it: that thread takes it to become the message thread and to deliver.
*/
class MessageLoopLock final
{
public:
    MessageLoopLock();
    ~MessageLoopLock();

private:
    JUCE_DECLARE_NON_COPYABLE (MessageLoopLock)
};
