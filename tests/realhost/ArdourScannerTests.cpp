// Both built plug-ins as Ardour indexes them: its VST 2.4 scanner loads each binary in a
// process of its own and records what the plug-in says about itself.

#include "ArdourInstallation.h"

#include <gtest/gtest.h>

namespace
{
struct ScannedPlugin
{
    const char* path;
    const char* name;
    // The VST unique ID the build reports. The scanner records it as a decimal string, so
    // 0x5138316B is expected as "1362637163".
    std::int32_t uniqueId;
};

const ScannedPlugin builds[] = {
    { HOLMDARVEN64_SO, "HOLMDARVEN64", 0x5138316B }, // 'Q81k'
    { HOLMDARVEN_SO, "HOLMDARVEN", 0x57763963 },     // 'Wv9c'
};

class ArdourScanner : public testing::TestWithParam<ScannedPlugin>
{
};

// Each instantiation is named after its build's name, so both entries need distinct names made
// only of letters, digits and underscores.
std::string buildName (const testing::TestParamInfo<ScannedPlugin>& info) { return info.param.name; }

// Lets gtest show a parameter by its name in failure messages instead of dumping the struct's
// bytes.
void PrintTo (const ScannedPlugin& plugin, std::ostream* os) { *os << plugin.name; }
} // namespace

TEST_P (ArdourScanner, ReportsThePluginsIdentityAndStereoBuses)
{
    const auto ardour = ArdourInstallation::find();

    if (! ardour)
        GTEST_SKIP() << "Ardour is not installed";

    // Only a unique name is taken from the temporary file. The directory is created under it and
    // removed at the end.
    const juce::TemporaryFile folderName;
    const auto folder = folderName.getFile();
    ASSERT_TRUE (folder.createDirectory());
    const juce::File plugin (GetParam().path);
    const auto log = folder.getChildFile ("scan.log");

    // A non-zero exit fails the test at once, and the scanner's log is printed with the failure.
    ASSERT_EQ (ardour->run (ardour->scanner().getFullPathName().quoted() + " --force " + plugin.getFullPathName().quoted(),
                            folder, plugin.getParentDirectory(), log),
               0)
        << log.loadFileAsString();

    // Null means the scanner left no readable result in the folder.
    const auto cache = ArdourInstallation::scanResult (folder);
    ASSERT_NE (cache, nullptr) << log.loadFileAsString();
    EXPECT_EQ (cache->getStringAttribute ("binary"), plugin.getFullPathName());
    const auto* info = cache->getChildByName ("VST2Info");
    ASSERT_NE (info, nullptr);
    EXPECT_EQ (cache->getNumChildElements(), 1) << "one plug-in per binary";

    // Every attribute is compared as a string, which is why the ID is formatted in decimal.
    const std::pair<const char*, juce::String> expected[] = {
        { "id", juce::String (GetParam().uniqueId) },
        { "name", GetParam().name },
        { "creator", "Malverdo" },
        { "category", "Effect" },
        { "n_inputs", "2" },
        { "n_outputs", "2" },
        { "n_midi_inputs", "0" },
        { "n_midi_outputs", "0" },
        { "is_instrument", "0" },
        { "can_process_replace", "1" },
        { "has_editor", "1" },
    };

    // The attribute name goes into the failure message, so a mismatch shows which field differs.
    for (const auto& [attribute, value] : expected)
        EXPECT_EQ (info->getStringAttribute (attribute), value) << attribute;

    folder.deleteRecursively();
}

// ValuesIn runs the test once for each entry of `builds`.
INSTANTIATE_TEST_SUITE_P (BothBuilds, ArdourScanner, testing::ValuesIn (builds), buildName);
