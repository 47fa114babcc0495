#pragma once

#include <cstdint>

/**
    Tells threads apart for the hand-offs, on any thread without allocating, locking or calling
    the system: what the audio thread may do. The C++ runtime's thread ids are no such thing
    everywhere: MinGW's registers a thread that it did not start itself (to a DLL, every thread
    of the host's) the first time the thread asks for its id, and allocates to do so.

    A thread's token is the same for as long as the thread lives, and no other living thread
    has it. On Windows a thread has none (0) until it takes one, and no token is ever given
    again; elsewhere every thread has one from its start, its POSIX thread id, which the system
    may give again to a thread started after it has ended.
*/
class ThreadToken final
{
public:
    using Value = std::uintptr_t;

    /** The calling thread's token; 0 on Windows if it has taken none. Any thread; never waits. */
    static Value current() noexcept;

    /** The calling thread's token, taken now if it has none. Not for the audio thread: the first
        time on a thread it may allocate. */
    static Value take() noexcept;

    ThreadToken() = delete;
};
