// HOLMDARVEN64 inside an Ardour session: a track records the dummy audio backend's impulse
// generator, the plug-in is inserted after it with some parameters set, the session is saved
// (the plug-in's state goes into it as a chunk), and Ardour's exporter loads the session again
// and renders it through the master bus. The generator spaces its impulses differently on every
// run, so the expected output comes from the recording itself, rendered in-process by the
// project's own host with the same settings and the same blocks: the two must agree bit for bit.

#include "ArdourInstallation.h"
#include "HostedVstPlugin.h"
#include "WavFile.h"

#include <gtest/gtest.h>

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
using Settings = std::vector<std::pair<int, float>>; // parameter index, value

constexpr double sessionRate = 48000.0; // as the script creates the session
// Ardour's exporter starts with a shorter cycle, so the recording does not start on a block
// boundary of the plug-in's; the candidate phases are tried in these steps.
constexpr int phaseStep = 64;

// The largest difference between the export (after its lead-in) and `expected` over the first
// `numSamples` samples of both channels.
float largestDifference (const juce::AudioBuffer<float>& exported, int leadIn, const juce::AudioBuffer<float>& expected, int numSamples)
{
    float largest = 0.0f;

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < numSamples; ++i)
            largest = std::max (largest, std::abs (exported.getSample (ch, leadIn + i) - expected.getSample (ch, i)));

    return largest;
}

struct Rendering
{
    juce::StringArray report;
    int leadIn = 0, blockSize = 0; // where the recording starts in the export; Ardour's block size
    juce::AudioBuffer<float> recorded, exported;
    juce::String problems;         // what went wrong in Ardour's tools, with their log

    /** Every tool ran through, and the export covers the lead-in and the whole recording. */
    bool isComplete() const
    {
        return problems.isEmpty() && recorded.getNumSamples() > 0
               && exported.getNumSamples() == leadIn + recorded.getNumSamples();
    }
};

/** Ardour's dummy backend records and exports in real time: on a loaded machine it can drop
    cycles and cut a recording or an export short, which says nothing about the plug-in. Such a
    run is made again, up to this many times. */
constexpr int sessionAttempts = 3;

class ArdourSession : public testing::Test
{
protected:
    void SetUp() override
    {
        ardour = ArdourInstallation::find();

        if (! ardour || ! ardour->hasSessionTools())
            GTEST_SKIP() << "Ardour's session tools are not installed";

        ASSERT_TRUE (folder.createDirectory());
    }

    void TearDown() override { folder.deleteRecursively(); }

    // Records, inserts HOLMDARVEN64 with these settings, saves and exports.
    Rendering renderInArdour (const Settings& settings)
    {
        Rendering result;

        for (int attempt = 1; attempt <= sessionAttempts && ! result.isComplete(); ++attempt)
            result = renderOnce (settings, folder.getChildFile ("run" + juce::String (++runs)));

        EXPECT_TRUE (result.problems.isEmpty()) << result.problems;
        return result;
    }

    Rendering renderOnce (const Settings& settings, const juce::File& attemptFolder)
    {
        Rendering result;
        EXPECT_TRUE (attemptFolder.createDirectory());

        // A copy dated an hour back: Ardour takes a scan result only if it is newer than the
        // plug-in, and a plug-in linked within the same second as the scan would not be found.
        const auto plugins = attemptFolder.getChildFile ("plugins"), session = attemptFolder.getChildFile ("session");
        const auto plugin = plugins.getChildFile ("HOLMDARVEN64.so");
        EXPECT_TRUE (plugins.createDirectory() && juce::File (HOLMDARVEN64_SO).copyFileTo (plugin));
        plugin.setLastModificationTime (juce::Time::getCurrentTime() - juce::RelativeTime::hours (1));
        const auto report = attemptFolder.getChildFile ("report.txt"), exported = attemptFolder.getChildFile ("exported.wav");
        const auto log = attemptFolder.getChildFile ("ardour.log");

        juce::String parameters;

        for (const auto& [index, value] : settings)
            parameters << index << "=" << value << " ";

        // The session tool finds Linux VST plug-ins through the scanner's cache.
        if (ardour->run (ardour->scanner().getFullPathName().quoted() + " --quiet " + plugin.getFullPathName().quoted(),
                         attemptFolder, plugins, log) != 0)
            result.problems << "the scanner failed\n" << log.loadFileAsString();

        // The session tool exits with 0 even when the script fails: the report says how far it got.
        ardour->run (ardour->luaSession().getFullPathName().quoted() + " " + juce::String (RECORD_AND_SHAPE_LUA).quoted(),
                     attemptFolder, plugins, log,
                     { "SESSION_FOLDER=" + session.getFullPathName(), "PLUGIN_NAME=HOLMDARVEN64",
                       "PLUGIN_PARAMETERS=" + parameters.trim(), "REPORT_FILE=" + report.getFullPathName() });
        report.readLines (result.report);
        result.report.removeEmptyStrings();

        if (result.report[result.report.size() - 1] != "done")
            result.problems << "the session script did not finish\n" << log.loadFileAsString();

        for (const auto& line : result.report)
        {
            const auto fields = juce::StringArray::fromTokens (line, "\t", "");

            if (fields[0] == "recorded")
                result.leadIn = fields[1].getIntValue();
            else if (fields[0] == "block")
                result.blockSize = fields[1].getIntValue();
        }

        if (ardour->run (ardour->exporter().getFullPathName().quoted() + " --bitdepth float --output "
                             + exported.getFullPathName().quoted() + " " + session.getFullPathName().quoted() + " shaped",
                         attemptFolder, plugins, log) != 0)
            result.problems << "the exporter failed\n" << log.loadFileAsString();

        const auto left = session.findChildFiles (juce::File::findFiles, true, "*%L.wav");
        const auto right = session.findChildFiles (juce::File::findFiles, true, "*%R.wav");

        if (left.size() == 1 && right.size() == 1)
        {
            const auto l = readWav (left.getFirst()), r = readWav (right.getFirst());
            result.recorded.setSize (2, std::min (l.getNumSamples(), r.getNumSamples()));
            result.recorded.copyFrom (0, 0, l, 0, 0, result.recorded.getNumSamples());
            result.recorded.copyFrom (1, 0, r, 0, 0, result.recorded.getNumSamples());
        }

        result.exported = readWav (exported);
        return result;
    }

    std::optional<ArdourInstallation> ardour;
    int runs = 0; // each run of Ardour's tools gets a folder of its own
    const juce::TemporaryFile folderName;
    const juce::File folder = folderName.getFile();
};

void expectRecordingAndExport (const Rendering& rendering)
{
    ASSERT_EQ (rendering.recorded.getNumChannels(), 2);
    ASSERT_GT (rendering.recorded.getNumSamples(), (int) sessionRate) << "less than a second was recorded";
    ASSERT_GT (rendering.leadIn, 0);
    ASSERT_GT (rendering.blockSize, 0);
    ASSERT_EQ (rendering.exported.getNumChannels(), 2);
    ASSERT_EQ (rendering.exported.getNumSamples(), rendering.leadIn + rendering.recorded.getNumSamples());
}

// The recording through a fresh instance in the project's own host, after `phase` samples of
// silence, in blocks of `blockSize`; the silence is left out of the result.
juce::AudioBuffer<float> renderInTestHost (const juce::AudioBuffer<float>& recording, const Settings& settings,
                                           int blockSize, int phase)
{
    HostedVstPlugin plugin (HOLMDARVEN64_SO, { vst2::vstVersion2400, sessionRate, blockSize });

    if (! plugin.isLoaded())
        return {};

    const int length = phase + recording.getNumSamples();
    juce::AudioBuffer<float> input (2, length), output (2, length);
    input.clear();

    for (int ch = 0; ch < 2; ++ch)
        input.copyFrom (ch, phase, recording, ch, 0, recording.getNumSamples());

    for (const auto& [index, value] : settings)
        plugin.setParameter (index, value);

    plugin.start();

    for (int start = 0; start < length; start += blockSize)
        plugin.process (input, output, start, std::min (blockSize, length - start));

    plugin.stop();

    juce::AudioBuffer<float> result (2, recording.getNumSamples());

    for (int ch = 0; ch < 2; ++ch)
        result.copyFrom (ch, 0, output, ch, phase, recording.getNumSamples());

    return result;
}
} // namespace

TEST_F (ArdourSession, ListsTheTenParametersAndRestoresTheValuesItSaved)
{
    const auto rendering = renderInArdour ({ { 0, 0.8f }, { 1, 0.35f }, { 5, 0.0f } });

    const juce::StringArray expected {
        "plugin\tHOLMDARVEN64\tMalverdo\t1362637163",
        "parameters\t10",
        "parameter\t0\tAttack\t0.80000001192093",
        "parameter\t1\tSustain\t0.34999999403954",
        "parameter\t2\tInGain\t0.5",
        "parameter\t3\tOutGain\t0.5",
        "parameter\t4\tDryWetMix\t1",
        "parameter\t5\tOnOff\t0",
        "parameter\t6\tnot-used\t0.5",
        "parameter\t7\tnot-used\t0.5",
        "parameter\t8\tnot-used\t0.5",
        "parameter\t9\tnot-used\t0.5",
    };

    for (const auto& line : expected)
        EXPECT_TRUE (rendering.report.contains (line)) << line << "\nreport:\n" << rendering.report.joinIntoString ("\n");

    // Switched off in the saved state, the plug-in hands the recording back untouched.
    ASSERT_NO_FATAL_FAILURE (expectRecordingAndExport (rendering));
    EXPECT_EQ (largestDifference (rendering.exported, rendering.leadIn, rendering.recorded, rendering.recorded.getNumSamples()), 0.0f);
}

TEST_F (ArdourSession, ShapesTheRecordingBitForBitAsTheProjectsOwnHost)
{
    const Settings settings { { 0, 0.8f }, { 1, 0.35f } };
    float closest = INFINITY;

    // A loaded machine can also make Ardour's exporter run cycles of other lengths, after which
    // no single block layout reproduces its output; such a session is recorded again.
    for (int session = 1; session <= sessionAttempts && closest > 0.0f; ++session)
    {
        const auto rendering = renderInArdour (settings);
        ASSERT_NO_FATAL_FAILURE (expectRecordingAndExport (rendering));

        // Ardour's last block runs past the end of the recording; it is left out.
        const int compared = rendering.recorded.getNumSamples() - rendering.blockSize;
        EXPECT_GT (largestDifference (rendering.exported, rendering.leadIn, rendering.recorded, compared), 0.1f) << "passed through unshaped";

        for (int phase = 0; phase < rendering.blockSize && closest > 0.0f; phase += phaseStep)
        {
            const auto expected = renderInTestHost (rendering.recorded, settings, rendering.blockSize, phase);
            ASSERT_EQ (expected.getNumSamples(), rendering.recorded.getNumSamples());
            closest = std::min (closest, largestDifference (rendering.exported, rendering.leadIn, expected, compared));
        }
    }

    EXPECT_EQ (closest, 0.0f) << "no block phase gives Ardour's output";
}
