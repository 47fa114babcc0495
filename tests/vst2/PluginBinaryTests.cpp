// The built plug-ins, loaded through their entry points as a host loads them.

#include "HostedVstPlugin.h"
#include "PercussiveSignal.h"
#include "processor/QuenbrookAudioProcessor.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
// One built plug-in binary and what it must report: its file, effect name and unique ID, the entry
// symbols a host may call, the symbols the build declares as exported, and whether it accepts a
// 1-in/1-out arrangement.
struct Build
{
    const char* path;
    const char* name;
    std::int32_t uniqueId;
    // Each of these must be exported exactly once and, loaded through it, must give an instance
    // with this name and ID.
    std::set<std::string> vstEntries;
    const char* declaredExports; // by the build, space-separated
    // Read only by AcceptsOnlyItsChannelConfigurations, as the expected answer to a 1-in/1-out
    // request.
    bool acceptsMono;
};

// The two instantiations of every TEST_P below. They differ in identity, in the second entry
// symbol and in mono support. Path and export list come from macros the build defines.
const Build macBundle { HOLMDARVEN64_SO, "HOLMDARVEN64", 0x5138316B, { "VSTPluginMain", "main_macho" }, HOLMDARVEN64_EXPORTS, false };
const Build windowsDll { HOLMDARVEN_SO, "HOLMDARVEN", 0x57763963, { "VSTPluginMain", "main" }, HOLMDARVEN_EXPORTS, true };

// Names each instantiated test after the build rather than an index. gtest accepts only letters,
// digits and underscores here, which both names keep to.
std::string buildName (const testing::TestParamInfo<Build>& info) { return info.param.name; }
// Found by gtest through argument-dependent lookup, so failure messages print the build's name
// instead of the struct's bytes.
void PrintTo (const Build& build, std::ostream* os) { *os << build.name; }

/** A hit every this many samples, so that even a few blocks hold several. */
constexpr int burstPeriod = 700;

/** Percussive test input, one channel of the shared drum-like material per channel. */
juce::AudioBuffer<float> percussiveInput (int numChannels, int numSamples)
{
    juce::AudioBuffer<float> buffer (numChannels, numSamples);

    // The channel index is passed to the generator. numSamples floats are copied, so it must
    // return at least that many.
    for (int ch = 0; ch < numChannels; ++ch)
        buffer.copyFrom (ch, 0, testsignal::percussive (numSamples, ch, burstPeriod).data(), numSamples);

    return buffer;
}

// Compares bits rather than values: memcmp sees -0.0 and 0.0 as different. It reads a's length
// from both buffers and checks none of the sizes, so b needs at least that many samples and both
// need numChannels channels.
bool samplesEqual (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int numChannels)
{
    for (int ch = 0; ch < numChannels; ++ch)
        if (std::memcmp (a.getReadPointer (ch), b.getReadPointer (ch), sizeof (float) * (size_t) a.getNumSamples()) != 0)
            return false;

    return true;
}

// Gives each test an instance already loaded from the build's path through its default entry.
// Tests that need a fresh or differently hosted instance construct their own.
class PluginBinary : public testing::TestWithParam<Build>
{
protected:
    HostedVstPlugin plugin { GetParam().path };
};
} // namespace

TEST_P (PluginBinary, FillsItsRecordAndAnswersItsIdentity)
{
    ASSERT_TRUE (plugin.isLoaded()) << plugin.getError();
    const auto& e = *plugin.getEffect();
    // The record's editor bit follows whether the processor offers an editor, so the expected
    // value is asked of a processor constructed here.
    const bool hasEditor = QuenbrookAudioProcessor().hasEditor();

    EXPECT_EQ (e.magic, 0x56737450);
    EXPECT_EQ (e.numPrograms, 10);
    EXPECT_EQ (e.numParams, 10);
    EXPECT_EQ (e.numInputs, 2);
    EXPECT_EQ (e.numOutputs, 2);
    // Bits 0x30 always, plus bit 0 exactly when there is an editor.
    EXPECT_EQ (e.flags, 0x30 | (hasEditor ? 1 : 0));
    EXPECT_EQ (e.initialDelay, 0);
    EXPECT_EQ (e.ioRatio, 1.0f);
    EXPECT_EQ (e.uniqueID, GetParam().uniqueId);
    EXPECT_EQ (e.version, 0x10000);
    // Only single-precision replacing processing is offered. The double-precision slot must stay
    // empty.
    EXPECT_NE (e.processReplacing, nullptr);
    EXPECT_EQ (e.processDoubleReplacing, nullptr);

    EXPECT_EQ (plugin.getEffectName(), GetParam().name);
    EXPECT_EQ (plugin.getProductString(), GetParam().name);
    EXPECT_EQ (plugin.getVendorString(), "Malverdo");
    EXPECT_EQ (plugin.dispatch (vst2::effGetVendorVersion), 0x10000);
    EXPECT_EQ (plugin.dispatch (vst2::effGetPlugCategory), 1);
    EXPECT_EQ (plugin.dispatch (vst2::effGetVstVersion), 2400);
    EXPECT_EQ (plugin.dispatch (vst2::effGetTailSize), 0);
    EXPECT_EQ (plugin.dispatch (vst2::effProcessEvents), 0);
}

TEST_P (PluginBinary, ExportsOnlyItsEntryPointsAndEachGivesTheSameInstance)
{
    std::set<std::string> exported;
    // --defined-only leaves imported symbols out, so only what the binary itself exports is
    // collected.
    const auto command = std::string ("nm -D --defined-only ") + GetParam().path;
    auto* pipe = popen (command.c_str(), "r");
    ASSERT_NE (pipe, nullptr);
    char line[512];

    while (std::fgets (line, sizeof (line), pipe) != nullptr)
    {
        char address[64], type[8], symbol[400];

        // Defined symbols print as address, type and name. Lines that don't split into three
        // fields are skipped. The widths keep each field inside its array.
        if (std::sscanf (line, "%63s %7s %399s", address, type, symbol) == 3)
            exported.insert (symbol);
    }

    // A non-zero status means nm failed, and the collected set could be incomplete.
    ASSERT_EQ (pclose (pipe), 0);

    // The VST entries, and otherwise only what the build declares (another wrapper's entry).
    std::set<std::string> declared;
    // The comparison below is for equality, so the declared list must include the VST entries
    // themselves.
    for (const auto& symbol : juce::StringArray::fromTokens (GetParam().declaredExports, " ", ""))
        declared.insert (symbol.toStdString());

    // Checked one by one first so a missing entry is named in the failure message.
    for (const auto& entry : GetParam().vstEntries)
        EXPECT_EQ (exported.count (entry), 1u) << entry;

    EXPECT_EQ (exported, declared);

    for (const auto& entry : GetParam().vstEntries)
    {
        // Loads the same file through this particular symbol with default host settings, so every
        // entry is shown to give a working instance.
        HostedVstPlugin viaEntry (GetParam().path, entry, {});
        ASSERT_TRUE (viaEntry.isLoaded()) << entry << ": " << viaEntry.getError();
        EXPECT_EQ (viaEntry.getEffectName(), GetParam().name);
        EXPECT_EQ (viaEntry.getUniqueId(), GetParam().uniqueId);
    }
}

TEST_P (PluginBinary, HostAnsweringZeroToTheVersionQueryGetsNoRecord)
{
    HostedVstPlugin::HostSettings oldHost;
    // This host answers the version query with 0. The plug-in must then hand back no record, so
    // loading fails.
    oldHost.versionAnswer = 0;
    HostedVstPlugin refused (GetParam().path, oldHost);
    EXPECT_FALSE (refused.isLoaded());
}

// Only exact capability strings count. Case changes, a trailing space, a prefix, the empty string
// and unlisted strings all answer 0. Listed ones answer 1 or -1.
TEST_P (PluginBinary, CanDoComparesExactText)
{
    const struct
    {
        const char* text;
        vst2::IntPtr answer;
    } rows[] = {
        { "receiveVstEvents", -1 },      { "receiveVstMidiEvent", -1 }, { "receiveVstMidiEvents", -1 },
        { "sendVstEvents", -1 },         { "sendVstMidiEvent", -1 },    { "sendVstMidiEvents", -1 },
        { "receiveVstTimeInfo", 1 },     { "conformsToWindowRules", 1 }, { "openCloseAnyThread", -1 },
        { "ReceiveVstTimeInfo", 0 },     { "receiveVstTimeInfo ", 0 },  { "receiveVst", 0 },
        { "", 0 },                       { "bypass", 0 },               { "plugAsChannelInsert", 0 },
    };

    for (const auto& row : rows)
        EXPECT_EQ (plugin.canDo (row.text), row.answer) << '"' << row.text << '"';

    // A null text pointer must answer 0 rather than be read.
    EXPECT_EQ (plugin.dispatch (vst2::effCanDo, 0, 0, nullptr), 0);
}

// Before a host sets an arrangement the pins say they are an active stereo pair; once it has
// set one, that they follow the host's speaker types.
constexpr std::int32_t stereoPairPin = vst2::kVstPinIsActive | vst2::kVstPinIsStereo;
constexpr std::int32_t speakerPin = vst2::kVstPinUseSpeaker;

TEST_P (PluginBinary, PinsFollowTheAcceptedArrangement)
{
    for (const auto opcode : { vst2::effGetInputProperties, vst2::effGetOutputProperties })
    {
        // -1, 2 and 100 lie outside the two pins. Each must answer 0 and write nothing.
        for (int index : { -1, 2, 100 })
        {
            vst2::VstPinProperties untouched;
            // Filled with a byte pattern so any write by the plug-in, even of zeros, shows in the
            // comparison.
            std::memset (&untouched, 0xAB, sizeof (untouched));
            auto pin = untouched;
            EXPECT_EQ (plugin.dispatch (opcode, index, 0, &pin), 0);
            EXPECT_EQ (std::memcmp (&pin, &untouched, sizeof (pin)), 0);
        }

        for (int index : { 0, 1 })
        {
            vst2::VstPinProperties pin {};
            ASSERT_EQ (plugin.dispatch (opcode, index, 0, &pin), 1);
            EXPECT_STREQ (pin.label, index == 0 ? "1" : "2");
            EXPECT_STREQ (pin.shortLabel, index == 0 ? "1" : "2");
            EXPECT_EQ (pin.flags, stereoPairPin);
            EXPECT_EQ (pin.arrangementType, 0);
        }
    }

    // A refused arrangement changes nothing; an accepted one hands the host's types back.
    EXPECT_FALSE (plugin.setSpeakerArrangement (2, 1, vst2::kSpeakerArrStereo, vst2::kSpeakerArrMono));
    // After the refused stereo-in/mono-out request the pins still report the flags from before any
    // arrangement.
    vst2::VstPinProperties pin {};
    plugin.dispatch (vst2::effGetInputProperties, 0, 0, &pin);
    EXPECT_EQ (pin.flags, stereoPairPin);

    constexpr std::int32_t otherHostType = 7; // a type the plug-in has no name for
    // Accepted although the output type is unknown to the plug-in. The host's number is stored and
    // handed back unchanged.
    ASSERT_TRUE (plugin.setSpeakerArrangement (2, 2, vst2::kSpeakerArrStereo, otherHostType));
    // Input pin 1 reports the input type and output pin 0 the output type, so each side keeps its
    // own arrangement.
    plugin.dispatch (vst2::effGetInputProperties, 1, 0, &pin);
    EXPECT_EQ (pin.flags, speakerPin);
    EXPECT_EQ (pin.arrangementType, vst2::kSpeakerArrStereo);
    plugin.dispatch (vst2::effGetOutputProperties, 0, 0, &pin);
    EXPECT_EQ (pin.flags, speakerPin);
    EXPECT_EQ (pin.arrangementType, otherHostType);
    // Accepting an arrangement leaves the record's channel counts as they were.
    EXPECT_EQ (plugin.getEffect()->numInputs, 2);
}

// Only 2/2 and, where the build accepts mono, 1/1 are taken. The pins switch to speaker flags
// exactly when a request is accepted, and numOutputs stays 2 either way.
TEST_P (PluginBinary, AcceptsOnlyItsChannelConfigurations)
{
    const struct
    {
        int ins, outs;
        bool accepted;
    } rows[] = {
        { 2, 2, true }, { 1, 1, GetParam().acceptsMono }, { 2, 1, false }, { 1, 2, false }, { 0, 0, false }, { 8, 8, false },
    };

    for (const auto& row : rows)
    {
        // A fresh instance per row, so an arrangement accepted for one row can't affect the next.
        HostedVstPlugin fresh (GetParam().path);
        // Speaker types of 0 are passed, so acceptance rests on the channel counts alone.
        EXPECT_EQ (fresh.setSpeakerArrangement (row.ins, row.outs, 0, 0), row.accepted) << row.ins << " in, " << row.outs << " out";

        vst2::VstPinProperties pin {};
        fresh.dispatch (vst2::effGetOutputProperties, 0, 0, &pin);
        EXPECT_EQ (pin.flags, row.accepted ? speakerPin : stereoPairPin);
        EXPECT_EQ (fresh.getEffect()->numOutputs, 2);
    }
}

// Not parameterised, because only the build loaded from HOLMDARVEN_SO accepts mono.
TEST (PluginBinaryMono, OneChannelPassesThroughUnchanged)
{
    HostedVstPlugin plugin (HOLMDARVEN_SO);
    ASSERT_TRUE (plugin.setSpeakerArrangement (1, 1, vst2::kSpeakerArrMono, vst2::kSpeakerArrMono));
    // The host's own channel counts are set to match, separately from the arrangement told to the
    // plug-in.
    plugin.setChannelCounts (1, 1);
    plugin.setParameter (ParameterLayout::inGainParam, 1.0f);

    constexpr int numSamples = 4096;
    const auto input = percussiveInput (1, numSamples);
    juce::AudioBuffer<float> output (1, numSamples);
    output.clear();

    plugin.start();

    // The loop passes full blocks only, so numSamples must be a multiple of the host's block size.
    for (int start = 0; start < numSamples; start += plugin.settings.blockSize)
        plugin.process (input, output, start, plugin.settings.blockSize);

    EXPECT_TRUE (samplesEqual (input, output, 1));
}

// Compares the binary with a processor built into the test. Both get the same settings, block
// lengths and input over two prepare/release cycles.
TEST_P (PluginBinary, AudioEqualsTheProcessorsOwnOutput)
{
    // The last block is min(blockSize, remaining). With a block size of 512 that is 10000 - 19 *
    // 512 = 272 samples.
    constexpr int numSamples = 10000; // ends with a short block
    const int blockSize = plugin.settings.blockSize;
    const auto input = percussiveInput (2, numSamples);

    QuenbrookAudioProcessor reference;
    juce::AudioBuffer<float> output (2, numSamples);
    output.clear();

    // Pairs of parameter index and normalised value, applied identically to both sides. Index 3
    // and those above 4 keep their defaults.
    const float settings[][2] = { { 0, 0.8f }, { 1, 0.3f }, { 2, 0.6f }, { 4, 0.7f } };

    for (const auto& s : settings)
    {
        plugin.setParameter ((int) s[0], s[1]);
        reference.setParameter ((int) s[0], s[1]);
    }

    // Twice, with a suspend in between: the second run starts from a fresh preparation too.
    for (int run = 0; run < 2; ++run)
    {
        plugin.start();
        // The reference is prepared with the host's rate and block size so both sides run the same
        // configuration.
        reference.setPlayConfigDetails (2, 2, plugin.settings.sampleRate, blockSize);
        reference.prepareToPlay (plugin.settings.sampleRate, blockSize);
        // The reference processes a copy of the input in place.
        juce::AudioBuffer<float> referenceOut (input);
        juce::MidiBuffer midi;

        for (int start = 0; start < numSamples; start += blockSize)
        {
            const int n = std::min (blockSize, numSamples - start);
            plugin.process (input, output, start, n);
            // A view onto samples start to start + n of referenceOut, not a copy, so processBlock
            // writes straight into the result.
            juce::AudioBuffer<float> block (referenceOut.getArrayOfWritePointers(), 2, start, n);
            reference.processBlock (block, midi);
        }

        plugin.stop();
        reference.releaseResources();
        // Every run writes the whole output again, so each comparison covers that run alone.
        EXPECT_TRUE (samplesEqual (output, referenceOut, 2)) << "run " << run;
    }
}

TEST_P (PluginBinary, EveryResumeReArmsTheStartUpMute)
{
    const int blockSize = plugin.settings.blockSize;
    const auto input = percussiveInput (2, 2 * blockSize);
    juce::AudioBuffer<float> output (2, 2 * blockSize);

    // Silent but for the signal path's tiny constant offset.
    constexpr float silence = 1.0e-6f;
    // getMagnitude gives the peak absolute value over blockSize samples from start, across all
    // channels.
    auto isSilent = [&] (int start) {
        return output.getMagnitude (start, blockSize) < silence;
    };

    for (int cycle = 0; cycle < 2; ++cycle)
    {
        // Cleared each cycle so the checks see only this cycle's samples.
        output.clear();
        plugin.start();
        plugin.process (input, output, 0, blockSize);
        plugin.process (input, output, blockSize, blockSize);
        plugin.stop();

        // The whole output is wet (DryWetMix 1.0): the first block after resuming is silent.
        EXPECT_TRUE (isSilent (0)) << "cycle " << cycle;
        // The second block being audible shows the mute lasts no longer than one block.
        EXPECT_FALSE (isSilent (blockSize)) << "cycle " << cycle;
    }
}

// The plug-in's chunks must match, byte for byte, the state saved by a processor built into the
// test. That state is then restored into fresh instances of both builds.
TEST_P (PluginBinary, ChunksCarryTheSavedState)
{
    QuenbrookAudioProcessor reference;
    char name[] = "kick";

    plugin.setCurrentProgram (2);
    plugin.setParameter (0, 0.25f);
    plugin.setParameter (5, 0.0f);
    // Renames the current program, which setCurrentProgram made program 2. The reference names
    // program 2 by index.
    plugin.dispatch (vst2::effSetProgramName, 0, 0, name);

    reference.setCurrentProgram (2);
    reference.setParameter (0, 0.25f);
    reference.setParameter (5, 0.0f);
    reference.changeProgramName (2, name);

    juce::MemoryBlock expected;
    reference.getStateInformation (expected);
    // A non-empty state keeps two empty chunks from passing the comparison as equal.
    ASSERT_GT (expected.getSize(), 0u);
    const std::vector<char> expectedBytes (static_cast<const char*> (expected.getData()),
                                           static_cast<const char*> (expected.getData()) + expected.getSize());

    // Bank and program chunks alike carry the whole state.
    EXPECT_EQ (plugin.getChunk (false), expectedBytes);
    EXPECT_EQ (plugin.getChunk (true), expectedBytes);

    // A new instance of either build restores it, from either kind of chunk.
    for (const auto* other : { HOLMDARVEN64_SO, HOLMDARVEN_SO })
    {
        for (const bool programChunk : { false, true })
        {
            // A new instance for each restore, so nothing set earlier carries over.
            HostedVstPlugin restored (other);
            restored.setChunk (expectedBytes, programChunk);
            EXPECT_EQ (restored.getProgramNameIndexed (2), "kick");
            // Program 2 is selected after restoring so the parameters are compared on the same
            // program the source instance is on.
            restored.setCurrentProgram (2);

            for (int i = 0; i < plugin.getNumParameters(); ++i)
                EXPECT_EQ (restored.getParameter (i), plugin.getParameter (i)) << other << ", parameter " << i;
        }
    }
}

// For each chunk kind, gets a chunk pointer, changes two parameters and hands the same pointer
// back twice. Each time the saved values must return.
TEST_P (PluginBinary, TakesBackTheVeryChunkItHandedOut)
{
    // Undo steps and A/B compares give the plug-in the pointer it gave them, sometimes more
    // than once: the block must still be there to be read, each time.
    for (const int isProgramChunk : { 0, 1 })
    {
        HostedVstPlugin host (GetParam().path);
        host.setParameter (0, 0.25f);
        host.setParameter (4, 0.125f);

        void* chunk = nullptr;
        // The plug-in writes a pointer to its own memory into chunk and returns the size in bytes.
        const auto size = host.dispatch (vst2::effGetChunk, isProgramChunk, 0, &chunk);
        ASSERT_GT (size, 0) << "program chunk " << isProgramChunk;
        ASSERT_NE (chunk, nullptr);

        for (int handBack = 0; handBack < 2; ++handBack)
        {
            // Changed before every hand-back, so a restore that did nothing would fail the checks.
            host.setParameter (0, 0.75f);
            host.setParameter (4, 0.5f);
            host.dispatch (vst2::effSetChunk, isProgramChunk, size, chunk);

            EXPECT_EQ (host.getParameter (0), 0.25f) << "program chunk " << isProgramChunk << ", hand-back " << handBack;
            EXPECT_EQ (host.getParameter (4), 0.125f) << "program chunk " << isProgramChunk << ", hand-back " << handBack;
        }
    }
}

TEST_P (PluginBinary, ReadsAProgramNameNoFurtherThanTheInterfacesLength)
{
    // A host may pass a name of the interface's full length without a terminating zero.
    constexpr size_t nameBytes = vst2::kVstMaxProgNameLen;
    const std::string fullLength = "abcdefghijklmnopqrstuvwx";
    // The name exactly fills the interface's length, leaving no room for a terminating zero.
    ASSERT_EQ (fullLength.size(), nameBytes);

    // Alone in its allocation (AddressSanitizer sees any read past it), also when its last byte
    // starts a character that the buffer cuts off ...
    for (const char lastByte : { '\xC3', 'x' })
    {
        // A heap block of exactly nameBytes, so AddressSanitizer reports any read past its last
        // byte.
        const auto alone = std::make_unique<char[]> (nameBytes);
        std::memcpy (alone.get(), fullLength.data(), nameBytes - 1);
        alone[nameBytes - 1] = lastByte;
        plugin.dispatch (vst2::effSetProgramName, 0, 0, alone.get());
        // The host's own read shows only the first 23 characters. The full stored name is checked
        // in the chunk below.
        EXPECT_EQ (plugin.getProgramName(), fullLength.substr (0, nameBytes - 1)) << "the host's buffer holds 23 and a zero";
    }

    // ... and followed by more text, which is not part of it.
    std::string followed = fullLength + "more text";
    // Program 1 gets the longer text. Program 0 keeps the name from the loop's last pass, which
    // ends in 'x'.
    plugin.setCurrentProgram (1);
    plugin.dispatch (vst2::effSetProgramName, 0, 0, followed.data());

    const auto chunk = plugin.getChunk();
    const std::string state (chunk.begin(), chunk.end());
    // Both stored names hold exactly the 24 characters. Program 1 is cut before "more text".
    EXPECT_NE (state.find ("pname0=\"" + fullLength + "\""), std::string::npos);
    EXPECT_NE (state.find ("pname1=\"" + fullLength + "\""), std::string::npos);
}

// Two instances run the same input. Halfway, one is told a new rate and block size without a
// suspend, then both get the same arrangement. Their outputs must stay bit-identical.
TEST_P (PluginBinary, KeepsTheRateAndBlockSizeItWasPreparedWithUntilTheNextPrepare)
{
    // A host tells a new rate or block size without suspending, then sets the arrangement: the
    // signal path plays on as prepared, as an instance told nothing does.
    const struct
    {
        float sampleRate;
        int blockSize;
    } rows[] = { { 96000.0f, 512 }, { 0.0f, 512 }, { 44100.0f, 64 } };

    // numBlocks / 2 = 12, so the change comes after 12 blocks and 12 more follow it.
    constexpr int numBlocks = 24;
    const int blockSize = plugin.settings.blockSize;
    const auto input = percussiveInput (2, numBlocks * blockSize);

    for (const auto& row : rows)
    {
        HostedVstPlugin told (GetParam().path), untold (GetParam().path);
        juce::AudioBuffer<float> toldOutput (2, numBlocks * blockSize), untoldOutput (2, numBlocks * blockSize);

        for (auto* p : { &told, &untold })
        {
            // Set alike on both instances, so their only difference is what told receives halfway.
            p->setParameter (ParameterLayout::attackParam, 0.9f);
            p->setParameter (ParameterLayout::sustainParam, 0.2f);
            p->start();
        }

        for (int block = 0; block < numBlocks; ++block)
        {
            if (block == numBlocks / 2)
            {
                // The rate travels in the float argument and the block size in the value argument.
                // The rows include a rate of 0.
                told.dispatch (vst2::effSetSampleRate, 0, 0, nullptr, row.sampleRate);
                told.dispatch (vst2::effSetBlockSize, 0, row.blockSize);

                for (auto* p : { &told, &untold })
                    ASSERT_TRUE (p->setSpeakerArrangement (2, 2, vst2::kSpeakerArrStereo, vst2::kSpeakerArrStereo));
            }

            // Blocks stay at the host's prepared size throughout, whatever size was announced.
            told.process (input, toldOutput, block * blockSize, blockSize);
            untold.process (input, untoldOutput, block * blockSize, blockSize);
        }

        EXPECT_TRUE (samplesEqual (toldOutput, untoldOutput, 2)) << "rate " << row.sampleRate << ", block " << row.blockSize;
    }
}

// Runs every TEST_P above once per build, named by buildName.
INSTANTIATE_TEST_SUITE_P (Builds, PluginBinary, testing::Values (macBundle, windowsDll), buildName);
