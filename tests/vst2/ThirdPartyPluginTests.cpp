// Debian's Linux VST 2.4 plug-ins, loaded by the test host: the interface layer must read
// records and texts written by other toolkits exactly as they meant them. The expected
// identities come from the plug-ins' own other formats (the LADSPA descriptors of the Zam
// plug-ins, the metadata table of LSP).

#include "HostedVstPlugin.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <juce_core/juce_core.h>

namespace
{
struct KnownPlugin
{
    const char* path;
    const char* name;
    const char* vendor;
    std::int32_t uniqueId;
};

const KnownPlugin knownPlugins[] = {
    { "/usr/lib/vst/ZamComp-vst.so", "ZamComp", "Damien Zammit", vst2::fourCharCode ('Z', 'C', 'M', 'P') },
    { "/usr/lib/vst/ZamTube-vst.so", "ZamTube", "Damien Zammit", vst2::fourCharCode ('Z', 'T', 'U', 'B') },
    { "/usr/lib/vst/ZamDelay-vst.so", "ZamDelay", "Damien Zammit", vst2::fourCharCode ('Z', 'M', 'D', 'L') },
    { "/usr/lib/vst/lsp-plugins/compressor-stereo.so", "Compressor Stereo", "LSP VST", vst2::fourCharCode ('u', 'n', 's', 'c') },
    { "/usr/lib/vst/lsp-plugins/compressor-mono.so", "Compressor Mono", "LSP VST", vst2::fourCharCode ('b', 'g', 's', 'y') },
};

class ThirdPartyPlugin : public testing::TestWithParam<KnownPlugin>
{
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

    if (! juce::File (known.path).existsAsFile())
        GTEST_SKIP() << known.path << " is not installed (zam-plugins, lsp-plugins-vst)";

    // Kept mapped until the process ends: what these libraries allocate and never free stays
    // reachable from their globals instead of showing up as leaks of this test.
    // LSP's small per-plug-in libraries load one shared core library beside them.
    ASSERT_NE (dlopen (known.path, RTLD_NOW | RTLD_NODELETE), nullptr);

    for (const auto& core : juce::File (known.path).getParentDirectory().findChildFiles (juce::File::findFiles, false, "lsp-plugins-vst2-*.so"))
        dlopen (core.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_NODELETE);

    HostedVstPlugin plugin (known.path);
    ASSERT_TRUE (plugin.isLoaded()) << plugin.getError();
    EXPECT_EQ (plugin.getEffectName(), known.name);
    EXPECT_EQ (plugin.getVendorString(), known.vendor);
    EXPECT_EQ (plugin.getUniqueId(), known.uniqueId)
        << HostedVstPlugin::uniqueIdAsText (plugin.getUniqueId()) << " instead of " << HostedVstPlugin::uniqueIdAsText (known.uniqueId);
    EXPECT_EQ (plugin.dispatch (vst2::effGetVstVersion), 2400);
    EXPECT_GT (plugin.getNumParameters(), 0);
    EXPECT_FALSE (plugin.getParameterName (0).empty());

    // A few blocks of audio through it, as the test host renders.
    plugin.start();
    juce::AudioBuffer<float> input (2, 512), output (std::max (1, plugin.getNumOutputs()), 512);
    input.clear();
    output.clear();
    plugin.process (input, output, 0, 512);
    plugin.stop();
}

INSTANTIATE_TEST_SUITE_P (Debian, ThirdPartyPlugin, testing::ValuesIn (knownPlugins), fileName);
