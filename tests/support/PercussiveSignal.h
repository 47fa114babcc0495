#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace testsignal
{
/** Drum-like test material: decaying noise bursts of differing loudness every 'period'
    samples over a quiet noise floor, with the right channel a little different from the left.
    The same numbers on every machine: a fixed generator, no library random source. */
inline std::vector<float> percussive (int numSamples, int channel, int period = 5000, std::uint32_t seed = 1)
{
    std::vector<float> out ((size_t) numSamples);
    std::uint32_t s = seed * 2654435761u + (std::uint32_t) channel * 40503u + 7u;

    for (int i = 0; i < numSamples; ++i)
    {
        s = s * 1664525u + 1013904223u;
        const float noise = (float) ((double) (s >> 8) / 8388608.0 - 1.0);
        const int hit = i / period;
        const int age = i % period;
        const float loudness = 0.3f + 0.6f * (float) ((hit * 7 + channel * 3) % 5) / 4.0f;
        const float decay = std::exp (-(float) age / (channel == 0 ? 900.0f : 1300.0f));
        out[(size_t) i] = noise * (loudness * decay + 0.01f);
    }

    return out;
}
} // namespace testsignal
