#pragma once

#include <juce_core/juce_core.h>

/**
    Keeps the framework's GUI work inside the plug-in to one thread at a time, for the whole
    library: making and deleting editors and their windows, moving the framework's message
    thread, and delivering messages (timers, change notices, window events) wherever they are
    delivered: on Linux by the plug-in's own message thread or the host's idle calls, on Windows
    by the host's message loop through the framework's window procedures (GuardedWindowProcedure).
    Held while it lives; a thread that holds it may take it again.

    The framework has one message thread, but a host may idle one instance's editor on its GUI
    thread while another of its threads makes an instance, asks for its editor's size and closes
    it (a plug-in scanner, a preset preview). Without this, a timer or notice delivered on the
    first thread would meet the other thread's editor half-built or half-deleted: its widgets'
    timers, the processor's change notices, and the timer that every framework editor starts to
    delete its hidden splash screen, whichever thread comes first.

    Never taken on the audio thread. Whoever holds it must not wait for another thread that
    delivers messages: that thread takes it to deliver. So whoever stops or starts the plug-in's
    own message thread must not hold it, and on Windows a thread that makes or deletes an
    editor's window holding it must be the message thread itself (the framework would otherwise
    have the message thread do it, and wait).
*/
class MessageLoopLock final
{
public:
    MessageLoopLock();
    ~MessageLoopLock();

private:
    JUCE_DECLARE_NON_COPYABLE (MessageLoopLock)
};
