#include "processor/TransientHistoryExchange.h"

#include <thread>

TransientHistoryExchange::TransientHistoryExchange() noexcept
{
    for (auto& slot : ring)
        slot.store (0.0f, std::memory_order_relaxed);
}

void TransientHistoryExchange::push (float value) noexcept
{
    // Only this thread writes the counter, so a relaxed load of it is exact.
    const std::uint64_t s = sequence.load (std::memory_order_relaxed);
    const std::uint64_t pushes = s / 2;

    sequence.store (s + 1, std::memory_order_relaxed);
    // The odd count must become visible no later than the slot it guards.
    std::atomic_thread_fence (std::memory_order_release);

    // The slot after the newest holds the oldest entry: overwrite it.
    ring[(size_t) (pushes % historyLength)].store (value, std::memory_order_relaxed);

    sequence.store (s + 2, std::memory_order_release);
}

void TransientHistoryExchange::copyTo (float* destination) const noexcept
{
    for (;;)
    {
        const std::uint64_t before = sequence.load (std::memory_order_acquire);

        if ((before & 1) == 0)
        {
            const auto oldest = (size_t) ((before / 2) % historyLength);

            for (size_t i = 0; i < (size_t) historyLength; ++i)
                destination[i] = ring[(oldest + i) % historyLength].load (std::memory_order_relaxed);

            // The slot loads above must complete before the counter is checked again.
            std::atomic_thread_fence (std::memory_order_acquire);

            if (sequence.load (std::memory_order_relaxed) == before)
                return;
        }

        // A push is under way or overlapped the copy: let the writer finish, then copy again.
        std::this_thread::yield();
    }
}
