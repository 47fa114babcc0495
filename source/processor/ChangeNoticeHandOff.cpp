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
    deliveringThread.store (std::this_thread::get_id(), std::memory_order_relaxed);
}

void ChangeNoticeHandOff::releaseDeliveringThread() noexcept
{
    auto self = std::this_thread::get_id();
    deliveringThread.compare_exchange_strong (self, std::thread::id(), std::memory_order_relaxed);
}

bool ChangeNoticeHandOff::isOnDeliveringThread() const noexcept
{
    return deliveringThread.load (std::memory_order_relaxed) == std::this_thread::get_id();
}
