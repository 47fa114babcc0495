// Debian's Linux VST 2.4 plug-ins, loaded by the test host: the interface layer must read
// records and texts written by other toolkits exactly as they meant them, and carry their
// audio both ways. The expected identities come from the plug-ins' own other formats (the
// LADSPA descriptors of the Zam plug-ins, the metadata table of LSP); the settings that pass
// audio through or change its level come from their parameter texts (dry/wet, bypass, gains).

#include "HostedVstPlugin.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cmath>
#include <utility>
#include <vector>

#include <juce_core/juce_core.h>

namespace
{
/** A parameter by its name, and the normalised value to give it. */
using Setting = std::pair<const char*, float>;

/** A gain setting and which way it moves the plug-in's output level from its defaults. */
struct LevelChange
{
    Setting setting;
    bool louder;
};

struct KnownPlugin
{
    const char* path;
    const char* name;
    const char* vendor;
    std::int32_t uniqueId;
    bool passesThrough;                 // whether passThrough gives the input back unchanged
    std::vector<Setting> passThrough;   // on top of the defaults
    LevelChange levelChange;
};

/** Names the plug-in in test reports instead of dumping the record's bytes. */
void PrintTo (const KnownPlugin& known, std::ostream* os) { *os << known.name; }

const KnownPlugin knownPlugins[] = {
    // A quiet signal stays under the compressor's default threshold of 0 dB, with no makeup gain.
    { "/usr/lib/vst/ZamComp-vst.so", "ZamComp", "Damien Zammit", vst2::fourCharCode ('Z', 'C', 'M', 'P'),
      true, {}, { { "Makeup", 0.5f }, true } },
    // A tube stage has no neutral setting; its input level still sets how loud it sounds.
    { "/usr/lib/vst/ZamTube-vst.so", "ZamTube", "Damien Zammit", vst2::fourCharCode ('Z', 'T', 'U', 'B'),
      false, {}, { { "Input level", 0.1f }, false } },
    { "/usr/lib/vst/ZamDelay-vst.so", "ZamDelay", "Damien Zammit", vst2::fourCharCode ('Z', 'M', 'D', 'L'),
      true, { { "Dry/Wet", 0.0f } }, { { "Output Gain", 0.5f }, false } },
    { "/usr/lib/vst/lsp-plugins/compressor-stereo.so", "Compressor Stereo", "LSP VST", vst2::fourCharCode ('u', 'n', 's', 'c'),
      true, { { "bypass", 1.0f } }, { { "g_out", 0.3f }, false } },
    { "/usr/lib/vst/lsp-plugins/compressor-mono.so", "Compressor Mono", "LSP VST", vst2::fourCharCode ('b', 'g', 's', 'y'),
      true, { { "bypass", 1.0f } }, { { "g_out", 0.3f }, false } },
};

/** A level change counts when the output's level moves by more than this factor (6 dB). */
constexpr double levelChangeFactor = 2.0;

constexpr int blockLength = 512;
constexpr int numBlocks = 8;

/** A 1 kHz sine at a quarter of full scale: quiet enough for the compressors to leave alone. */
juce::AudioBuffer<float> testTone (int numChannels)
{
    constexpr double frequency = 1000.0, amplitude = 0.25;
    juce::AudioBuffer<float> tone (numChannels, blockLength * numBlocks);

    for (int c = 0; c < numChannels; ++c)
        for (int i = 0; i < tone.getNumSamples(); ++i)
            tone.setSample (c, i, (float) (amplitude * std::sin (juce::MathConstants<double>::twoPi * frequency * i / 44100.0)));

    return tone;
}

/** Loads a fresh instance, applies the settings and renders the tone through it block by block. */
juce::AudioBuffer<float> render (const KnownPlugin& known, const std::vector<Setting>& settings,
                                 const juce::AudioBuffer<float>& input)
{
    HostedVstPlugin plugin (known.path);
    EXPECT_TRUE (plugin.isLoaded()) << plugin.getError();

    for (const auto& [name, value] : settings)
    {
        const int index = plugin.findParameter (name);
        EXPECT_GE (index, 0) << name;
        plugin.setParameter (index, value);
    }

    plugin.start();
    juce::AudioBuffer<float> output (std::max (1, plugin.getNumOutputs()), input.getNumSamples());
    output.clear();
    for (int start = 0; start < input.getNumSamples(); start += blockLength)
        plugin.process (input, output, start, blockLength);
    plugin.stop();
    return output;
}

/** The level of the first channel's second half, after any smoothing has settled. */
double settledLevel (const juce::AudioBuffer<float>& buffer)
{
    const int half = buffer.getNumSamples() / 2;
    return buffer.getRMSLevel (0, half, half);
}

class ThirdPartyPlugin : public testing::TestWithParam<KnownPlugin>
{
protected:
    void SetUp() override
    {
        const auto& known = GetParam();

        if (! juce::File (known.path).existsAsFile())
            GTEST_SKIP() << known.path << " is not installed (zam-plugins, lsp-plugins-vst)";

        // Kept mapped until the process ends: what these libraries allocate and never free stays
        // reachable from their globals instead of showing up as leaks of this test.
        // LSP's small per-plug-in libraries load one shared core library beside them.
        ASSERT_NE (dlopen (known.path, RTLD_NOW | RTLD_NODELETE), nullptr);

        for (const auto& core : juce::File (known.path).getParentDirectory().findChildFiles (juce::File::findFiles, false, "lsp-plugins-vst2-*.so"))
            dlopen (core.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_NODELETE);
    }
};

std::string fileName (const testing::TestParamInfo<KnownPlugin>& info)
{
    return juce::File (info.param.path).getFileNameWithoutExtension().retainCharacters (
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789").toStdString();
}
} // namespace

TEST_P (ThirdPartyPlugin, ReportsItsNameVendorAndUniqueId)
{
    const auto& known = GetParam();

    HostedVstPlugin plugin (known.path);
    ASSERT_TRUE (plugin.isLoaded()) << plugin.getError();
    EXPECT_EQ (plugin.getEffectName(), known.name);
    EXPECT_EQ (plugin.getVendorString(), known.vendor);
    EXPECT_EQ (plugin.getUniqueId(), known.uniqueId)
        << HostedVstPlugin::uniqueIdAsText (plugin.getUniqueId()) << " instead of " << HostedVstPlugin::uniqueIdAsText (known.uniqueId);
    EXPECT_EQ (plugin.dispatch (vst2::effGetVstVersion), 2400);
    EXPECT_GT (plugin.getNumParameters(), 0);
    EXPECT_FALSE (plugin.getParameterName (0).empty());
}

TEST_P (ThirdPartyPlugin, PassesAudioAndFollowsItsGain)
{
    const auto& known = GetParam();
    const auto tone = testTone (2); // the last channel repeats for plug-ins with more inputs

    // What passes through comes back sample for sample on every output.
    if (known.passesThrough)
    {
        const auto passed = render (known, known.passThrough, tone);

        for (int c = 0; c < passed.getNumChannels(); ++c)
            for (int i = 0; i < passed.getNumSamples(); ++i)
                ASSERT_NEAR (passed.getSample (c, i), tone.getSample (0, i), 1.0e-6f) << "channel " << c << ", sample " << i;
    }

    // A gain moves the level from the defaults' the way its text says.
    const double defaultLevel = settledLevel (render (known, {}, tone));
    const double changedLevel = settledLevel (render (known, { known.levelChange.setting }, tone));
    ASSERT_GT (defaultLevel, 0.0);

    if (known.levelChange.louder)
        EXPECT_GT (changedLevel, defaultLevel * levelChangeFactor);
    else
        EXPECT_LT (changedLevel, defaultLevel / levelChangeFactor);
}

INSTANTIATE_TEST_SUITE_P (Debian, ThirdPartyPlugin, testing::ValuesIn (knownPlugins), fileName);
