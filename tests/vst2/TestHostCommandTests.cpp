// The command-line test host end to end: generate, save a state, render with it; several
// commands in one run; and the host's processing call with blocks that don't fit.

#include "HostCommands.h"
#include "HostedVstPlugin.h"
#include "WavFile.h"

#include <gtest/gtest.h>

#include <juce_audio_formats/juce_audio_formats.h>

#include <cstring>

namespace
{
// Runs the test host with the given argument text and returns only its exit status. Paths in the
// arguments must already be quoted.
int runHost (const juce::String& arguments)
{
    return runCommandLine (quoted (HOLMDARVEN_HOST) + " " + arguments.toStdString()).status;
}

} // namespace

TEST (TestHostCommands, RenderingThroughABypassedPluginGivesTheFileBackUnchanged)
{
    // The temporary file's path serves only as a unique name. A directory is created there and
    // deleted at the end.
    const juce::TemporaryFile folderName;
    const auto folder = folderName.getFile();
    ASSERT_TRUE (folder.createDirectory());
    const auto drums = folder.getChildFile ("drums.wav"), state = folder.getChildFile ("state.bin");
    const auto bypassed = folder.getChildFile ("bypassed.wav"), shaped = folder.getChildFile ("shaped.wav");
    const auto plugin = juce::String (HOLMDARVEN64_SO).quoted();

    ASSERT_EQ (runHost ("generate " + drums.getFullPathName().quoted() + " --seconds 0.5"), 0);
    // OnOff is set by name, and the saved state carries it into the render that follows.
    ASSERT_EQ (runHost ("save-state " + plugin + " " + state.getFullPathName().quoted() + " --param OnOff=0"), 0);
    // 22050 samples are not a multiple of 300, so the last block holds 150 samples.
    ASSERT_EQ (runHost ("render " + plugin + " " + drums.getFullPathName().quoted() + " "
                        + bypassed.getFullPathName().quoted() + " --state " + state.getFullPathName().quoted() + " --block 300"), 0);
    // Rendered without a state and with parameter 0 set by index. This output must differ from the
    // input, showing that rendering does change the audio unless the plug-in is switched off.
    ASSERT_EQ (runHost ("render " + plugin + " " + drums.getFullPathName().quoted() + " "
                        + shaped.getFullPathName().quoted() + " --param 0=0.9"), 0);
    // An unknown parameter name must make the host fail.
    EXPECT_NE (runHost ("render " + plugin + " " + drums.getFullPathName().quoted() + " "
                        + shaped.getFullPathName().quoted() + " --param NoSuchParameter=1"), 0);

    const auto input = readWav (drums), output = readWav (bypassed), processed = readWav (shaped);
    ASSERT_EQ (input.getNumChannels(), 2);
    // Matches 0.5 seconds at 44100 Hz.
    ASSERT_EQ (input.getNumSamples(), 22050);
    ASSERT_EQ (output.getNumChannels(), 2);
    ASSERT_EQ (output.getNumSamples(), input.getNumSamples());
    ASSERT_EQ (processed.getNumSamples(), input.getNumSamples());

    for (int ch = 0; ch < 2; ++ch)
    {
        // The switched-off render must match the input bit for bit on every channel.
        EXPECT_EQ (std::memcmp (input.getReadPointer (ch), output.getReadPointer (ch), sizeof (float) * (size_t) input.getNumSamples()), 0);
        EXPECT_NE (std::memcmp (input.getReadPointer (ch), processed.getReadPointer (ch), sizeof (float) * (size_t) input.getNumSamples()), 0);
    }

    folder.deleteRecursively();
}

// Runs the commands together in one host process and each one alone. Status and output must match,
// and the statuses must be the fixed ones below.
TEST (TestHostCommands, SeveralCommandsInOneRunAnswerAsTheirOwnRunsDo)
{
    const auto plugin = quoted (HOLMDARVEN64_SO);
    const std::vector<std::string> commands = {
        "info " + plugin + " --program 3 --param Attack=0.9",
        "info " + plugin, // a new instance: the settings of the one before are gone
        "info " + quoted ("/no/such/plugin.so"),
        "info " + plugin + " --channels 1", // HOLMDARVEN64 is stereo only
        "no-such-command " + plugin,
        "info " + plugin + " --block x",
        "info " + plugin + " --channels 2",
    };
    const auto host = quoted (HOLMDARVEN_HOST);
    // One result per command, in order.
    const auto together = runHostCommands (host, commands);
    ASSERT_EQ (together.size(), commands.size());

    for (size_t i = 0; i < commands.size(); ++i)
    {
        const auto alone = runCommandLine (host + " " + commands[i]);
        EXPECT_EQ (together[i].status, alone.status) << commands[i];
        EXPECT_EQ (together[i].output, alone.output) << commands[i];
    }

    // 0 for success. 1 for a missing file, an unsupported channel count or a bad option value. 2
    // for an unknown command.
    const int statuses[] = { 0, 0, 1, 1, 2, 1, 0 };
    for (size_t i = 0; i < commands.size(); ++i)
        EXPECT_EQ (together[i].status, statuses[i]) << commands[i];

    // The first command's program and Attack setting show in its output, so the second, a fresh
    // instance, must print something different.
    EXPECT_NE (together[0].output, together[1].output);
}

// Every call whose block can't fit must leave all output samples at 0.25. Only a fitting block
// after start may write.
TEST (TestHostProcessing, ABlockThatDoesNotFitLeavesTheOutputAlone)
{
    constexpr int blockSize = 512;
    constexpr float untouched = 0.25f;

    HostedVstPlugin plugin (HOLMDARVEN64_SO);
    ASSERT_TRUE (plugin.isLoaded()) << plugin.getError();

    // shortInput holds half a block, and wideInput has four channels.
    juce::AudioBuffer<float> input (2, 4 * blockSize), shortInput (2, blockSize / 2), wideInput (4, blockSize);
    input.clear();
    shortInput.clear();
    wideInput.clear();

    /** Processes one block into an output of untouched samples; says whether they all stayed. */
    auto leavesOutputAlone = [&] (const juce::AudioBuffer<float>& in, int numChannels, int start) {
        // Four blocks long and pre-filled, so any write shows as a changed sample.
        juce::AudioBuffer<float> output (numChannels, 4 * blockSize);
        for (int ch = 0; ch < numChannels; ++ch)
            juce::FloatVectorOperations::fill (output.getWritePointer (ch), untouched, output.getNumSamples());

        plugin.process (in, output, start, blockSize);

        for (int ch = 0; ch < numChannels; ++ch)
            for (int i = 0; i < output.getNumSamples(); ++i)
                if (output.getSample (ch, i) != untouched)
                    return false;
        return true;
    };

    // Before start, processing must write nothing.
    EXPECT_TRUE (leavesOutputAlone (input, 2, 0)) << "before start";

    plugin.start();
    EXPECT_TRUE (leavesOutputAlone (shortInput, 2, 0)) << "input shorter than the block";
    // 3 * 512 + 1 = 1537, so the block would end at 2049, one past the 2048-sample buffers.
    EXPECT_TRUE (leavesOutputAlone (input, 2, 3 * blockSize + 1)) << "block past the end of both buffers";
    EXPECT_TRUE (leavesOutputAlone (input, 2, -1)) << "negative start";

    // More channels than the host's pointers were made for at start.
    plugin.setChannelCounts (4, 4);
    // The counts grew after start, so the channel pointers prepared at start can't hold four.
    EXPECT_TRUE (leavesOutputAlone (wideInput, 4, 0)) << "channel counts grown since start";

    plugin.setChannelCounts (2, 2);
    // Back at the counts used at start, a fitting block writes the output. This shows the checks
    // above didn't pass just because nothing is ever written.
    EXPECT_FALSE (leavesOutputAlone (input, 2, 0)) << "a block that fits";
    plugin.stop();
}
