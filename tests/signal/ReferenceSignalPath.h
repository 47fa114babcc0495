/*
 * Renders the processor's stereo signal path from its formulas, for bit-for-bit comparison with
 * the processor. Each call works in stages. The gained input is copied into separate vectors for
 * detection, boost, cut, reverb and sustain, and each copy is filtered over the whole block. A
 * per-sample loop then derives transient weights. After that come the attack branch, the sustain
 * branch, the start-up mute and the output stage. The detector envelopes, the three transient
 * blocks, the reverb, the averaging counter and the mute counter all persist between calls. Blocks
 * must therefore be fed in order to one instance, matching what the processor saw.
 */
#pragma once

#include "PlainTransientBlock.h"
#include "ReferenceAmbience.h"
#include "dsp/PortableMath.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>
#include <vector>

/**
    A plain, unoptimised rendering of the signal path written directly from its formulas, one
    step after the other with a fresh vector per buffer, for comparison with the processor.
    It assumes a stereo block that passes the silence gate. Every constant is typed here or in
    PlainTransientBlock, none taken from the product; the reverb is JUCE's own.
*/
class ReferenceSignalPath
{
public:
    struct Settings
    {
        float A = 0.5f, S = 0.5f, IG = 0.5f, OG = 0.5f, DW = 1.0f, ON = 1.0f;
    };

    // Parameters are applied between two sample-rate setups: the second setSampleRate and reset
    // run after setParameters, so the reverb starts at the real rate with those parameters already
    // in place.
    explicit ReferenceSignalPath (double sampleRateToUse) : sampleRate (sampleRateToUse)
    {
        reverb.setSampleRate (44100.0);
        reverb.reset();
        reverb.setParameters (referenceAmbience());
        reverb.setSampleRate (sampleRate);
        reverb.reset();
    }

    void process (std::vector<float>& left, std::vector<float>& right, const Settings& p)
    {
        // Added to every sample after the input gain and taken off again before the output gain,
        // so a muted block leaves as (0 - K) times 2 * OG rather than as zero.
        const double K = 2.3283064370807974e-10;
        const int n = (int) left.size();
        float* out[2] = { left.data(), right.data() };

        // Copies taken before any gain; the dry/wet mix and the off setting use these.
        std::vector<float> dry[2] = { left, right };

        for (auto* ch : out)
            for (int i = 0; i < n; ++i)
                ch[i] = (p.IG + p.IG) * (float) ((double) ch[i] + K);

        // Every copy holds the gained signal because it is taken after the gain loop; each path
        // then works on its own copy.
        std::vector<float> detect[2] = { left, right }, trans[2] = { left, right }, tame[2] = { left, right };
        std::vector<float> rev[2] = { left, right }, sus[2] = { left, right };

        // Detector coefficients for this block.
        const auto q = [&] (double T) { return PortableMath::powerOfOneThousandth (1.0 / (((double) (int) sampleRate * T) * 0.0001)); };
        const double envAttack = q (400), envRelease = q (3600), gateRise = q (360), gateFall = q (320);

        // Two passes of the same block over trans in place, so its state advances twice per call.
        boost.processBlock (trans[0].data(), trans[1].data(), n);
        boost.processBlock (trans[0].data(), trans[1].data(), n);

        const float x = (0.5f - p.A) * 2.0f;
        // For A at or below 0.5, x = (0.5 - A) * 2 lowers parameter 0 from 0.5 down to 0.3 at A =
        // 0; above 0.5, x is negative and the parameter stays 0.5.
        cut.setMyParameter (0, (float) (0.5 + (x >= 0.0f ? (double) x * -0.2 : -0.0)));
        // Hc equals 0.5 - A below the centre (0.5 at A = 0) and 0 otherwise, so the tame weighting
        // only acts when attack is cut.
        const float Hc = (p.A - 0.5f) * 2.0f > 0.0f ? 0.0f : std::fabs ((p.A - 0.5f) * 2.0f) * 0.5f;
        cut.processBlock (tame[0].data(), tame[1].data(), n);
        cut.processBlock (tame[0].data(), tame[1].data(), n);

        reverb.processStereo (rev[0].data(), rev[1].data(), n);

        for (int i = 0; i < n; ++i)
        {
            float W[2];

            for (int c = 0; c < 2; ++c)
            {
                const float m = std::fabs (detect[c][(size_t) i]);
                const double a = m;
                // One-pole follower of |x| that uses the attack coefficient while the level rises
                // above the envelope and the release coefficient otherwise.
                env[c] = a + (env[c] - a) * (a > env[c] ? envAttack : envRelease);
                const float e = (float) env[c];
                // flag is 1 only while the sample exceeds its envelope by more than 0.096; the
                // gate glides toward it, so W runs from 0 up to 2.56 (gate 1 times 0.128 times
                // 20).
                const double flag = (m > e && m - e > 0.096f) ? 1.0 : 0.0;
                gate[c] = flag + (gate[c] - flag) * (flag > gate[c] ? gateRise : gateFall);
                W[c] = (float) ((gate[c] * 0.128) * 20.0);
            }

            // Only the left weight is averaged. count runs 0..512, so a mean is pushed on every
            // 513th sample, from the 512 samples before it; the triggering sample adds nothing.
            // count and sum carry across calls.
            if (count >= 512)
            {
                pushed.push_back (sum / 512.0f);
                count = 0;
                sum = 0.0f;
            }
            else
            {
                ++count;
                sum = W[0] + sum;
            }

            for (int c = 0; c < 2; ++c)
            {
                float& t = trans[c][(size_t) i];
                t = (W[c] + 1.0f) * t;
                float& u = tame[c][(size_t) i];
                // Divide, reduce, then apply the make-up 1 + 0.2 Hc; with W = 0 only the make-up
                // acts, for example 1.1 at A = 0.
                u = u / ((W[c] * Hc) * 4.0f + 1.0f);
                u = ((W[c] * u) * Hc) * -0.1f + u;
                u = (Hc * 0.2f + 1.0f) * u;
            }
        }

        const auto limit = [] (float v) { return std::min (5.0f, std::max (-5.0f, v)); };
        const float M = (p.A - 0.5f) * 2.0f;

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < n; ++i)
            {
                // At A = 0.5, M is 0 and the signal passes unchanged; at A = 1, b = limit(0.4 t)
                // and the sum is scaled by 0.75.
                if (M >= 0.0f)
                {
                    const float b = limit ((M * trans[c][(size_t) i]) * (M * -0.6f + 1.0f));
                    out[c][i] = (b + out[c][i]) * (M * -0.25f + 1.0f);
                }
                else
                {
                    // Cut branch: the output is the limited tame path alone, times 1 + 0.6 (0.5 -
                    // A). For A = 0, IG = 1 and a steady input of 4, the path gives 8, then 8.8,
                    // clamped to 5, then times 1.29999995.
                    out[c][i] = limit (tame[c][(size_t) i]) * ((0.5f - p.A) * 2.0f * 0.29999995f + 1.0f);
                }
            }

        if (p.S >= 0.5f)
        {
            const float Ls = (p.S - 0.5f) * 2.0f;
            const float Mp = std::max (0.0f, (p.A - 0.5f) * 2.0f);
            sustain.setMyParameter (0, 0.5f);
            sustain.setMyParameter (1, Ls * 0.4f + 0.5f);
            sustain.setMyParameter (5, Ls * -0.1f + 0.2f);
            // g runs from 0.5 to 1 as Ls + Mp goes from 0 to 2. lastQ is 1.0034333 at the defaults
            // (g = 0.5) and 0 at A = S = 1 (g = 1, R = 0).
            const float g = ((Ls + Mp) * 0.5f) * 0.5f + 0.5f;
            const double R = PortableMath::naturalLog (g);
            sustain.processBlock (sus[0].data(), sus[1].data(), n);
            sustain.processBlock (sus[0].data(), sus[1].data(), n);
            lastQ = (float) ((R * 8.685889638065037 + 6.0) / -6.0 + 1.0);
            lastMp = Mp;

            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < n; ++i)
                {
                    float& o = out[c][i];
                    // The output becomes (Mp + lastQ) times itself plus Ls times the sustain path,
                    // and then gains 0.18 Ls of the reverb.
                    o = o * Mp + (o * lastQ + Ls * sus[c][(size_t) i]);
                    o = (Ls * rev[c][(size_t) i]) * 0.18f + o;
                }
        }
        else
        {
            const float Ln = (0.5f - p.S) * 2.0f;
            sustain.setMyParameter (0, 0.5f);
            sustain.setMyParameter (1, Ln * -0.4f + 0.5f);
            sustain.setMyParameter (5, (float) ((double) Ln * 0.6000000000000001 + 0.2));

            // Cutting sustain runs the block three times over the output itself, not over a copy.
            for (int pass = 0; pass < 3; ++pass)
                sustain.processBlock (out[0], out[1], n);

            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < n; ++i)
                    out[c][i] = out[c][i] * (Ln * 0.15f + 1.0f);
        }

        // Counts calls up to 10000; call k mutes its block if the block is longer than k, then
        // disarms. Lengths 1, 2, 3, 5 leave calls 1 to 3 alone and mute the fourth. After 10000
        // short calls, nothing is ever muted.
        if (muteCounter < 10000)
        {
            ++muteCounter;

            if (muteCounter < n)
            {
                muteCounter = 10000;
                for (auto* ch : out)
                    std::fill (ch, ch + n, 0.0f);
            }
        }

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < n; ++i)
            {
                float o = (float) ((double) out[c][i] - K);
                o = (p.OG + p.OG) * o;
                o = p.DW * o + (1.0f - p.DW) * dry[c][(size_t) i];
                // With ON below 0.5, the untouched input is returned.
                out[c][i] = p.ON < 0.5f ? dry[c][(size_t) i] : o;
            }
    }

    // Exposed for tests: the 512-sample means, and the make-up terms from the latest call that
    // boosted sustain.
    std::vector<float> pushed;
    float lastQ = 0.0f, lastMp = 0.0f;

private:
    double sampleRate;
    PlainTransientBlock boost { PlainTransientBlock::boostSet };
    PlainTransientBlock cut { PlainTransientBlock::cutSet };
    PlainTransientBlock sustain { PlainTransientBlock::sustainSet };
    juce::Reverb reverb;
    // Per-channel envelope and gate, starting at 0 and kept across calls.
    double env[2] {}, gate[2] {};
    int count = 0;
    float sum = 0.0f;
    int muteCounter = 0;
};
