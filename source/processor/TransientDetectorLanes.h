#pragma once

#include "dsp/DoublePair.h"
#include "processor/envelopeFollower.h"

#include <cmath>

/**
    The detector's four followers as two pairs, left and right, held in locals over a run of
    samples. Every follower moves as level = target + (level - target) * q, with q its attack
    multiplier where the target lies above the level and its release multiplier elsewhere.
*/
class TransientDetectorLanes final
{
public:
    /** How far a sample must rise above its envelope to count as a transient. */
    static constexpr float transientThreshold = 0.096f;

    TransientDetectorLanes (const envelopeFollower (&envelopes)[2], const envelopeFollower (&gates)[2]) noexcept
        : envelope { envelopes[0].level, envelopes[1].level },
          envelopeAttack { envelopes[0].attackCoefficient, envelopes[1].attackCoefficient },
          envelopeRelease { envelopes[0].releaseCoefficient, envelopes[1].releaseCoefficient },
          gate { gates[0].level, gates[1].level },
          gateRise { gates[0].attackCoefficient, gates[1].attackCoefficient },
          gateFall { gates[0].releaseCoefficient, gates[1].releaseCoefficient }
    {
    }

    void storeLevels (envelopeFollower (&envelopes)[2], envelopeFollower (&gates)[2]) const noexcept
    {
        envelopes[0].level = envelope[0];
        envelopes[1].level = envelope[1];
        gates[0].level = gate[0];
        gates[1].level = gate[1];
    }

    /** Advances all four followers by one sample and yields the two transient weights. */
    [[gnu::always_inline]] inline void step (float detectLeft, float detectRight, float& weightLeft, float& weightRight) noexcept
    {
        const float mL = std::abs (detectLeft);
        const float mR = std::abs (detectRight);
        envelope = follow (envelope, DoublePair { (double) mL, (double) mR }, envelopeAttack, envelopeRelease);

        // The flag compares in single precision: the sample against its envelope as a float.
        const DoublePair flag { isTransient (mL, (float) envelope[0]), isTransient (mR, (float) envelope[1]) };
        gate = follow (gate, flag, gateRise, gateFall);

        // 2.56 times the gate level, in two double steps.
        const DoublePair weight = (gate * 0.128) * 20.0;
        weightLeft = (float) weight[0];
        weightRight = (float) weight[1];
    }

private:
    static inline DoublePair follow (DoublePair level, DoublePair target, DoublePair attack, DoublePair release) noexcept
    {
        // Both products are formed while the comparison runs and the right one is chosen after:
        // the same value as choosing the multiplier first, a few cycles sooner.
        const DoublePair gap = level - target;
        return target + selectPair (target > level, gap * attack, gap * release);
    }

    /** 1.0 where the sample stands more than the threshold above its envelope, else 0.0. */
    static inline double isTransient (float m, float e) noexcept
    {
        return (double) ((m > e) & (m - e > transientThreshold));
    }

    DoublePair envelope, envelopeAttack, envelopeRelease, gate, gateRise, gateFall;
};
