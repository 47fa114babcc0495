// HOLMDARVEN.dll, the 32-bit Windows build, run under Wine through its entry point by the
// Windows build of the test host, and held to the Linux build of the same identity
// (HOLMDARVEN.so, run by the Linux test host): the same answers, the same output bit for bit,
// the same saved state. What Windows reads from the DLL's version resource and export table
// comes from a small Windows probe; the import and export tables from the MinGW binutils.
// Each test gives the Windows host all its commands for one Wine start.

#include "HostCommands.h"
#include "PercussiveSignal.h"
#include "WavFile.h"
#include "X87PrecisionRendering.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr double sampleRate = 44100.0;
constexpr int materialSeconds = 3;

/** A test host command for the plug-in, with the options and files after the plug-in's path:
    file arguments are Linux paths for both hosts. */
struct HostCommand
{
    std::string command, arguments;

    std::string forPlugin (const char* plugin) const { return command + " " + quoted (plugin) + " " + arguments; }
};

/** The Linux test host with the Linux build, one run for the command. */
CommandResult runLinux (const HostCommand& command)
{
    return runCommandLine (quoted (HOLMDARVEN_LINUX_HOST) + " " + command.forPlugin (HOLMDARVEN_SO));
}

/** The command line that runs a Windows program under Wine, in the tests' prefix. */
std::string underWine (const char* program)
{
    return "bash " + quoted (HOLMDARVEN_WINE_RUN) + " " + quoted (program);
}

/** The Windows test host with the DLL under Wine: every command in one run, each on an instance
    of its own. */
std::vector<CommandResult> runWindows (const std::vector<HostCommand>& commands)
{
    std::vector<std::string> lines;

    for (const auto& command : commands)
        lines.push_back (command.forPlugin (HOLMDARVEN_DLL));

    return runHostCommands (underWine (HOLMDARVEN_WINDOWS_HOST), lines);
}

class WineDll : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        folder = juce::File::createTempFile ("holmdarven-wine");
        folder.createDirectory();
        writeDrums();
    }

    static void TearDownTestSuite()
    {
        folder.deleteRecursively();
    }

    static std::string path (const std::string& name)
    {
        return folder.getChildFile (name).getFullPathName().toStdString();
    }

    static void writeWav (const std::string& name, const juce::AudioBuffer<float>& audio)
    {
        const auto file = folder.getChildFile (name);
        file.deleteFile();
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (file.createOutputStream().release(), sampleRate, (unsigned) audio.getNumChannels(),
                                 32, {}, 0));
        ASSERT_NE (writer, nullptr);
        writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
    }

    static void writeDrums()
    {
        const int numSamples = (int) sampleRate * materialSeconds;
        juce::AudioBuffer<float> drums (2, numSamples);

        for (int channel = 0; channel < 2; ++channel)
        {
            const auto samples = testsignal::percussive (numSamples, channel);
            drums.copyFrom (channel, 0, samples.data(), numSamples);
        }

        writeWav ("drums.wav", drums);
    }

    /** Renders the input file through both builds with each set of options (the DLL's
        renderings in one Wine start); gives the outputs read back, the Linux build's and the
        DLL's, for each. */
    static std::vector<std::pair<juce::AudioBuffer<float>, juce::AudioBuffer<float>>>
        renderBoth (const std::string& input, const std::vector<std::string>& optionSets)
    {
        std::vector<HostCommand> windowsCommands;
        const auto output = [] (const char* build, size_t i) { return path (build + std::to_string (i) + ".wav"); };

        for (size_t i = 0; i < optionSets.size(); ++i)
        {
            const auto linux = runLinux ({ "render", quoted (path (input)) + " " + quoted (output ("linux", i)) + " " + optionSets[i] });
            EXPECT_EQ (linux.status, 0) << optionSets[i] << "\n" << linux.errors;
            windowsCommands.push_back ({ "render", quoted (path (input)) + " " + quoted (output ("windows", i)) + " " + optionSets[i] });
        }

        const auto windows = runWindows (windowsCommands);
        std::vector<std::pair<juce::AudioBuffer<float>, juce::AudioBuffer<float>>> outputs;

        for (size_t i = 0; i < optionSets.size(); ++i)
        {
            EXPECT_EQ (windows[i].status, 0) << optionSets[i] << "\n" << windows[i].errors;
            outputs.emplace_back (readWav (juce::File (output ("linux", i))), readWav (juce::File (output ("windows", i))));
        }

        return outputs;
    }

    /** The samples that differ in their bits (NaN against NaN of the same bits is equal). */
    static std::int64_t countDifferentBits (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
    {
        std::int64_t different = 0;

        for (int channel = 0; channel < a.getNumChannels(); ++channel)
            for (int i = 0; i < a.getNumSamples(); ++i)
            {
                std::uint32_t x, y;
                std::memcpy (&x, a.getReadPointer (channel) + i, sizeof (x));
                std::memcpy (&y, b.getReadPointer (channel) + i, sizeof (y));
                different += x != y;
            }

        return different;
    }

    static std::vector<char> readBytes (const std::string& file)
    {
        std::ifstream in (file, std::ios::binary);
        return { std::istreambuf_iterator<char> (in), {} };
    }

    static void writeBytes (const std::string& file, const std::string& bytes)
    {
        std::ofstream (file, std::ios::binary) << bytes;
    }

    static juce::File folder;
};

juce::File WineDll::folder;

TEST_F (WineDll, AnswersAsTheLinuxBuildDoesInStereoAndMono)
{
    const std::vector<HostCommand> commands = { { "info", "" }, { "info", "--channels 2" }, { "info", "--channels 1" },
                                                { "info", "--program 4 --param Attack=0.8" } };
    const auto windows = runWindows (commands);

    for (size_t i = 0; i < commands.size(); ++i)
    {
        const auto linux = runLinux (commands[i]);
        ASSERT_EQ (linux.status, 0) << linux.errors;
        EXPECT_EQ (windows[i].status, 0) << commands[i].arguments << "\n" << windows[i].errors;
        EXPECT_EQ (windows[i].output, linux.output) << commands[i].arguments;
    }

    // The Windows identity, as the host printed it.
    const auto& info = windows[0].output;
    for (const char* line : { "name:        HOLMDARVEN\n", "vendor:      Malverdo\n", "unique ID:   'Wv9c'",
                              "category:    1\n", "channels:    2 in, 2 out\n",
                              "  input  0  \"1\" \"1\"  flags 0x3  arrangement 0\n",
                              "  output 1  \"2\" \"2\"  flags 0x3  arrangement 0\n",
                              "parameters:  10\n", "programs:    10" })
        EXPECT_NE (info.find (line), std::string::npos) << line << "\nin:\n" << info;
}

TEST_F (WineDll, MonoLayoutPassesTheAudioThroughUnchanged)
{
    const auto [linux, windows] = renderBoth ("drums.wav", { "--channels 1 --param Attack=1 --param Sustain=0" })[0];
    const auto input = readWav (folder.getChildFile ("drums.wav"));

    ASSERT_EQ (windows.getNumChannels(), 1);
    ASSERT_EQ (windows.getNumSamples(), input.getNumSamples());
    EXPECT_EQ (std::memcmp (windows.getReadPointer (0), input.getReadPointer (0), sizeof (float) * (size_t) input.getNumSamples()), 0);
    EXPECT_EQ (countDifferentBits (windows, linux), 0);
}

TEST_F (WineDll, RendersBitForBitAsTheLinuxBuild)
{
    // Settings that tell the signal path's parts apart, each at block sizes from one frame to
    // more than the host announced, and programs with everything they set.
    const std::vector<std::string> cases = {
        "",
        "--param Attack=1 --param Sustain=1",
        "--param Attack=0 --param Sustain=0",
        "--param Attack=0.8 --param Sustain=0.35 --param DryWetMix=0.6",
        "--param Attack=0.3 --param Sustain=0.9 --param 2=0.7 --param 3=0.2",
        "--param Attack=0.25 --param Sustain=0.1 --block 1",
        "--param Attack=0.9 --param Sustain=0.6 --block 7",
        "--param Attack=0.65 --param Sustain=0.45 --block 64",
        "--param Attack=0.15 --param Sustain=0.8 --block 4096",
        "--program 3",
        "--program 7 --block 333",
        "--param OnOff=0",
    };

    const auto outputs = renderBoth ("drums.wav", cases);
    std::int64_t compared = 0, different = 0;

    for (size_t i = 0; i < cases.size(); ++i)
    {
        const auto& [linux, windows] = outputs[i];
        ASSERT_EQ (windows.getNumChannels(), 2) << cases[i];
        ASSERT_EQ (windows.getNumSamples(), linux.getNumSamples()) << cases[i];

        const auto differentHere = countDifferentBits (windows, linux);
        EXPECT_EQ (differentHere, 0) << cases[i];
        compared += (std::int64_t) windows.getNumChannels() * windows.getNumSamples();
        different += differentHere;
    }

    std::cout << "compared " << compared << " samples of the DLL's output with the Linux build's: "
              << different << " differ\n";
}

// A host thread's x87 precision (24 bits as Direct3D 9 leaves it, 53 as Windows' default, 64 as
// MinGW's) must not reach the output: the DLL renders as the Linux build does at each.
TEST_F (WineDll, RendersAsTheLinuxBuildWhateverTheHostThreadsX87Precision)
{
    const std::vector<float> input[2] = { testsignal::percussive (x87rendering::inputLength, 0),
                                          testsignal::percussive (x87rendering::inputLength, 1) };
    std::string inputBytes;

    for (const auto& channel : input)
        inputBytes.append (reinterpret_cast<const char*> (channel.data()), channel.size() * sizeof (float));

    writeBytes (path ("x87-input.raw"), inputBytes);
    const auto linux = x87rendering::renderAll (HOLMDARVEN_SO, input);
    ASSERT_FALSE (linux.empty());

    for (const char* bits : { "24", "53", "64" })
    {
        const auto output = path (std::string ("x87-") + bits + ".raw");
        const auto windows = runCommandLine (underWine (HOLMDARVEN_X87_RENDER) + " " + quoted (HOLMDARVEN_DLL) + " "
                                             + quoted (path ("x87-input.raw")) + " " + quoted (output) + " " + bits);
        ASSERT_EQ (windows.status, 0) << bits << " bits: " << windows.output << windows.errors;

        const auto bytes = readBytes (output);
        ASSERT_EQ (bytes.size(), linux.size() * sizeof (float)) << bits << " bits";
        std::int64_t different = 0;

        for (size_t i = 0; i < linux.size(); ++i)
            different += std::memcmp (bytes.data() + i * sizeof (float), &linux[i], sizeof (float)) != 0;

        EXPECT_EQ (different, 0) << "of " << linux.size() << " samples at " << bits << " bits";
    }
}

TEST_F (WineDll, RecoversFromBadSamplesAsTheLinuxBuildDoes)
{
    auto audio = readWav (folder.getChildFile ("drums.wav"));
    const float bad[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(), 3.0e38f, std::numeric_limits<float>::denorm_min() };

    for (int k = 0; k < (int) std::size (bad); ++k)
        audio.setSample (k % 2, 20000 + k * 17000, bad[k]);

    writeWav ("bad.wav", audio);
    const auto [linux, windows] = renderBoth ("bad.wav", { "--param Attack=0.7 --param Sustain=0.2" })[0];
    ASSERT_EQ (windows.getNumSamples(), linux.getNumSamples());
    EXPECT_EQ (countDifferentBits (windows, linux), 0);
}

TEST_F (WineDll, SavedStateCrossesBetweenTheBuilds)
{
    const std::string settings = "--program 5 --param Attack=0.123 --param Sustain=0.875 --param OnOff=0";
    const HostCommand infoWithLinuxState { "info", "--state " + quoted (path ("linux.state")) };
    ASSERT_EQ (runLinux ({ "save-state", quoted (path ("linux.state")) + " " + settings }).status, 0);
    const auto linuxInfo = runLinux (infoWithLinuxState);

    // The same values give the same bytes; the Linux block restores in the DLL, which hands
    // the very same bytes back and answers as the Linux build does with it.
    const auto windows = runWindows ({ { "save-state", quoted (path ("windows.state")) + " " + settings },
                                       { "save-state", quoted (path ("restored.state")) + " --state " + quoted (path ("linux.state")) },
                                       infoWithLinuxState });

    for (const auto& run : windows)
        ASSERT_EQ (run.status, 0) << run.errors;

    EXPECT_EQ (readBytes (path ("windows.state")), readBytes (path ("linux.state"))) << "same values, same bytes";
    EXPECT_EQ (readBytes (path ("restored.state")), readBytes (path ("linux.state")));
    EXPECT_EQ (windows[2].output, linuxInfo.output);
}

TEST_F (WineDll, RefusesHostileStateBlocksAsTheLinuxBuildDoes)
{
    ASSERT_EQ (runLinux ({ "save-state", quoted (path ("valid.state")) + " --param Attack=0.3" }).status, 0);
    const auto validBytes = readBytes (path ("valid.state"));
    const std::string valid (validBytes.begin(), validBytes.end());
    ASSERT_GT (valid.size(), 16u);

    const auto withLength = [&] (std::uint32_t length) {
        auto block = valid;
        for (int k = 0; k < 4; ++k)
            block[4 + (size_t) k] = (char) ((length >> (8 * k)) & 0xff);
        return block;
    };
    const auto document = [] (const std::string& text) {
        std::string block = "VC2!";
        for (int k = 0; k < 4; ++k)
            block += (char) ((text.size() >> (8 * k)) & 0xff);
        return block + text + std::string (2, '\0');
    };
    std::string manyChildren = "<MYPLUGINSETTINGS pname0=\"x\">";
    for (int k = 0; k < 200000; ++k)
        manyChildren += "<a>";

    struct Case { const char* what; std::string block; };
    const Case cases[] = {
        { "empty", "" },
        { "size 8", valid.substr (0, 8) },
        { "wrong magic", "VC2?" + valid.substr (4) },
        { "length 0", withLength (0) },
        { "length -1", withLength (0xffffffffu) },
        { "length INT_MIN", withLength (0x80000000u) },
        { "cut before the end", valid.substr (0, valid.size() / 2) },
        { "not XML", document ("this is not xml") },
        { "unclosed root", document ("<MYPLUGINSETTINGS pname0=\"x\"><child/>") },
        { "many unclosed children", document (manyChildren) },
    };

    std::vector<HostCommand> commands;

    for (const auto& c : cases)
    {
        const auto file = path ("hostile" + std::to_string (commands.size()) + ".state");
        writeBytes (file, c.block);
        commands.push_back ({ "info", "--state " + quoted (file) });
    }

    const auto defaults = runLinux ({ "info", "" }).output;
    const auto windows = runWindows (commands);

    for (size_t i = 0; i < commands.size(); ++i)
    {
        EXPECT_EQ (windows[i].status, 0) << cases[i].what << "\n" << windows[i].errors;
        EXPECT_EQ (windows[i].output, defaults) << cases[i].what << ": nothing changes";
    }
}

TEST_F (WineDll, WindowsReadsTheVersionResourceAndBothEntries)
{
    const auto probe = runCommandLine (underWine (HOLMDARVEN_DLL_PROBE) + " " + quoted (HOLMDARVEN_DLL));
    ASSERT_EQ (probe.status, 0) << probe.errors;
    EXPECT_EQ (probe.output, "signature: 0xFEEF04BD\n"
                             "file version: 1.0.0.0\n"
                             "product version: 0.0.0.0\n"
                             "flags: 0x0 (mask 0x0)\n"
                             "os: 0x0\n"
                             "type: 0x0 (subtype 0x0)\n"
                             "date: 0x0 0x0\n"
                             "translation: 0x0409 65001\n"
                             "CompanyName: Malverdo\n"
                             "FileDescription: HOLMDARVEN\n"
                             "FileVersion: 1.0.0\n"
                             "ProductName: HOLMDARVEN\n"
                             "ProductVersion: 1.0.0\n"
                             "entry VSTPluginMain: exported, ordinal 1 is it\n"
                             "entry main: exported, ordinal 2 is it\n");
}

TEST_F (WineDll, ImportsOnlyWhatWindowsShipsAndExportsOnlyItsEntriesUnderItsOwnName)
{
    const auto dump = runCommandLine (std::string (HOLMDARVEN_MINGW_OBJDUMP) + " -p " + quoted (HOLMDARVEN_DLL));
    ASSERT_EQ (dump.status, 0) << dump.errors;

    // The export directory names the library, whatever the file is called on disk, and the
    // module definition's two entries alone.
    EXPECT_TRUE (std::regex_search (dump.output, std::regex ("\\nName[ \\t]+[0-9a-fA-F]+ HOLMDARVEN\\.dll\\n")))
        << "the export directory does not name HOLMDARVEN.dll";
    const auto names = dump.output.find ("[Ordinal/Name Pointer] Table\n");
    ASSERT_NE (names, std::string::npos) << "no export table";
    EXPECT_EQ (dump.output.substr (names, dump.output.find ("\n\n", names) - names),
               "[Ordinal/Name Pointer] Table\n\t[   0] VSTPluginMain\n\t[   1] main");

    // Windows' own system DLLs; no compiler runtime (libgcc, libstdc++, winpthread) and no
    // zlib, libpng or libjpeg of their own.
    const std::set<std::string> shipped { "advapi32.dll", "comdlg32.dll", "dxgi.dll", "gdi32.dll", "imm32.dll",
                                          "kernel32.dll", "msvcrt.dll", "ole32.dll", "oleaut32.dll", "rpcrt4.dll",
                                          "shell32.dll", "shlwapi.dll", "user32.dll", "version.dll", "wininet.dll",
                                          "winmm.dll", "ws2_32.dll", "wsock32.dll" };
    std::istringstream lines (dump.output);
    std::vector<std::string> imports;

    for (std::string line; std::getline (lines, line);)
        if (const auto at = line.find ("DLL Name: "); at != std::string::npos)
            imports.push_back (line.substr (at + 10));

    ASSERT_FALSE (imports.empty());
    std::string list;

    for (const auto& name : imports)
    {
        EXPECT_EQ (shipped.count (juce::String (name).toLowerCase().toStdString()), 1u)
            << name << " is not a DLL that Windows ships";
        list += name + " ";
    }

    std::cout << "HOLMDARVEN.dll imports: " << list << "\n";
}
} // namespace
