#pragma once

#include "processor/LastResult.h"
#include "processor/TransientHistoryExchange.h"
#include "processor/envelopeFollower.h"

#include <array>

/**
    The transient detector and its history. Per channel an envelope follows the sample's
    magnitude and a gate rises while the sample stands out above it; the gate gives each sample
    its transient weight. The left weights, averaged 512 at a time, make the history that the
    editor shows. Followers and coefficients are kept in double precision from block to block.

    The signal path and the tests run the same operations. All but copyHistory belong to the
    audio thread.
*/
class TransientDetector final
{
public:
    static constexpr int numChannels = 2;

    /** Number of entries of the history. */
    static constexpr int historyLength = TransientHistoryExchange::historyLength;

    /** Number of left weights averaged into each history entry. */
    static constexpr int historyAverageLength = 512;

    /** Gives the followers their coefficients for the rate (truncated to whole hertz), worked
        out again only when it changes. */
    void setSampleRate (int sampleRate) noexcept;

    /** The detector over a block, in the widest form the machine has (VectorWidth): each
        sample's two weights replace it in left and right, and the left weights feed the
        history's running average. */
    void detectInPlace (float* left, float* right, int numSamples) noexcept;

    /** One left weight into the history's running average, as detectInPlace adds each. */
    void addHistoryWeight (float weightLeft) noexcept { average.add (history, weightLeft); }

    /** Drops the running average's partial sum: the next entry closes 513 weights later. */
    void restartHistoryAverage() noexcept { average = {}; }

    /** False once a bad sample has left a level that cannot be carried to the next block. */
    bool hasCarriableLevels() const noexcept;

    /** Puts the four followers back at rest, keeping their coefficients. */
    void clearLevels() noexcept;

    /** Starts the running average's sum again from 0 if a bad sample made it infinite or NaN. */
    void keepHistorySumFinite() noexcept;

    /** Writes the historyLength entries of the history to destination, element 0 the oldest.
        For any thread but the audio thread; it never holds up the audio thread. */
    void copyHistory (float* destination) const noexcept { history.copyTo (destination); }

    const envelopeFollower& envelope (int channel) const noexcept { return envelopes[channel]; }
    const envelopeFollower& gate (int channel) const noexcept { return gates[channel]; }

    /** The history's running average of the left weights. */
    struct RunningAverage
    {
        int count = 0;
        float sum = 0.0f;

        /** Every 513th weight closes the mean of the 512 before it, and is itself dropped. */
        void add (TransientHistoryExchange& destination, float weightLeft) noexcept
        {
            if (count >= historyAverageLength)
            {
                destination.push (sum / (float) historyAverageLength);
                count = 0;
                sum = 0.0f;
            }
            else
            {
                ++count;
                sum = weightLeft + sum;
            }
        }
    };

private:
    friend struct TransientDetectorTestAccess;

    envelopeFollower envelopes[numChannels];
    envelopeFollower gates[numChannels];
    TransientHistoryExchange history;
    RunningAverage average;

    /** The four coefficients of the last rate: envelope attack and release, gate rise and fall. */
    LastResult<int, std::array<double, 4>> coefficients;
};
