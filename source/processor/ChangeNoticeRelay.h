#pragma once

#include "processor/ChangeNoticeHandOff.h"

#include <juce_events/juce_events.h>

/**
    Carries a broadcaster's change notices to its listeners from whatever thread a change comes.

    Posting only marks the notice. On the message thread it also asks for delivery at the loop's
    next turn, as the broadcaster's own asynchronous notice would come; from any other thread
    (the host's audio thread playing automation, a host worker) it does nothing more, without
    locking, allocating or calling the system, and a message-thread timer that ticks every
    16 ms, the editor's own refresh period, sends it. Notices marked before a delivery reach the
    listeners as one, and a mark stays until a delivery takes it.

    The timer and the deliveries are one for all relays of the library, and they live as long
    as the library: the host may close an instance on any thread, and a delivery already under
    way on the message thread must never meet a deleted relay. Relays register and unregister
    under a lock that every delivery holds too, and the listeners are called there, never
    through a message of the broadcaster's own: no notice of a relay runs once it has stopped.
*/
class ChangeNoticeRelay final
{
public:
    explicit ChangeNoticeRelay (juce::ChangeBroadcaster& broadcaster);
    ~ChangeNoticeRelay();

    /** Marks the notice, and on the message thread asks for it at the loop's next turn. Any thread. */
    void post();

    /** Sends the marked notice, if there is one. Message thread. */
    void deliverPending();

    /** Sends nothing more, and returns once no delivery is under way. Any thread but the
        message thread inside a delivery; the destructor does it too. */
    void stop();

    /** For the thread that leaves the message loop for good or hands it on: from now on no
        relay takes it, or a thread later given its id, for the message thread until it
        delivers again. */
    static void releaseDeliveringThread();

private:
    juce::ChangeBroadcaster& broadcaster;
    ChangeNoticeHandOff handOff;

    JUCE_DECLARE_NON_COPYABLE (ChangeNoticeRelay)
};
