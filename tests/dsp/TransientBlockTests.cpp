/*
 * Tests the transient shaper blocks (transientBlock, tameTransientBlock and sustainTransientBlock,
 * each used through TransientShaperCore). Their coefficients are checked against six-digit values,
 * against PlainTransientBlock and against the formulas typed here. Their audio is checked against
 * referenceProcess, a scalar double-precision rendering of the per-sample rule. Processing tests
 * run under VectorWidthLimit at widths 512, 256 and 128 and compare samples and whole state bit
 * for bit, including processSideBySide against separate processBlock calls. Other tests pin the
 * end-of-call rules: a block whose env1 is below 1e-10 returns to a fresh block's state, and a
 * state it cannot carry resets it and raises a notice that takeRestartNotice reads once.
 */
#include "PlainTransientBlock.h"
#include "VectorWidthLimit.h"
#include "dsp/sustainTransientBlock.h"
#include "dsp/tameTransientBlock.h"
#include "dsp/transientBlock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <utility>
#include <vector>

namespace
{
struct Coefficients
{
    // The ten values appear in the order coefficientsOf fills them, since aggregate initialisation
    // follows the field order.
    double gain, attack1, attack2, release12, attack34, release3, release4, fIn, fFb, fDirect;
};

// Each float member widens to double here, so expectSixDigits compares in double.
Coefficients coefficientsOf (const TransientShaperCore& b)
{
    return { b.gain, b.attackCoef1, b.attackCoef2, b.releaseCoef12, b.attackCoef34,
             b.releaseCoef3, b.releaseCoef4, b.filterInputCoef, b.filterFeedbackCoef, b.filterDirectCoef };
}

void expectSixDigits (double expected, double actual, const char* what)
{
    // A relative tolerance of 5e-6 amounts to six significant digits: for 0.999563 it allows about
    // 5e-6. An expected value of zero would get a zero tolerance, so it gets 1e-9 absolute
    // instead.
    const double tolerance = expected == 0.0 ? 1e-9 : std::abs (expected) * 5e-6;
    EXPECT_NEAR (expected, actual, tolerance) << what;
}

void expectCoefficients (const Coefficients& expected, const TransientShaperCore& block)
{
    const auto c = coefficientsOf (block);
    expectSixDigits (expected.gain, c.gain, "gain");
    expectSixDigits (expected.attack1, c.attack1, "attackCoef1");
    expectSixDigits (expected.attack2, c.attack2, "attackCoef2");
    expectSixDigits (expected.release12, c.release12, "releaseCoef12");
    expectSixDigits (expected.attack34, c.attack34, "attackCoef34");
    expectSixDigits (expected.release3, c.release3, "releaseCoef3");
    expectSixDigits (expected.release4, c.release4, "releaseCoef4");
    expectSixDigits (expected.fIn, c.fIn, "filterInputCoef");
    expectSixDigits (expected.fFb, c.fFb, "filterFeedbackCoef");
    expectSixDigits (expected.fDirect, c.fDirect, "filterDirectCoef");
}

/** The whole state of a block, compared bit for bit. */
bool sameBits (const TransientShaperCore& a, const TransientShaperCore& b)
{
    // Sixteen floats: the coefficients, the four envelopes and the two filter states.
    const float fa[] = { a.gain, a.attackCoef1, a.attackCoef2, a.releaseCoef12, a.attackCoef34, a.releaseCoef3,
                         a.releaseCoef4, a.env1, a.env2, a.env3, a.env4, a.filterInputCoef, a.filterFeedbackCoef,
                         a.filterDirectCoef, a.filterStateLeft, a.filterStateRight };
    const float fb[] = { b.gain, b.attackCoef1, b.attackCoef2, b.releaseCoef12, b.attackCoef34, b.releaseCoef3,
                         b.releaseCoef4, b.env1, b.env2, b.env3, b.env4, b.filterInputCoef, b.filterFeedbackCoef,
                         b.filterDirectCoef, b.filterStateLeft, b.filterStateRight };
    // memcmp rather than == means +0 and -0 count as different, and identical NaNs count as equal.
    return std::memcmp (fa, fb, sizeof (fa)) == 0 && a.params == b.params;
}

// The fixed seed gives the same noise on every run, uniform between -level and level.
std::vector<float> noise (int n, unsigned seed, float level = 0.5f)
{
    std::mt19937 rng (seed);
    std::uniform_real_distribution<float> dist (-level, level);
    std::vector<float> v ((size_t) n);
    for (auto& x : v)
        x = dist (rng);
    return v;
}

/** A plain scalar rendering of the block's per-sample rule, written from the formulas, to hold
    any faster loop to the same bits. */
void referenceProcess (TransientShaperCore& b, float* left, float* right, int n)
{
    // Envelopes and filter states stay in double for the whole call and are rounded to float only
    // at the end, so a faster loop matches only if it does the same.
    double e[4] = { b.env1, b.env2, b.env3, b.env4 };
    double zL = b.filterStateLeft, zR = b.filterStateRight;
    // Envelopes 3 and 4 share one attack coefficient but have their own release; envelopes 1 and 2
    // share a release.
    const double att[4] = { b.attackCoef1, b.attackCoef2, b.attackCoef34, b.attackCoef34 };
    const double rel[4] = { b.releaseCoef12, b.releaseCoef12, b.releaseCoef3, b.releaseCoef4 };

    for (int i = 0; i < n; ++i)
    {
        const double r = right[i], l = left[i];
        // A one-pole filter per channel: the state takes state·feedback + input·x, and the output
        // is direct·x + state.
        zR = zR * (double) b.filterFeedbackCoef + (double) b.filterInputCoef * r;
        const double yR = (double) b.filterDirectCoef * r + zR;
        zL = zL * (double) b.filterFeedbackCoef + (double) b.filterInputCoef * l;
        const double yL = (double) b.filterDirectCoef * l + zL;
        // The detector follows the absolute mono sum, so anti-phase left and right give s = 0.
        const double s = std::fabs (l + r);

        for (int k = 0; k < 4; ++k)
        {
            // Attack moves the fraction att of the way up to s; otherwise release multiplies. For
            // e = 0.2, s = 1 and att = 0.1 this gives 0.2 + 0.8·0.1 = 0.28.
            if (s > e[k])
                e[k] = e[k] + (s - e[k]) * att[k];
            else
                e[k] = e[k] * rel[k];
        }

        // Fast-minus-slow pairs are added in exactly this grouping, because double addition is not
        // associative and the result must match bit for bit.
        double d = ((e[0] - e[1]) + e[2]) - e[3];
        if (d > 3.0)
            d = 3.0;
        else if (d < -3.0)
            d = -3.0;

        // The input plus the filtered signal scaled by d, then the gain: with d = 0 the sample is
        // exactly x·gain.
        left[i] = (float) ((yL * d + l) * (double) b.gain);
        right[i] = (float) ((yR * d + r) * (double) b.gain);
    }

    // The rest test looks only at env1, and only once after the loop: below 1e-10 every envelope
    // and filter state goes to zero instead of being stored.
    if (e[0] < 1e-10)
    {
        b.env1 = b.env2 = b.env3 = b.env4 = b.filterStateLeft = b.filterStateRight = 0.0f;
        return;
    }

    b.env1 = (float) e[0];
    b.env2 = (float) e[1];
    b.env3 = (float) e[2];
    b.env4 = (float) e[3];
    b.filterStateLeft = (float) zL;
    b.filterStateRight = (float) zR;
}
} // namespace

TEST (TransientBlock, DefaultSetsGiveTheirCoefficients)
{
    // Order: gain, attack1, attack2, release12, attack34, release3, release4, filter input,
    // feedback, direct.
    expectCoefficients ({ 1.05682, 0.0316228, 0.00199526, 0.999563, 0.398107, 0.999796, 0.999968, 0.856, 0.144, 0 },
                        transientBlock());
    expectCoefficients ({ 1, 0.0316228, 0.0316228, 0.999900, 0.398107, 0.999968, 0.999968, 0.973, 0.027, 0 },
                        tameTransientBlock());
    expectCoefficients ({ 1, 0.0316228, 0.0316228, 0.999602, 0.158489, 0.999968, 0.999968, 0.982, 0.018, 0 },
                        sustainTransientBlock());
}

// Every coefficient, bit for bit, against the formulas with their constants typed again. The
// parameter values include those at which a constant one unit in the last place away would
// round to another coefficient (0.501 for the filter's high-pass branch and the sustain
// release, the float just above 0.5 for the branch choices); where no float parameter can
// tell a constant from its neighbours (the exponents' double constants), none is needed.
TEST (TransientBlock, CoefficientsMatchThePlainFormulasBitForBit)
{
    // The next float above 0.5 (0.5 + 2^-24), the smallest value that takes the > 0.5 branches.
    const float justAboveHalf = 0x1.000002p-1f;
    // Pairs of parameter index and value; index -1 runs the out-of-range path, which stores
    // nothing.
    const std::pair<int, float> settings[] = {
        { 0, 0.0f }, { 0, 0.3f }, { 0, 0.5f }, { 0, justAboveHalf }, { 0, 1.0f },
        { 1, 0.0f }, { 1, 0.2f }, { 1, 0.5f }, { 1, justAboveHalf }, { 1, 0.501f }, { 1, 1.0f },
        { 2, 0.0f }, { 2, 0.25f }, { 2, 1.0f },
        { 3, 0.0f }, { 3, 0.5f }, { 3, justAboveHalf }, { 3, 0.501f }, { 3, 1.0f },
        { 4, 0.0f }, { 4, 1.0f }, { 5, 0.0f }, { 5, 0.7f }, { 5, 1.0f }, { -1, 0.9f },
    };

    const auto check = [&] (auto makeBlock, const PlainTransientBlock::Parameters& set, const char* name)
    {
        const auto same = [] (const TransientShaperCore& b, const PlainTransientBlock& r)
        {
            const float x[] = { b.gain, b.attackCoef1, b.attackCoef2, b.releaseCoef12, b.attackCoef34,
                                b.releaseCoef3, b.releaseCoef4, b.filterInputCoef, b.filterFeedbackCoef, b.filterDirectCoef };
            const float y[] = { r.gain, r.attackCoef1, r.attackCoef2, r.releaseCoef12, r.attackCoef34,
                                r.releaseCoef3, r.releaseCoef4, r.filterInputCoef, r.filterFeedbackCoef, r.filterDirectCoef };
            // The coefficients and the stored parameters must both agree; memcmp makes the sign of
            // zero count.
            return std::memcmp (x, y, sizeof (x)) == 0 && b.params == r.p;
        };

        // Checked before any setMyParameter call, so the coefficients a new block is built with
        // are held to the formulas too.
        EXPECT_TRUE (same (makeBlock(), PlainTransientBlock (set))) << name << ", its fixed set";

        // Each setting starts from a new block, so no earlier setting carries over.
        for (const auto& [index, value] : settings)
        {
            auto b = makeBlock();
            PlainTransientBlock r (set);
            b.setMyParameter (index, value);
            r.setMyParameter (index, value);
            EXPECT_TRUE (same (b, r)) << name << ", parameter " << index << " = " << value;
        }
    };

    check ([] { return transientBlock(); }, PlainTransientBlock::boostSet, "transientBlock");
    check ([] { return tameTransientBlock(); }, PlainTransientBlock::cutSet, "tameTransientBlock");
    check ([] { return sustainTransientBlock(); }, PlainTransientBlock::sustainSet, "sustainTransientBlock");
}

TEST (TransientBlock, NeutralPointsAreExact)
{
    tameTransientBlock b;
    // At 0.5 the filter takes its lower branch: input 0.5·1.8 + 0.1 = 1.0, feedback 1 − 1.0 = 0
    // and direct 0, so the filter passes its input unchanged.
    b.setMyParameter (3, 0.5f);

    EXPECT_EQ (b.attackCoef1, b.attackCoef2);
    EXPECT_EQ (b.releaseCoef3, b.releaseCoef4);
    EXPECT_EQ (b.gain, 1.0f);
    EXPECT_EQ (b.filterInputCoef, 1.0f);
    EXPECT_EQ (b.filterFeedbackCoef, 0.0f);
    EXPECT_EQ (b.filterDirectCoef, 0.0f);

    // The gain is 10^(2p − 1): p = 1 gives 10^1 and p = 0 gives 10^−1, which must round to exactly
    // 10.0f and 0.1f.
    b.setMyParameter (2, 1.0f);
    EXPECT_EQ (b.gain, 10.0f);
    b.setMyParameter (2, 0.0f);
    EXPECT_EQ (b.gain, 0.1f);
}

TEST (TransientBlock, ParameterBranchesAndIndexGuard)
{
    struct Case
    {
        int index;
        float value;
        float TransientShaperCore::*member;
        double expected;
    };

    // For example, index 0 at 1.0 takes the > 0.5 branch, so attack2 = 10^(−5 + 1) = 1e-4; index 3
    // at 1.0 gives input −1.6 + 0.8 = −0.8 and direct 1.
    const Case cases[] = {
        { 0, 1.0f, &TransientShaperCore::attackCoef2, 1e-4 },
        { 0, 0.0f, &TransientShaperCore::attackCoef1, 1e-4 },
        { 0, 0.5f, &TransientShaperCore::attackCoef2, std::pow (10.0, -1.5) },
        { 1, 1.0f, &TransientShaperCore::releaseCoef4, 1.0 - std::pow (10.0, -3.15) },
        { 1, 0.0f, &TransientShaperCore::releaseCoef3, 1.0 - std::pow (10.0, -3.15) },
        { 3, 1.0f, &TransientShaperCore::filterInputCoef, -0.8 },
        { 3, 1.0f, &TransientShaperCore::filterDirectCoef, 1.0 },
        { 3, 0.0f, &TransientShaperCore::filterInputCoef, 0.1 },
        { 4, 0.0f, &TransientShaperCore::releaseCoef12, 0.99 },
        { 5, 0.0f, &TransientShaperCore::attackCoef34, 1.0 },
        { 5, 1.0f, &TransientShaperCore::attackCoef34, 1e-4 },
    };

    for (const auto& c : cases)
    {
        tameTransientBlock b;
        b.setMyParameter (c.index, c.value);
        // 1e-6 relative plus 1e-7 absolute allows for float rounding of coefficients near 1 and
        // near 0.
        EXPECT_NEAR (b.*(c.member), c.expected, std::abs (c.expected) * 1e-6 + 1e-7)
            << "index " << c.index << " value " << c.value;
    }

    // Indices outside 0 to 5 store nothing but still recompute from the parameters.
    for (int index : { -1, 6, 1000 })
    {
        transientBlock b;
        const auto before = b.params;
        // clearState zeroes the coefficients but keeps params, so only the recompute in the
        // out-of-range call can bring back the new block's values.
        b.clearState();
        b.setMyParameter (index, 0.9f);
        EXPECT_EQ (b.params, before);
        EXPECT_TRUE (sameBits (b, transientBlock())) << index;
    }
}

TEST (TransientBlock, ClearStateThenDefaultSetRestoresTheNewBlock)
{
    transientBlock b;
    auto l = noise (2048, 1), r = noise (2048, 2);
    // Noise first, so that env1 is nonzero and clearState has state to clear.
    b.processBlock (l.data(), r.data(), (int) l.size());
    ASSERT_NE (b.env1, 0.0f);

    b.clearState();
    EXPECT_EQ (b.gain, 0.0f);
    EXPECT_EQ (b.env1, 0.0f);
    EXPECT_EQ (b.params, transientBlock::defaultSet);

    // Each parameter is set to the value it already holds; the call must recompute anyway, since
    // clearState left the coefficients at zero.
    for (int i = 0; i < TransientShaperCore::numParameters; ++i)
        b.setMyParameter (i, transientBlock::defaultSet[(size_t) i]);

    EXPECT_TRUE (sameBits (b, transientBlock()));
}

namespace
{
/** The gain and the coefficients for any parameters, typed from the formulas, as floats. */
std::array<float, 10> formulaCoefficients (const TransientShaperCore::ParameterSet& p)
{
    // Each power is computed in double through powerOfTen and then rounded to float.
    const auto power = [] (double exponent) { return (float) PortableMath::powerOfTen (exponent); };
    // Filter input coefficient: p[3] = 1 gives −0.8 and p[3] = 0 gives 0.1. A NaN fails every >
    // 0.5 test and so takes the lower branches.
    const float fIn = p[3] > 0.5f ? p[3] * -1.6f + 0.8f : p[3] * 1.8f + 0.1f;
    return {
        power ((double) p[2] * 2.0 + -1.0),
        p[0] > 0.5f ? power (-1.5) : power ((double) p[0] * 5.0 + -4.0),
        p[0] > 0.5f ? power ((double) p[0] * -5.0 + 1.0) : power (-1.5),
        1.0f - power ((double) p[4] * -4.0 + -2.0),
        power ((double) p[5] * -4.0),
        p[1] > 0.5f ? 1.0f - power (-4.5) : 1.0f - power ((double) p[1] * -2.7 + -3.15),
        p[1] > 0.5f ? 1.0f - power ((double) p[1] * 2.7 + -5.85) : 1.0f - power (-4.5),
        fIn,
        p[3] > 0.5f ? fIn + 1.0f : 1.0f - fIn,
        p[3] > 0.5f ? 1.0f : 0.0f,
    };
}

std::array<float, 10> coefficientFloats (const TransientShaperCore& b)
{
    return { b.gain, b.attackCoef1, b.attackCoef2, b.releaseCoef12, b.attackCoef34,
             b.releaseCoef3, b.releaseCoef4, b.filterInputCoef, b.filterFeedbackCoef, b.filterDirectCoef };
}

/** Bit for bit, but any NaN matches any NaN. */
bool sameOrBothNaN (const std::array<float, 10>& a, const std::array<float, 10>& b)
{
    // A NaN in only one array still reaches memcmp and fails; NaNs in both arrays skip it,
    // whatever their payload bits.
    for (size_t i = 0; i < a.size(); ++i)
        if (! (std::isnan (a[i]) && std::isnan (b[i])) && std::memcmp (&a[i], &b[i], sizeof (float)) != 0)
            return false;

    return true;
}
} // namespace

// Callers repeat the same values block after block; whatever the block keeps to avoid computing
// them again, every setMyParameter must leave the coefficients of the parameters as they stand:
// after repeats, branch changes, NaN, signed zeros, a clearState, and parameters written directly.
TEST (TransientBlock, EverySetLeavesTheCoefficientsOfTheParameters)
{
    // 0.50000006f is the float just above 0.5. The values 2.5, −1.0, NaN and infinity lie outside
    // 0 to 1, and the coefficients must follow the formulas for them too.
    const float values[] = { 0.0f, -0.0f, 0.3f, 0.5f, 0.50000006f, 0.7f, 1.0f, 2.5f, -1.0f,
                             std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() };
    std::mt19937 rng (16);
    const auto pick = [&rng] (int n) { return (int) (rng() % (unsigned) n); };

    tameTransientBlock b;

    for (int step = 0; step < 4000; ++step)
    {
        const float v = values[pick ((int) std::size (values))];
        const int index = pick (TransientShaperCore::numParameters);

        switch (pick (10))
        {
            case 0:
                b.clearState();
                // After clearState all ten coefficients are 0.0f ({} gives ten zeros), which no
                // longer matches params.
                ASSERT_TRUE (sameOrBothNaN (coefficientFloats (b), {})) << step;
                // The same value again must still bring every coefficient back.
                b.setMyParameter (index, b.params[(size_t) index]);
                break;
            case 1:
            {
                // Written directly, then a call that repeats a stored value or stores none.
                b.params[(size_t) index] = v;
                // other ranges over −1 to 5. At −1 nothing is stored, but the recompute must still
                // pick up the value written directly into params.
                const int other = pick (TransientShaperCore::numParameters + 1) - 1;
                b.setMyParameter (other, other < 0 ? v : b.params[(size_t) other]);
                break;
            }
            case 2:
                // Indices 6 and −3 store nothing but must leave the coefficients matching params.
                b.setMyParameter (pick (2) == 0 ? 6 : -3, v);
                break;
            default:
                b.setMyParameter (index, v);
                break;
        }

        // Checked after every step, so a stale coefficient fails at the step that left it.
        ASSERT_TRUE (sameOrBothNaN (coefficientFloats (b), formulaCoefficients (b.params))) << "step " << step;
    }
}

TEST (TransientBlock, NeutralBlockReturnsItsInput)
{
    // Whatever the filter and the two envelope speeds, attack, sustain and gain at 0.5 leave the audio alone.
    sustainTransientBlock b;
    // In this set, attack, sustain and gain sit at 0.5. Envelopes 1 and 2, and envelopes 3 and 4,
    // then get equal coefficients and stay equal, so d = (e0 − e1) + e2 − e3 is exactly 0 and each
    // sample comes out as x·1.
    b.setMyParameter (3, 0.9f);
    b.setMyParameter (4, 0.1f);
    b.setMyParameter (5, 0.7f);

    const auto l0 = noise (4096, 3), r0 = noise (4096, 4);
    auto l = l0, r = r0;
    b.processBlock (l.data(), r.data(), (int) l.size());

    EXPECT_EQ (l, l0);
    EXPECT_EQ (r, r0);
}

TEST (TransientBlock, AntiPhaseInputIsOnlyScaledByTheGain)
{
    transientBlock b;
    auto l = noise (1024, 5);
    std::vector<float> r (l.size());
    for (size_t i = 0; i < l.size(); ++i)
        r[i] = -l[i];

    const auto l0 = l;
    // Here s = |l + r| = 0, so the envelopes start at 0 and stay there, d is 0, and each output is
    // the double product x·gain rounded to float.
    b.processBlock (l.data(), r.data(), (int) l.size());

    for (size_t i = 0; i < l.size(); ++i)
    {
        ASSERT_EQ (l[i], (float) ((double) l0[i] * (double) b.gain)) << i;
        ASSERT_EQ (r[i], (float) (-(double) l0[i] * (double) b.gain)) << i;
    }
}

TEST (TransientBlock, MatchesTheScalarRuleBitForBit)
{
    for (int width : { 512, 256, 128 })
    {
        // The width limit holds for this iteration, so each width's path is compared with the
        // scalar reference.
        const VectorWidthLimit mode (width);
        transientBlock fast;
        transientBlock reference;
        // 0.8 takes parameter 1's upper branch, where release3 and release4 differ.
        fast.setMyParameter (1, 0.8f);
        reference.setMyParameter (1, 0.8f);

        // Bursts of loud noise with gaps, so that every envelope attacks and releases and d saturates.
        for (int block = 0; block < 8; ++block)
        {
            // 777 samples is odd, so each call also runs a tail shorter than any vector width.
            auto l = noise (777, 10u + (unsigned) block, block % 2 ? 4.0f : 0.05f);
            auto r = noise (777, 20u + (unsigned) block, block % 2 ? 4.0f : 0.05f);
            auto lRef = l, rRef = r;

            fast.processBlock (l.data(), r.data(), (int) l.size());
            referenceProcess (reference, lRef.data(), rRef.data(), (int) lRef.size());

            ASSERT_EQ (0, std::memcmp (l.data(), lRef.data(), l.size() * sizeof (float))) << block << " width " << width;
            ASSERT_EQ (0, std::memcmp (r.data(), rRef.data(), r.size() * sizeof (float))) << block << " width " << width;
            // The state must match too, so that the next block starts both from the same
            // envelopes.
            ASSERT_TRUE (sameBits (fast, reference)) << block << " width " << width;
        }
    }
}

// Blocks run side by side give what each gives alone, call by call, including the end step's
// silence and non-finite resets of one block while the others run on.
TEST (TransientBlock, SideBySideMatchesOneAfterAnother)
{
    for (int width : { 512, 256, 128 })
    {
        for (bool withThird : { true, false })
        {
            transientBlock boost, boostAlone;
            tameTransientBlock cut, cutAlone;
            sustainTransientBlock sustain, sustainAlone;
            // Only the boost pair takes the filter's other branch, and both copies get it, so the
            // side and alone blocks start equal.
            for (auto* b : { static_cast<TransientShaperCore*> (&boost), static_cast<TransientShaperCore*> (&boostAlone) })
                b->setMyParameter (3, 0.9f); // the filter's other branch
            // With withThird false the third slot is null, and processSideBySide runs two blocks;
            // only the first two pairs are compared.
            TransientShaperCore* const side[3] = { &boost, &cut, withThird ? &sustain : nullptr };
            TransientShaperCore* const alone[3] = { &boostAlone, &cutAlone, &sustainAlone };
            const int blocks = withThird ? 3 : 2;

            for (int call = 0; call < 6; ++call)
            {
                std::vector<float> l[3], r[3], lAlone[3], rAlone[3];

                for (int k = 0; k < 3; ++k)
                {
                    // Levels alternate by block and by call, so in one side-by-side call
                    // neighbouring blocks are in different phases, some attacking and some
                    // releasing.
                    const float level = (call + k) % 2 ? 3.0f : 0.02f;
                    l[k] = noise (300, 100u + (unsigned) (call * 3 + k), level);
                    r[k] = noise (300, 200u + (unsigned) (call * 3 + k), level);
                }

                if (call == 2) // block 1 falls silent below its rest level
                {
                    std::fill (l[1].begin(), l[1].end(), 0.0f);
                    std::fill (r[1].begin(), r[1].end(), 0.0f);
                    // Both copies get env1 just under 1e-10, and silent input only releases it, so
                    // the end step puts cut at rest while the other blocks run on.
                    cut.env1 = cutAlone.env1 = 5e-11f;
                }

                if (call == 4) // an infinity drives d to NaN for the rest of the call
                    l[0][150] = std::numeric_limits<float>::infinity();

                if (call == 5)
                    r[1][10] = std::numeric_limits<float>::quiet_NaN();

                for (int k = 0; k < 3; ++k)
                {
                    lAlone[k] = l[k];
                    rAlone[k] = r[k];
                }

                float* const lefts[3] = { l[0].data(), l[1].data(), l[2].data() };
                float* const rights[3] = { r[0].data(), r[1].data(), r[2].data() };
                {
                    const VectorWidthLimit mode (width);
                    TransientShaperCore::processSideBySide (side, lefts, rights, 300);
                }

                {
                    // The alone copies always run at width 128, so each side-by-side width is held
                    // to one result.
                    const VectorWidthLimit mode (128);
                    for (int k = 0; k < blocks; ++k)
                        alone[k]->processBlock (lAlone[k].data(), rAlone[k].data(), 300);
                }

                for (int k = 0; k < blocks; ++k)
                {
                    const auto where = ::testing::Message() << "call " << call << " block " << k << " width " << width;
                    ASSERT_EQ (0, std::memcmp (l[k].data(), lAlone[k].data(), 300 * sizeof (float))) << where;
                    ASSERT_EQ (0, std::memcmp (r[k].data(), rAlone[k].data(), 300 * sizeof (float))) << where;
                    ASSERT_TRUE (sameBits (*side[k], *alone[k])) << where;
                }

                if (call == 2)
                {
                    EXPECT_TRUE (cut.env3 == 0.0f && cut.filterStateLeft == 0.0f); // silence reset
                }

                if (call == 4)
                {
                    EXPECT_TRUE (boost.env3 == 0.0f && boost.filterStateLeft == 0.0f); // non-finite reset
                }
            }
        }
    }
}

TEST (TransientBlock, SilenceResetsTheStateExactly)
{
    transientBlock b;
    auto l = noise (512, 6), r = noise (512, 7);
    b.processBlock (l.data(), r.data(), 512);

    // Silence decays the envelopes; once env1 falls below 1e-10 the block is at rest again.
    std::vector<float> zl, zr;
    auto processSilence = [&]
    {
        zl.assign (4096, 0.0f);
        zr.assign (4096, 0.0f);
        b.processBlock (zl.data(), zr.data(), (int) zl.size());
    };

    processSilence();
    // With zero input the output is yL·d·gain, carried by the filter state and envelopes left from
    // the noise, so the first silent call still sounds.
    bool decayingTail = false;
    for (float x : zl)
        decayingTail = decayingTail || x != 0.0f;
    EXPECT_TRUE (decayingTail);

    int calls = 1;
    // Each silent call shrinks env1 by release12 raised to the 4096th power; the 100-call bound
    // turns a block that never rests into a failure instead of a hang.
    while (b.env1 != 0.0f && calls < 100)
    {
        processSilence();
        ++calls;
    }

    ASSERT_LT (calls, 100);
    // At rest the whole state equals a new block's, and from then on silence gives exact zeros.
    EXPECT_TRUE (sameBits (b, transientBlock()));
    processSilence();
    for (float x : zl)
        ASSERT_EQ (x, 0.0f);
}

TEST (TransientBlock, EmptyCallsTouchNoSampleButRunTheEndStep)
{
    transientBlock b;
    // 5e-11 is under the rest level, so even a zero-length call runs the end step and zeroes env3.
    b.env1 = 5e-11f;
    b.env3 = 0.25f;
    float l = 0.75f, r = -0.5f;
    b.processBlock (&l, &r, 0);
    EXPECT_EQ (l, 0.75f);
    EXPECT_EQ (r, -0.5f);
    EXPECT_EQ (b.env3, 0.0f);

    b.env1 = 0.5f;
    b.env3 = 0.25f;
    // With env1 at 0.5, above the rest level, a negative count leaves the state as it was.
    b.processBlock (&l, &r, -3);
    EXPECT_EQ (b.env1, 0.5f);
    EXPECT_EQ (b.env3, 0.25f);

    // The rest level 1e-10 lies between these two floats.
    b.env1 = std::nextafter (1e-10f, 0.0f);
    b.processBlock (&l, &r, 0);
    // 1e-10f itself lies above the double 1e-10, so at that env1 the block keeps its state.
    EXPECT_EQ (b.env3, 0.0f);
    b.env1 = 1e-10f;
    b.env3 = 0.25f;
    b.processBlock (&l, &r, 0);
    EXPECT_EQ (b.env3, 0.25f);
}

// A state the block cannot carry, non-finite or at 2^64 and beyond (a finite double too large
// for a float included), sends the block back to rest at the end of the call, and it says so.
TEST (TransientBlock, RestartsAfterAStateItCannotCarry)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();

    struct Case
    {
        float bad;
        bool bothChannels, wholeBlock;
    };

    // wholeBlock fills indices 0 to 255, otherwise only index 100 is set; bothChannels writes the
    // same value into r as well.
    const Case cases[] = {
        { nan, false, false }, { inf, false, false }, { -inf, true, false },
        { 3.4e38f, true, true },  // |l + r| beyond float's range: finite in double, not as float
        { 3e38f, true, false },   // finite as float, but far beyond any audio
        { -2e38f, false, true }, { 1e30f, false, false }, { 1.9e19f, true, true },
    };

    for (const auto& c : cases)
    {
        transientBlock b;
        auto l = noise (256, 8), r = noise (256, 9);
        for (int i = c.wholeBlock ? 0 : 100; i < (c.wholeBlock ? 256 : 101); ++i)
        {
            l[(size_t) i] = c.bad;
            if (c.bothChannels)
                r[(size_t) i] = c.bad;
        }

        b.processBlock (l.data(), r.data(), 256);
        // After the call every field, coefficients included, equals a new block's.
        EXPECT_TRUE (sameBits (b, transientBlock())) << c.bad;
        EXPECT_TRUE (b.takeRestartNotice()) << c.bad;
        // The notice is read once: a second take returns false.
        EXPECT_FALSE (b.takeRestartNotice()) << c.bad;

        auto cl = noise (256, 8), cr = noise (256, 9);
        b.processBlock (cl.data(), cr.data(), 256);
        for (size_t i = 0; i < cl.size(); ++i)
            ASSERT_TRUE (std::isfinite (cl[i]) && std::isfinite (cr[i])) << c.bad << " at " << i;
    }

    // Loud audio and a silence reset are no restart.
    transientBlock b;
    // A level of ±40 is loud but far below 2^64, so the state stays carriable.
    auto l = noise (4096, 1, 40.0f), r = noise (4096, 2, 40.0f);
    b.processBlock (l.data(), r.data(), 4096);
    EXPECT_FALSE (b.takeRestartNotice());
    // A zero-length call with env1 under the rest level resets through the silence path, which
    // raises no notice.
    b.env1 = 5e-11f;
    b.processBlock (l.data(), r.data(), 0);
    EXPECT_TRUE (sameBits (b, transientBlock()));
    EXPECT_FALSE (b.takeRestartNotice());
}
