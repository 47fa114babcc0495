/*
 * Runs the transient detector over a block in place: each stereo sample pair is replaced by its
 * two transient weights, and each left weight goes to historyStep together with the history's
 * count and sum. detectInPlace picks the widest form VectorWidth reports at run time, and each
 * form compiles the one inlined body for its own instruction set.
 */
#include "processor/SignalPathForms.h"

#include "processor/TransientDetectorLanes.h"

namespace SignalPathForms
{
namespace
{
// Levels, count and sum are copied into locals, stepped sample by sample, and written back only
// after the loop, so the caller's state changes once per block.
[[gnu::always_inline]] inline void detectWith (envelopeFollower (&envelopes)[2], envelopeFollower (&gates)[2],
                                               TransientHistoryExchange& history, int& historyCount, float& historySum,
                                               float* wL, float* wR, int n) noexcept
{
    TransientDetectorLanes detector (envelopes, gates);
    int count = historyCount;
    float sum = historySum;

    for (int i = 0; i < n; ++i)
    {
        detector.step (wL[i], wR[i], wL[i], wR[i]);
        // step has already overwritten wL[i], so historyStep receives the left weight, not the
        // input sample.
        historyStep (history, count, sum, wL[i]);
    }

    detector.storeLevels (envelopes, gates);
    historyCount = count;
    historySum = sum;
}

// The same recursion compiled for SSE2, AVX2 and AVX-512: the same bits.
void detectPlain (envelopeFollower (&e)[2], envelopeFollower (&g)[2], TransientHistoryExchange& h, int& c, float& s,
                  float* wL, float* wR, int n) noexcept
{
    detectWith (e, g, h, c, s, wL, wR, n);
}

#ifdef HOLMDARVEN_HAS_WIDE_VECTORS
HOLMDARVEN_TARGET_AVX2 void detectAvx2 (envelopeFollower (&e)[2], envelopeFollower (&g)[2], TransientHistoryExchange& h,
                                        int& c, float& s, float* wL, float* wR, int n) noexcept
{
    detectWith (e, g, h, c, s, wL, wR, n);
}

HOLMDARVEN_TARGET_AVX512 void detectAvx512 (envelopeFollower (&e)[2], envelopeFollower (&g)[2], TransientHistoryExchange& h,
                                            int& c, float& s, float* wL, float* wR, int n) noexcept
{
    detectWith (e, g, h, c, s, wL, wR, n);
}
#endif
} // namespace

void detectInPlace (envelopeFollower (&envelopes)[2], envelopeFollower (&gates)[2], TransientHistoryExchange& history,
                    int& historyCount, float& historySum, float* wL, float* wR, int n) noexcept
{
#ifdef HOLMDARVEN_HAS_WIDE_VECTORS
    // AVX-512 is tested before AVX2, and the plain form is the fallback; without
    // HOLMDARVEN_HAS_WIDE_VECTORS only the plain form exists.
    if (VectorWidth::avx512())
        return detectAvx512 (envelopes, gates, history, historyCount, historySum, wL, wR, n);
    if (VectorWidth::avx2())
        return detectAvx2 (envelopes, gates, history, historyCount, historySum, wL, wR, n);
#endif
    detectPlain (envelopes, gates, history, historyCount, historySum, wL, wR, n);
}
} // namespace SignalPathForms
