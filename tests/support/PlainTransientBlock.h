#pragma once

#include "dsp/PortableMath.h"

#include <array>
#include <cmath>

/**
    The transient block written plainly from its formulas, with every constant typed here and
    nothing taken from the product's blocks: the coefficients from the six parameters, the
    per-sample rule one double at a time, and the end step. A test that holds the product to
    it bit for bit holds it to these constants. The powers are PortableMath's, which the
    math tests hold to glibc's pow: the same numbers on every platform.
*/
class PlainTransientBlock
{
public:
    using Parameters = std::array<float, 6>;

    // The three fixed parameter sets.
    static constexpr Parameters boostSet { 0.74f, 0.2f, 0.512f, 0.42f, 0.34f, 0.1f };
    static constexpr Parameters cutSet { 0.5f, 0.5f, 0.5f, 0.485f, 0.5f, 0.1f };
    static constexpr Parameters sustainSet { 0.5f, 0.5f, 0.5f, 0.49f, 0.35f, 0.2f };

    explicit PlainTransientBlock (const Parameters& set) : p (set) { compute(); }

    void setMyParameter (int index, float value)
    {
        if (index >= 0 && index < 6)
            p[(size_t) index] = value;

        compute();
    }

    void processBlock (float* left, float* right, int n)
    {
        double e1 = env1, e2 = env2, e3 = env3, e4 = env4, zL = filterStateLeft, zR = filterStateRight;

        for (int i = 0; i < n; ++i)
        {
            const double r = right[i], l = left[i];
            zR = zR * (double) filterFeedbackCoef + (double) filterInputCoef * r;
            const double yR = (double) filterDirectCoef * r + zR;
            zL = zL * (double) filterFeedbackCoef + (double) filterInputCoef * l;
            const double yL = (double) filterDirectCoef * l + zL;
            const double s = std::fabs (l + r);

            e1 = s > e1 ? e1 + (s - e1) * (double) attackCoef1 : e1 * (double) releaseCoef12;
            e2 = s > e2 ? e2 + (s - e2) * (double) attackCoef2 : e2 * (double) releaseCoef12;
            e3 = s > e3 ? e3 + (s - e3) * (double) attackCoef34 : e3 * (double) releaseCoef3;
            e4 = s > e4 ? e4 + (s - e4) * (double) attackCoef34 : e4 * (double) releaseCoef4;

            double d = ((e1 - e2) + e3) - e4;
            if (d > 3.0)
                d = 3.0;
            else if (d < -3.0)
                d = -3.0;

            left[i] = (float) ((yL * d + l) * (double) gain);
            right[i] = (float) ((yR * d + r) * (double) gain);
        }

        if (e1 < 1e-10)
        {
            env1 = env2 = env3 = env4 = filterStateLeft = filterStateRight = 0.0f;
            return;
        }

        env1 = (float) e1;
        env2 = (float) e2;
        env3 = (float) e3;
        env4 = (float) e4;
        filterStateLeft = (float) zL;
        filterStateRight = (float) zR;
    }

    Parameters p;
    float gain = 0, attackCoef1 = 0, attackCoef2 = 0, releaseCoef12 = 0, attackCoef34 = 0, releaseCoef3 = 0,
          releaseCoef4 = 0, filterInputCoef = 0, filterFeedbackCoef = 0, filterDirectCoef = 0;
    float env1 = 0, env2 = 0, env3 = 0, env4 = 0, filterStateLeft = 0, filterStateRight = 0;

private:
    /** 10^(p * scale + offset): exponent and power in double, rounded to float. */
    static float power (float x, double scale, double offset) { return (float) PortableMath::powerOfTen ((double) x * scale + offset); }

    void compute()
    {
        gain = power (p[2], 2.0, -1.0);

        if (p[3] > 0.5f)
        {
            filterInputCoef = p[3] * -1.6f + 0.8f;
            filterFeedbackCoef = filterInputCoef + 1.0f;
            filterDirectCoef = 1.0f;
        }
        else
        {
            filterInputCoef = p[3] * 1.8f + 0.1f;
            filterFeedbackCoef = 1.0f - filterInputCoef;
            filterDirectCoef = 0.0f;
        }

        if (p[0] > 0.5f)
        {
            attackCoef1 = (float) PortableMath::powerOfTen (-1.5);
            attackCoef2 = power (p[0], -5.0, 1.0);
        }
        else
        {
            attackCoef1 = power (p[0], 5.0, -4.0);
            attackCoef2 = (float) PortableMath::powerOfTen (-1.5);
        }

        releaseCoef12 = 1.0f - power (p[4], -4.0, -2.0);

        if (p[1] > 0.5f)
        {
            releaseCoef3 = 1.0f - (float) PortableMath::powerOfTen (-4.5);
            releaseCoef4 = 1.0f - power (p[1], 2.7, -5.85);
        }
        else
        {
            releaseCoef3 = 1.0f - power (p[1], -2.7, -3.15);
            releaseCoef4 = 1.0f - (float) PortableMath::powerOfTen (-4.5);
        }

        attackCoef34 = power (p[5], -4.0, 0.0);
    }
};
