#pragma once

#include "processor/ThreadToken.h"

#include <atomic>

/**
    Hands a change notice from any thread to the message thread without locking, allocating or
    calling the system, so that the host's audio thread may raise one while it plays automation.

    A thread off the message thread raises a flag; the message thread takes it on its next tick,
    and a raise that comes while a notice is still pending merges with it. Raising releases and
    taking acquires, so whatever the raiser stored before (the new parameter value) is there for
    the thread that takes the notice.

    Every take also remembers the taking thread as the delivering thread, which lets a caller
    tell whether it is on the message thread without asking the framework (which takes a lock to
    answer). The message thread may move (a host's own thread takes it over while an editor is
    open); the answer follows from the next take on the new thread. A thread that stops
    delivering gives the role up, so that no later thread given its id (POSIX systems reuse the
    ids of ended threads) passes for it. Threads are told apart by their ThreadToken, which any
    thread finds without allocating.
*/
class ChangeNoticeHandOff final
{
public:
    /** Marks a notice as pending. Any thread; never waits. */
    void raise() noexcept;

    /** Answers whether a notice was pending, and clears it; makes the calling thread the
        delivering thread. For the thread that delivers notices. */
    bool take() noexcept;

    /** Makes the calling thread the delivering thread, before its first take. */
    void claimDeliveringThread() noexcept;

    /** Leaves the hand-off without a delivering thread if the calling thread is it, until the
        next take or claim. For a thread that stops delivering notices. */
    void releaseDeliveringThread() noexcept;

    /** True on the thread that took last (or claimed), unless it has released. Any thread;
        never waits. */
    bool isOnDeliveringThread() const noexcept;

private:
    std::atomic<bool> pending { false };

    // The delivering thread's token; 0 for none.
    std::atomic<ThreadToken::Value> deliveringThread { 0 };

    // The audio thread must never fall back on a lock hidden inside std::atomic.
    static_assert (std::atomic<bool>::is_always_lock_free);
    static_assert (std::atomic<ThreadToken::Value>::is_always_lock_free);
};
