#pragma once

#include <cstdint>

/**
    Runs the plug-in's code under the floating-point state it was written for, whatever a host
    left set on the calling thread, and gives the host its own state back. Made first thing in
    every call a host makes into the plug-in (the VST 2.4 and Audio Unit entries and callbacks,
    the plug-in's own message thread, and on Windows the framework's window procedures).

    While it lives: every exception masked (a NaN, an infinity or an overflow gives its IEEE
    result instead of trapping), rounding to nearest, and the x87 unit at 64-bit precision,
    which MinGW's runtime expects of it. The host's flush-to-zero and denormals-are-zero modes
    stay as they were. When it goes, the x87 control word and status flags and the MXCSR are
    exactly what they were when it was made: a flag the plug-in raised and the host had not
    must not trap later in the host's own code.

    No allocation, no lock, a few instructions when the host's state is already the plug-in's:
    for the audio thread too.
*/
class FloatingPointGuard final
{
public:
    FloatingPointGuard() noexcept;
    ~FloatingPointGuard() noexcept;

    FloatingPointGuard (const FloatingPointGuard&) = delete;
    FloatingPointGuard& operator= (const FloatingPointGuard&) = delete;

    /** The x87 control word the plug-in runs with: all exceptions masked, 64-bit precision,
        rounding to nearest. */
    static constexpr std::uint16_t pluginControlWord = 0x037f;

    /** MXCSR bits that are the host's choice and stay: flush-to-zero, denormals-are-zero and
        the exception flags. The rest becomes all exceptions masked, rounding to nearest. */
    static constexpr std::uint32_t keptMxcsrBits = 0x8040 | 0x3f;
    static constexpr std::uint32_t allMxcsrExceptionsMasked = 0x1f80;

private:
#if defined(__i386__) || defined(__x86_64__)
    std::uint32_t hostMxcsr;
    std::uint16_t hostControlWord;
    std::uint16_t hostStatusWord;
#else
    // Elsewhere the C library's environment: saved, held non-stop, restored.
    alignas (16) unsigned char hostEnvironment[64];
#endif
};
