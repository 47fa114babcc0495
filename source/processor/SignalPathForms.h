#pragma once

#include "dsp/VectorWidth.h"
#include "processor/TransientHistoryExchange.h"
#include "processor/envelopeFollower.h"

/**
    The instruction-set forms of the processor's signal path, kept out of the processor's face:
    the same stages and the same bits in every form, the widest the machine has chosen at run
    time (VectorWidth). For the processor's own source.
*/
namespace SignalPathForms
{
/** Number of left weights averaged into each history entry. */
constexpr int historyAverageLength = 512;

/** The history's running average, one left weight at a time: every 513th sample closes the
    mean of the 512 before it, and its own weight is dropped. */
inline void historyStep (TransientHistoryExchange& history, int& count, float& sum, float weightLeft) noexcept
{
    if (count >= historyAverageLength)
    {
        history.push (sum / (float) historyAverageLength);
        count = 0;
        sum = 0.0f;
    }
    else
    {
        ++count;
        sum = weightLeft + sum;
    }
}

/** The detector's recursion over a block, in the widest form the machine has: each sample's
    weights replace it, and the left weight feeds the history's running average. */
void detectInPlace (envelopeFollower (&envelopes)[2], envelopeFollower (&gates)[2], TransientHistoryExchange& history,
                    int& historyCount, float& historySum, float* wL, float* wR, int n) noexcept;

#ifdef HOLMDARVEN_HAS_WIDE_VECTORS
/** Runs stages with every call in it inlined and compiled for AVX2's registers, so that the
    element-wise loops run in the wider vectors (with AVX-512's the loops ran no faster, and the
    serial passes after them slower). */
template <typename Stages>
__attribute__ ((flatten)) HOLMDARVEN_TARGET_AVX2 void runForAvx2 (const Stages& stages) noexcept
{
    stages();
}
#endif
} // namespace SignalPathForms
