// The change-notice hand-off between a raising thread (the host's audio thread) and the taking
// thread (the message thread). Run under ThreadSanitizer, which reports any value that crosses
// without the order the hand-off promises.
#include "processor/ChangeNoticeHandOff.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace
{
using Clock = std::chrono::steady_clock;

/** Bounds each wait, so that a lost notice fails the test instead of hanging it. */
constexpr auto patience = std::chrono::seconds (10);
} // namespace

TEST (ChangeNoticeHandOff, WhatTheRaiserStoredIsThereForTheTaker)
{
    // A plain value, written before each raise and read after each take: only the hand-off's
    // own ordering keeps the two threads from racing on it.
    ChangeNoticeHandOff handOff;
    int value = 0;
    std::atomic<int> acknowledged { 0 };
    constexpr int rounds = 2000;

    std::thread taker ([&] {
        const auto deadline = Clock::now() + patience;

        for (int round = 1; round <= rounds && Clock::now() < deadline; )
        {
            if (! handOff.take())
                continue;

            EXPECT_EQ (value, round);
            acknowledged.store (round, std::memory_order_release);
            ++round;
        }
    });

    const auto deadline = Clock::now() + patience;
    for (int round = 1; round <= rounds && Clock::now() < deadline; ++round)
    {
        value = round;
        handOff.raise();

        while (acknowledged.load (std::memory_order_acquire) != round && Clock::now() < deadline)
            std::this_thread::yield();
    }

    taker.join();
    EXPECT_EQ (acknowledged.load(), rounds);
}

TEST (ChangeNoticeHandOff, NoRaiseIsLostWhileTheTakerIsBusy)
{
    // Raises and takes overlap freely; after the last raise, a take still finds a notice.
    ChangeNoticeHandOff handOff;
    std::atomic<int> lastRaised { 0 };
    std::atomic<bool> raiserDone { false };
    constexpr int raises = 100000;

    std::thread raiser ([&] {
        for (int i = 1; i <= raises; ++i)
        {
            lastRaised.store (i, std::memory_order_relaxed);
            handOff.raise();
        }
        raiserDone.store (true, std::memory_order_release);
    });

    // Whatever a take finds, the raise behind it had stored its number first.
    int seen = 0;
    while (! raiserDone.load (std::memory_order_acquire))
        if (handOff.take())
            seen = lastRaised.load (std::memory_order_relaxed);

    raiser.join();

    // The last raise was either taken above, after it happened, or is still waiting now.
    if (handOff.take())
        seen = lastRaised.load (std::memory_order_relaxed);

    EXPECT_EQ (seen, raises) << "the last notice went missing";
    EXPECT_FALSE (handOff.take()) << "a notice is taken once";
}

TEST (ChangeNoticeHandOff, TheDeliveringThreadIsTheOneThatTookLast)
{
    ChangeNoticeHandOff handOff;
    EXPECT_FALSE (handOff.isOnDeliveringThread()) << "no thread delivers before the first take";

    handOff.claimDeliveringThread();
    EXPECT_TRUE (handOff.isOnDeliveringThread());

    bool onOtherThreadBefore = true, onOtherThreadAfter = false;
    std::thread other ([&] {
        onOtherThreadBefore = handOff.isOnDeliveringThread();
        handOff.take();
        onOtherThreadAfter = handOff.isOnDeliveringThread();
    });
    other.join();

    EXPECT_FALSE (onOtherThreadBefore);
    EXPECT_TRUE (onOtherThreadAfter);
    EXPECT_FALSE (handOff.isOnDeliveringThread()) << "the message thread moved to the other thread";
}

TEST (ChangeNoticeHandOff, AThreadThatReleasesIsNoLongerTheDeliveringThread)
{
    ChangeNoticeHandOff handOff;
    handOff.claimDeliveringThread();

    // Another thread's release leaves the role where it is.
    std::thread ([&] { handOff.releaseDeliveringThread(); }).join();
    EXPECT_TRUE (handOff.isOnDeliveringThread());

    // Once released, no thread is it: not even one with the same id, as a thread that the
    // system gives the ended thread's id would have.
    handOff.releaseDeliveringThread();
    EXPECT_FALSE (handOff.isOnDeliveringThread());

    bool onOtherThread = true;
    std::thread ([&] { onOtherThread = handOff.isOnDeliveringThread(); }).join();
    EXPECT_FALSE (onOtherThread);

    handOff.take();
    EXPECT_TRUE (handOff.isOnDeliveringThread()) << "the next take makes its thread the delivering one";
}
