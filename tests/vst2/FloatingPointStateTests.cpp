// The built plug-in driven by a host that runs with another floating-point state than the usual
// one: exceptions unmasked (as Delphi- and C++Builder-built hosts run: invalid operation,
// division by zero and overflow), only the invalid operation unmasked, the x87 unit at 24-bit
// precision (what Direct3D 9 leaves), or flags already raised. No call may trap, each must give
// the host its state back exactly, and the output must be the usual state's bit for bit, bad
// samples and bad parameters included.

#include "HostFloatingPointState.h"
#include "HostedVstPlugin.h"
#include "PercussiveSignal.h"
#include "processor/state/ParameterLayout.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace
{
constexpr int blockSize = 256;
constexpr int numBlocks = 24;

struct HostState
{
    const char* name;
    HostFloatingPointState state;
};

/** Runs one call into the plug-in as the host would, with its state, and checks that the state
    comes back as it was; the test's own state is put back before anything else runs. Loading a
    library, Wine's loader itself raises the x87 inexact flag, whatever the library: there only
    the plug-in's part is compared. */
enum class X87Flags { compared, leftToTheSystemLoader };

template <typename Call>
void callAsHost (const HostState& host, const std::string& what, Call&& call, X87Flags x87Flags = X87Flags::compared)
{
    const auto usual = HostFloatingPointState::current();
    host.state.apply();
    // As the CPU holds it (the x87 control word's reserved bit 6 reads as 1).
    const auto before = HostFloatingPointState::current();
    call();
    auto after = HostFloatingPointState::current();
    usual.apply();

    if (x87Flags == X87Flags::leftToTheSystemLoader)
        after.x87Flags = before.x87Flags;

    EXPECT_TRUE (after == before) << host.name << ", " << what << ": control word " << std::hex << after.controlWord
                                  << ", x87 flags " << after.x87Flags << ", MXCSR " << after.mxcsr << " instead of "
                                  << before.controlWord << ", " << before.x87Flags << ", " << before.mxcsr;
}

juce::AudioBuffer<float> inputBlock (int k)
{
    static const std::vector<float> music[2] = { testsignal::percussive (numBlocks * blockSize, 0, 2000),
                                                 testsignal::percussive (numBlocks * blockSize, 1, 2000) };
    juce::AudioBuffer<float> b (2, blockSize);

    for (int ch = 0; ch < 2; ++ch)
        b.copyFrom (ch, 0, music[ch].data() + (size_t) k * blockSize, blockSize);

    // Silence, denormals, and one bad sample each in the blocks that follow them.
    const float bad[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(), 1e38f, -3.4e38f };

    if (k == 3)
        b.clear();
    else if (k == 4)
        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::fill (b.getWritePointer (ch), std::numeric_limits<float>::denorm_min(), blockSize);
    else if (k >= 6 && k < 6 + (int) std::size (bad))
        b.setSample ((k % 2), blockSize / 3, bad[k - 6]);

    return b;
}

/** A session of the plug-in: blocks with bad samples, bad parameter values, a rate that is not a
    number, its display texts; every call through callAsHost. Returns the output. */
std::vector<float> session (const HostState& host)
{
    std::vector<float> output;
    std::unique_ptr<HostedVstPlugin> plugin;

    callAsHost (host, "loading", [&] {
        plugin = std::make_unique<HostedVstPlugin> (HOLMDARVEN_PLUGIN_UNDER_TEST, HostedVstPlugin::HostSettings { vst2::vstVersion2400, 48000.0, blockSize });
    }, X87Flags::leftToTheSystemLoader);
    EXPECT_TRUE (plugin->isLoaded()) << plugin->getError();
    callAsHost (host, "resuming", [&] { plugin->start(); });

    const auto processBlock = [&] (int k) {
        const auto in = inputBlock (k);
        juce::AudioBuffer<float> out (2, blockSize);
        out.clear();
        callAsHost (host, "processing block " + std::to_string (k), [&] { plugin->process (in, out, 0, blockSize); });

        for (int ch = 0; ch < 2; ++ch)
            output.insert (output.end(), out.getReadPointer (ch), out.getReadPointer (ch) + blockSize);
    };

    for (int k = 0; k < 12; ++k)
        processBlock (k);

    // Parameter values a host may send: each is processed with, then the usual value again.
    const float badValues[] = { 1e38f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN() };
    int k = 12;

    for (float value : badValues)
        for (int index : { ParameterLayout::attackParam, ParameterLayout::sustainParam, ParameterLayout::inGainParam })
        {
            callAsHost (host, "setParameter", [&] { plugin->setParameter (index, value); });
            callAsHost (host, "getParameter", [&] { output.push_back (plugin->getParameter (index)); });
            callAsHost (host, "parameter text", [&] { plugin->getParameterDisplay (index); });
            processBlock (k++ % numBlocks);
            callAsHost (host, "setParameter", [&] { plugin->setParameter (index, 0.7f); });
        }

    // A rate that is not a number, then a resume.
    callAsHost (host, "suspending", [&] { plugin->dispatch (vst2::effMainsChanged, 0, 0); });
    callAsHost (host, "setting the rate NaN", [&] {
        plugin->dispatch (vst2::effSetSampleRate, 0, 0, nullptr, std::numeric_limits<float>::quiet_NaN());
    });
    callAsHost (host, "resuming", [&] { plugin->dispatch (vst2::effMainsChanged, 0, 1); });
    processBlock (0);
    processBlock (1);

    callAsHost (host, "closing", [&] { plugin.reset(); });
    return output;
}

bool sameBits (const std::vector<float>& a, const std::vector<float>& b)
{
    return a.size() == b.size() && std::memcmp (a.data(), b.data(), a.size() * sizeof (float)) == 0;
}
} // namespace

TEST (FloatingPointState, NoCallTrapsOrChangesTheHostsStateAndTheOutputStaysTheUsualOne)
{
    const auto usual = HostFloatingPointState::current();
    const HostState hosts[] = {
        { "Delphi and C++Builder hosts: invalid, zero divide and overflow unmasked", { 0x1332, 0, 0x1900 } },
        { "invalid operation unmasked", { 0x037e, 0, 0x1f00 } },
        { "x87 at 24-bit precision, MXCSR flags raised", { 0x007f, 0, 0x1f80 | 0x3f } },
        { "x87 at 53-bit precision, rounding toward zero", { 0x0e7f, 0, 0x7f80 } },
    };
    const auto expected = session ({ "usual", usual });

    for (const auto& host : hosts)
    {
        const auto output = session (host);
        EXPECT_TRUE (sameBits (output, expected)) << host.name;
    }
}
