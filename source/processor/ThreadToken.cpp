// The POSIX form of ThreadToken (CMake picks it for every build but Windows): the thread's
// pthread_t, which the C library keeps for every thread from its start and hands out without
// allocating.

#include "processor/ThreadToken.h"

#include <pthread.h>

#include <cstring>

namespace
{
ThreadToken::Value ownThreadId() noexcept
{
    // pthread_t is an integer or a pointer, as the system has it.
    static_assert (sizeof (pthread_t) <= sizeof (ThreadToken::Value), "a thread id fits a token");
    const pthread_t self = pthread_self();
    ThreadToken::Value token = 0;
    std::memcpy (&token, &self, sizeof (self));
    return token;
}
} // namespace

ThreadToken::Value ThreadToken::current() noexcept
{
    return ownThreadId();
}

ThreadToken::Value ThreadToken::take() noexcept
{
    return ownThreadId();
}
