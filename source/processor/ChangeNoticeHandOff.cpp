/*
 * Two atomics carry the hand-off: a pending flag, raised with release and exchanged with acquire,
 * and the delivering thread's token, reclaimed on every take.
 */
#include "processor/ChangeNoticeHandOff.h"

void ChangeNoticeHandOff::raise() noexcept
{
    pending.store (true, std::memory_order_release);
}

bool ChangeNoticeHandOff::take() noexcept
{
    claimDeliveringThread();
    return pending.exchange (false, std::memory_order_acquire);
}

void ChangeNoticeHandOff::claimDeliveringThread() noexcept
{
    deliveringThread.store (ThreadToken::take(), std::memory_order_relaxed);
}

void ChangeNoticeHandOff::releaseDeliveringThread() noexcept
{
    // Clears the role only if this thread still holds it, so a later claim by another thread
    // survives.
    if (auto self = ThreadToken::current(); self != 0)
        deliveringThread.compare_exchange_strong (self, 0, std::memory_order_relaxed);
}

bool ChangeNoticeHandOff::isOnDeliveringThread() const noexcept
{
    const auto self = ThreadToken::current();
    return self != 0 && deliveringThread.load (std::memory_order_relaxed) == self;
}
