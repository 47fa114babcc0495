#include "processor/TransientHistoryExchange.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
constexpr int length = TransientHistoryExchange::historyLength;

/** The entries after pushes of 1, 2, ..., pushes: the newest last, zeros before the first. */
std::vector<float> historyAfterCountingPushes (int pushes)
{
    std::vector<float> expected ((size_t) length);

    for (int i = 0; i < length; ++i)
        expected[(size_t) i] = (float) std::max (0, pushes - (length - 1) + i);

    return expected;
}

std::vector<float> copyOf (const TransientHistoryExchange& history)
{
    std::vector<float> copy ((size_t) length, -1.0f);
    history.copyTo (copy.data());
    return copy;
}
} // namespace

TEST (TransientHistoryExchange, keepsTheNewestEntriesOldestFirst)
{
    // Counts below, at and past one turn of the ring, and past two.
    for (int pushes : { 0, 1, 187, 188, 189, 400 })
    {
        TransientHistoryExchange history;

        for (int k = 1; k <= pushes; ++k)
            history.push ((float) k);

        EXPECT_EQ (copyOf (history), historyAfterCountingPushes (pushes)) << pushes << " pushes";
    }
}

// A reader copying while the writer pushes must always see the history after a whole number of
// pushes, and never an older one than it saw before. Run under ThreadSanitizer in CI.
TEST (TransientHistoryExchange, readerGetsWholePushesWhileTheWriterRuns)
{
    constexpr int totalPushes = 20000;
    TransientHistoryExchange history;
    std::atomic<bool> writerDone { false };

    std::thread writer ([&] {
        for (int k = 1; k <= totalPushes; ++k)
        {
            history.push ((float) k);

            if (k % 64 == 0)
                std::this_thread::yield();
        }

        writerDone.store (true, std::memory_order_release);
    });

    int lastSeen = 0, copies = 0, failures = 0;
    std::vector<float> copy ((size_t) length);

    for (bool done = false; ! done;)
    {
        done = writerDone.load (std::memory_order_acquire);
        history.copyTo (copy.data());
        ++copies;

        const int newest = (int) copy.back();

        if (newest < lastSeen || copy != historyAfterCountingPushes (newest))
            ++failures;

        lastSeen = newest;
    }

    writer.join();

    EXPECT_EQ (failures, 0) << "of " << copies << " copies";
    EXPECT_EQ (lastSeen, totalPushes);
}
