// Holds PortableMath to this machine's glibc over every input the signal path can give it: a
// one-off check, too long for CI (minutes on all cores). Run it once as it is and once with
//   GLIBC_TUNABLES=glibc.cpu.hwcaps=-AVX2,-FMA
// to compare with glibc's form without fused multiply-adds, which x86 CPUs without FMA run.
//
//   detector   0.001^(1 / ((rate T) 0.0001)) for every int rate from 1 to 768000 and the usual
//              rates above, T each of the detector's four time constants: the doubles' bits;
//   powers     (float) 10^(p scale + offset) for every float p (all 2^32 patterns) and each
//              (scale, offset) of the transient blocks' coefficients: the floats' bits;
//   make-up    the sustain make-up Q = (float) ((ln g 20/ln 10 + 6) / -6 + 1) for every positive
//              float g: the floats' bits.
//
// Prints what differs (the first few of each) and a count per domain; exits 1 if anything
// differs.

#include "dsp/Decibels.h"
#include "dsp/PortableMath.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
std::mutex printLock;

template <typename T>
bool sameBits (T a, T b)
{
    return std::memcmp (&a, &b, sizeof (T)) == 0;
}

/** Runs check (first, end) over [0, count) in slices on every core; returns the summed result. */
template <typename Check>
std::uint64_t overAllCores (std::uint64_t count, Check check)
{
    const unsigned threads = std::max (1u, std::thread::hardware_concurrency());
    constexpr std::uint64_t slice = 1u << 20;
    std::atomic<std::uint64_t> next { 0 }, total { 0 };
    std::vector<std::thread> workers;

    for (unsigned t = 0; t < threads; ++t)
        workers.emplace_back ([&] {
            for (std::uint64_t first; (first = next.fetch_add (slice)) < count;)
                total += check (first, std::min (count, first + slice));
        });

    for (auto& w : workers)
        w.join();

    return total;
}

float floatOfBits (std::uint64_t u)
{
    const auto bits = (std::uint32_t) u;
    float x;
    std::memcpy (&x, &bits, sizeof (x));
    return x;
}

std::uint64_t checkDetector()
{
    constexpr double timeConstants[] = { 400.0, 3600.0, 360.0, 320.0 };
    std::vector<int> rates;

    for (int rate = 1; rate <= 768000; ++rate)
        rates.push_back (rate);

    for (int rate : { 1411200, 1536000, 2822400, 3072000, 5644800, 6144000, 2147483647 })
        rates.push_back (rate);

    return overAllCores (rates.size(), [&] (std::uint64_t first, std::uint64_t end) {
        std::uint64_t differ = 0;

        for (auto i = first; i < end; ++i)
            for (double T : timeConstants)
            {
                const double y = 1.0 / (((double) rates[i] * T) * 0.0001);
                const double glibc = std::pow (0.001, y), own = PortableMath::powerOfOneThousandth (y);

                if (! sameBits (glibc, own))
                {
                    const std::lock_guard<std::mutex> lock (printLock);
                    std::printf ("detector: rate %d, T %g: glibc %a, own %a\n", rates[i], T, glibc, own);
                    ++differ;
                }
            }

        return differ;
    });
}

std::uint64_t checkPowers()
{
    struct Form
    {
        double scale, offset;
    };

    // The transient blocks' coefficients, 10^(p scale + offset), and the constant powers.
    constexpr Form forms[] = { { -5.0, 1.0 }, { 5.0, -4.0 }, { 2.7, -5.85 }, { -2.7, -3.15 },
                               { 2.0, -1.0 }, { -4.0, -2.0 }, { -4.0, 0.0 } };
    std::uint64_t differ = 0;

    for (const auto& form : forms)
    {
        std::atomic<std::uint64_t> doublesDiffer { 0 };
        const auto floatsDiffer = overAllCores (1ull << 32, [&] (std::uint64_t first, std::uint64_t end) {
            std::uint64_t here = 0, doublesHere = 0;

            for (auto u = first; u < end; ++u)
            {
                const double y = (double) floatOfBits (u) * form.scale + form.offset;
                const double glibc = std::pow (10.0, y), own = PortableMath::powerOfTen (y);

                if (sameBits (glibc, own))
                    continue;

                ++doublesHere;

                if (! sameBits ((float) glibc, (float) own))
                {
                    const std::lock_guard<std::mutex> lock (printLock);
                    std::printf ("powers: p %a, 10^(p * %g + %g): glibc %a, own %a\n", (double) floatOfBits (u),
                                 form.scale, form.offset, (double) (float) glibc, (double) (float) own);
                    ++here;
                }
            }

            doublesDiffer += doublesHere;
            return here;
        });

        std::printf ("powers 10^(p * %g + %g): %llu floats differ (%llu doubles before rounding)\n", form.scale,
                     form.offset, (unsigned long long) floatsDiffer, (unsigned long long) doublesDiffer.load());
        differ += floatsDiffer;
    }

    for (double y : { -1.5, -4.5 })
        if (! sameBits (std::pow (10.0, y), PortableMath::powerOfTen (y)))
        {
            std::printf ("powers: 10^%g differs\n", y);
            ++differ;
        }

    return differ;
}

float makeUp (double R)
{
    return (float) ((R * decibelsPerNeper + 6.0) / -6.0 + 1.0);
}

std::uint64_t checkMakeUp()
{
    std::atomic<std::uint64_t> logsDiffer { 0 };
    // Every positive float, 0 and infinity included.
    const auto differ = overAllCores (0x7f800001ull, [&] (std::uint64_t first, std::uint64_t end) {
        std::uint64_t here = 0, logsHere = 0;

        for (auto u = first; u < end; ++u)
        {
            const float g = floatOfBits (u);
            const double glibc = std::log ((double) g), own = PortableMath::naturalLog (g);

            if (sameBits (glibc, own))
                continue;

            ++logsHere;

            if (! sameBits (makeUp (glibc), makeUp (own)))
            {
                const std::lock_guard<std::mutex> lock (printLock);
                std::printf ("make-up: g %a: glibc %a, own %a\n", (double) g, (double) makeUp (glibc), (double) makeUp (own));
                ++here;
            }
        }

        logsDiffer += logsHere;
        return here;
    });

    std::printf ("make-up: %llu of the Q differ (%llu logarithms before rounding)\n", (unsigned long long) differ,
                 (unsigned long long) logsDiffer.load());
    return differ;
}
} // namespace

int main()
{
    const auto detector = checkDetector();
    std::printf ("detector: %llu coefficients differ\n", (unsigned long long) detector);
    const auto powers = checkPowers();
    const auto makeUps = checkMakeUp();
    return detector + powers + makeUps == 0 ? 0 : 1;
}
