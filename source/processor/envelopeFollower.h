#pragma once

/**
    A one-pole follower of the transient detector, kept in double precision from block to block:
    level = target + (level - target) * q, with q the attack multiplier when the target lies
    above the level and the release multiplier otherwise.
*/
struct envelopeFollower
{
    double level = 0.0;
    double attackCoefficient = 0.0;
    double releaseCoefficient = 0.0;
};
