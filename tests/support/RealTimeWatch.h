#pragma once

/**
    Counts what the current thread allocates, locks and waits for while a RealTimeWatch is alive.

    A binary that links the watch replaces the global allocation functions and interposes the
    pthread mutex and condition calls, so it must not run under AddressSanitizer, which owns the
    allocator there (label such tests release-only).
*/
class RealTimeWatch final
{
public:
    RealTimeWatch();
    ~RealTimeWatch();

    RealTimeWatch (const RealTimeWatch&) = delete;
    RealTimeWatch& operator= (const RealTimeWatch&) = delete;

    int allocations() const noexcept;
    int locks() const noexcept;
    int waits() const noexcept;

    /** Calls of write(2): the system call that wakes the framework's message loop on Linux. */
    int writes() const noexcept;
};
