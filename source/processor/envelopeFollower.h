#pragma once

/**
    A one-pole follower of the transient detector, kept in double precision from block to block.
    It moves towards each new target by the attack multiplier when the target lies above its
    level, and by the release multiplier otherwise.
*/
struct envelopeFollower
{
    double level = 0.0;
    double attackCoefficient = 0.0;
    double releaseCoefficient = 0.0;

    /** One step towards target: level = target + (level - target) * q. */
    void update (double target) noexcept
    {
        const double q = target > level ? attackCoefficient : releaseCoefficient;
        level = target + (level - target) * q;
    }
};
