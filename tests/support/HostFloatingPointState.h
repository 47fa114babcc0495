#pragma once

#include <cstdint>

/**
    The floating-point state a host leaves on its thread (x86): the x87 control word and
    exception flags, and the MXCSR with its flags. For tests that act as such a host: set it,
    call the plug-in, read it back. Nothing between setting it and reading it may compute with
    floats the state would trap on.
*/
struct HostFloatingPointState
{
    std::uint16_t controlWord;
    std::uint16_t x87Flags;
    std::uint32_t mxcsr;

    static HostFloatingPointState current() noexcept
    {
        HostFloatingPointState s;
        std::uint16_t status;
        asm volatile ("fnstcw %0" : "=m"(s.controlWord));
        asm volatile ("fnstsw %0" : "=m"(status));
        asm volatile ("stmxcsr %0" : "=m"(s.mxcsr));
        s.x87Flags = status & x87FlagBits;
        return s;
    }

    /** Makes this the thread's state; x87 flags can only be cleared this way, so x87Flags
        should be 0. */
    void apply() const noexcept
    {
        asm volatile ("fnclex");
        asm volatile ("fldcw %0" : : "m"(controlWord));
        asm volatile ("ldmxcsr %0" : : "m"(mxcsr));
    }

    bool operator== (const HostFloatingPointState& o) const noexcept
    {
        return controlWord == o.controlWord && x87Flags == o.x87Flags && mxcsr == o.mxcsr;
    }

    static constexpr std::uint16_t x87FlagBits = 0x3f;
};
