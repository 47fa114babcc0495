#pragma once

#include <array>
#include <atomic>
#include <cstdint>

/**
    The transient history: the last historyLength pushed means, oldest first, handed from the
    audio thread (the only writer) to readers on other threads.

    The entries live in a ring. A push writes one slot between two steps of a sequence counter
    (odd while a push is under way); a reader copies the ring and keeps the copy only if the
    counter was even and unchanged around it, else it copies again. So the writer never waits
    and never allocates, and a reader always gets the entries as they stood after a whole
    number of pushes. Every slot is an atomic float, so no value can be torn.
*/
class TransientHistoryExchange final
{
public:
    static constexpr int historyLength = 188;

    TransientHistoryExchange() noexcept;

    /** Drops the oldest entry and appends value as the newest. Audio thread only. */
    void push (float value) noexcept;

    /** Writes the historyLength entries to destination, element 0 the oldest. Any thread but
        the writer's; it retries while a push overlaps the copy. */
    void copyTo (float* destination) const noexcept;

private:
    std::array<std::atomic<float>, historyLength> ring;

    /** Twice the number of pushes so far, plus one while a push is being written. */
    std::atomic<std::uint64_t> sequence { 0 };

    // The audio thread must never fall back on a lock hidden inside std::atomic.
    static_assert (std::atomic<float>::is_always_lock_free);
    static_assert (std::atomic<std::uint64_t>::is_always_lock_free);
};
