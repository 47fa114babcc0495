/*
 * Gives the detector's followers their rate-dependent coefficients, runs the detector over each
 * block in the widest instruction-set form the machine reports, and recovers its state after bad
 * input. The followers' coefficients stay 0 until setSampleRate runs. hasCarriableLevels,
 * clearLevels and keepHistorySumFinite let the caller test and reset the carried levels and the
 * running sum.
 */
#include "processor/TransientDetector.h"

#include "dsp/CarriedLevel.h"
#include "dsp/PortableMath.h"
#include "dsp/VectorWidth.h"
#include "processor/TransientDetectorLanes.h"

#include <cmath>

namespace
{
// Time constants of the followers, in units of 0.1 ms.
constexpr double envelopeAttackTime = 400.0;
// Together with the 400 above, these give an envelope attack of 40 ms and release of 360 ms, and a
// gate rise of 36 ms and fall of 32 ms.
constexpr double envelopeReleaseTime = 3600.0;
constexpr double gateRiseTime = 360.0;
constexpr double gateFallTime = 320.0;

/** 0.001 ^ (1 / ((rate * T) * 0.0001)): the follower closes 60 dB of its gap in T * 0.1 ms. */
inline double followerCoefficient (int sampleRate, double T) noexcept
{
    // At 48000 Hz and T = 400: 48000 * 400 * 0.0001 = 1920 samples, so q = 0.001^(1/1920), and
    // 1920 steps shrink the gap to 0.001 of itself.
    return PortableMath::powerOfOneThousandth (1.0 / (((double) sampleRate * T) * 0.0001));
}

using Followers = envelopeFollower[TransientDetector::numChannels];

[[gnu::always_inline]] inline void detectWith (Followers& envelopes, Followers& gates, TransientHistoryExchange& history,
                                               TransientDetector::RunningAverage& average, float* wL, float* wR,
                                               int n) noexcept
{
    // The levels and the running average live in locals over the block, stored back after it.
    TransientDetectorLanes detector (envelopes, gates);
    TransientDetector::RunningAverage running = average;

    for (int i = 0; i < n; ++i)
    {
        detector.step (wL[i], wR[i], wL[i], wR[i]);
        // wL[i] already holds the left weight that step wrote, and that weight is what the average
        // collects.
        running.add (history, wL[i]);
    }

    detector.storeLevels (envelopes, gates);
    average = running;
}

// The same recursion compiled for SSE2, AVX2 and AVX-512: the same bits.
void detectPlain (Followers& e, Followers& g, TransientHistoryExchange& h, TransientDetector::RunningAverage& a,
                  float* wL, float* wR, int n) noexcept
{
    detectWith (e, g, h, a, wL, wR, n);
}

#ifdef HOLMDARVEN_HAS_WIDE_VECTORS
HOLMDARVEN_TARGET_AVX2 void detectAvx2 (Followers& e, Followers& g, TransientHistoryExchange& h,
                                        TransientDetector::RunningAverage& a, float* wL, float* wR, int n) noexcept
{
    detectWith (e, g, h, a, wL, wR, n);
}

HOLMDARVEN_TARGET_AVX512 void detectAvx512 (Followers& e, Followers& g, TransientHistoryExchange& h,
                                            TransientDetector::RunningAverage& a, float* wL, float* wR, int n) noexcept
{
    detectWith (e, g, h, a, wL, wR, n);
}
#endif
} // namespace

void TransientDetector::setSampleRate (int sampleRate) noexcept
{
    // The four powers depend on the rate alone: worked out again only when it changes.
    const auto [envelopeAttack, envelopeRelease, gateRise, gateFall] = coefficients.get (sampleRate, [] (int rate) {
        return std::array<double, 4> { followerCoefficient (rate, envelopeAttackTime),
                                       followerCoefficient (rate, envelopeReleaseTime),
                                       followerCoefficient (rate, gateRiseTime),
                                       followerCoefficient (rate, gateFallTime) };
    });

    // Both channels take identical coefficients on every call, whether cached or not.
    for (int ch = 0; ch < numChannels; ++ch)
    {
        envelopes[ch].attackCoefficient = envelopeAttack;
        envelopes[ch].releaseCoefficient = envelopeRelease;
        gates[ch].attackCoefficient = gateRise;
        gates[ch].releaseCoefficient = gateFall;
    }
}

void TransientDetector::detectInPlace (float* left, float* right, int numSamples) noexcept
{
#ifdef HOLMDARVEN_HAS_WIDE_VECTORS
    if (VectorWidth::avx512())
        return detectAvx512 (envelopes, gates, history, average, left, right, numSamples);
    if (VectorWidth::avx2())
        return detectAvx2 (envelopes, gates, history, average, left, right, numSamples);
#endif
    detectPlain (envelopes, gates, history, average, left, right, numSamples);
}

bool TransientDetector::hasCarriableLevels() const noexcept
{
    // Returns false at the first of the four levels that CarriedLevel rejects.
    for (int ch = 0; ch < numChannels; ++ch)
        if (! CarriedLevel::isCarriable (envelopes[ch].level) || ! CarriedLevel::isCarriable (gates[ch].level))
            return false;

    return true;
}

void TransientDetector::clearLevels() noexcept
{
    // Only the levels are zeroed; the coefficients stay, so detection can resume without another
    // setSampleRate.
    for (int ch = 0; ch < numChannels; ++ch)
        envelopes[ch].level = gates[ch].level = 0.0;
}

void TransientDetector::keepHistorySumFinite() noexcept
{
    // Only the sum is reset; count is kept, so the next entry still closes on schedule, holding
    // only the weights added since and still divided by 512.
    if (! std::isfinite (average.sum))
        average.sum = 0.0f;
}
