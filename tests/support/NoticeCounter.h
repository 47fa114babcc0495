#pragma once

#include "MessageDelivery.h"

#include <juce_events/juce_events.h>

/** Counts the change messages that reach the message thread from the broadcasters it listens to. */
struct NoticeCounter final : juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }

    /** Runs the message loop briefly and answers how many notices arrived since the last call. */
    int delivered()
    {
        deliverMessagesFor (20);
        const int n = count;
        count = 0;
        return n;
    }

    int count = 0;
};
