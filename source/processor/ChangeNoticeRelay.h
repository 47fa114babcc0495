#pragma once

#include "processor/ChangeNoticeHandOff.h"

#include <juce_events/juce_events.h>

/**
    Carries a broadcaster's change notices to its listeners from whatever thread a change comes.

    On the message thread a notice is sent at once, one per call as the broadcaster always did.
    From any other thread (the host's audio thread playing automation, a host worker) posting
    only marks the notice, without locking, allocating or calling the system; a message-thread
    timer that ticks every 16 ms, the editor's own refresh period, then sends it. Notices marked
    between two ticks reach the listeners as one, and a mark stays until a tick takes it.

    The timer is one for all relays of the library, and it lives as long as the library: the
    host may close an instance on any thread, and a tick already under way on the message thread
    must never meet a deleted timer. Relays register and unregister under a lock that the tick
    holds too, so no tick touches a relay once its destructor has returned.
*/
class ChangeNoticeRelay final
{
public:
    explicit ChangeNoticeRelay (juce::ChangeBroadcaster& broadcaster);
    ~ChangeNoticeRelay();

    /** Sends the notice now on the message thread, else marks it for the next tick. Any thread. */
    void post();

    /** Sends the notice marked from another thread, if there is one. Message thread. */
    void deliverPending();

private:
    juce::ChangeBroadcaster& broadcaster;
    ChangeNoticeHandOff handOff;

    JUCE_DECLARE_NON_COPYABLE (ChangeNoticeRelay)
};
