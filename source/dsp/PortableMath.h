#pragma once

/**
    The powers and the logarithm that the signal path's numbers come from, in plain IEEE double
    arithmetic (SSE2 on x86, no fused multiply-adds): the same bits on Linux and Windows, on any
    x86 CPU, and whatever x87 precision the host's thread runs with. The C runtimes differ there:
    MinGW's pow and log run on the x87 unit (their results follow the precision a host left set,
    and even at 53 and 64 bits are not glibc's), and glibc picks an FMA form or not by CPU.

    The powers take glibc's steps (the non-FMA form of its pow, from Arm's optimized-routines)
    and so give glibc's results; the logarithm is this class's own, near correctly rounded. Held
    to glibc over every input the signal path can give them (tools/mathcheck) and by a table of
    golden values (tests/dsp/PortableMathTests.cpp). No state, no allocation: for any thread.
*/
class PortableMath final
{
public:
    /** 10^y, as glibc's pow (10.0, y) gives it. */
    static double powerOfTen (double y) noexcept;

    /** 0.001^y, as glibc's pow (0.001, y) gives it. */
    static double powerOfOneThousandth (double y) noexcept;

    /** ln x of a float, within a small fraction of a unit in the last place of the double;
        NaN below 0, -inf at 0, inf at inf. */
    static double naturalLog (float x) noexcept;

    PortableMath() = delete;
};
