// The built plug-in driven from several host threads at once, as hosts do: the audio thread
// processes, plays automation and changes programs, worker threads read parameter texts and
// program names, switch and rename programs, and open and close instances (asking for their
// editors beside one that the main thread idles), and the main thread gets and sets state
// chunks. Run under ThreadSanitizer in CI, where any data race between them
// fails the test; in every build each value and name seen must be one that some thread wrote,
// whole, and every program must keep its own values.

#include "HostedVstPlugin.h"
#include "PercussiveSignal.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr int numParams = 10;
constexpr int numPrograms = 10;
constexpr int blockSize = 256;

/** How long a race that runs for a time rather than a number of rounds goes on, given its length
    in the Linux builds (Release, and ThreadSanitizer, which sees the races themselves). The
    Windows build runs under Wine, where every host call costs several times as much: there a
    quarter of it. What these races look for lies in the processor and the wrapper, which both
    builds share, and the Linux runs carry the full length. */
constexpr std::chrono::milliseconds raceLength (int linuxMs)
{
#ifdef _WIN32
    return std::chrono::milliseconds (linuxMs / 4);
#else
    return std::chrono::milliseconds (linuxMs);
#endif
}

// The values each writer uses; their two-decimal texts are exact, with no rounding tie.
constexpr float defaultValues[] = { 0.5f, 1.0f };
constexpr float automationValues[] = { 0.2f, 0.4f };
constexpr float firstChunkValue = 0.6f;
constexpr float secondChunkValue = 0.8f;

const std::set<std::string> valueTexts { "0.50", "1.00", "0.20", "0.40", "0.60", "0.80" };

bool isWrittenValue (float v)
{
    for (float w : { defaultValues[0], defaultValues[1], automationValues[0], automationValues[1],
                     firstChunkValue, secondChunkValue })
        if (v == w)
            return true;

    return false;
}

// Long enough that a torn copy could not pass for another, short enough for the host's buffer.
std::string chunkName (const char* prefix, int program)
{
    return prefix + std::string (" program name ") + std::to_string (program);
}

std::string renamedName (int program, int round)
{
    return "renamed " + std::to_string (program) + "/" + std::to_string (round % 2);
}

std::set<std::string> writtenNames()
{
    std::set<std::string> names;

    for (int p = 0; p < numPrograms; ++p)
    {
        names.insert ("user" + std::to_string (p + 1));
        names.insert (chunkName ("first", p));
        names.insert (chunkName ("second", p));
        names.insert (renamedName (p, 0));
        names.insert (renamedName (p, 1));
    }

    return names;
}

/** A chunk that gives every program the same value and a name with the given prefix. */
std::vector<char> makeChunk (HostedVstPlugin& plugin, float value, const char* namePrefix)
{
    for (int p = 0; p < numPrograms; ++p)
    {
        plugin.setCurrentProgram (p);

        for (int k = 0; k < numParams; ++k)
            plugin.setParameter (k, value);

        const auto name = chunkName (namePrefix, p);
        plugin.dispatch (vst2::effSetProgramName, 0, 0, const_cast<char*> (name.c_str()));
    }

    plugin.setCurrentProgram (0);
    return plugin.getChunk();
}

/** One block of the tests' drum-like material, a hit at its start: loud enough that every
    block runs the whole signal path. */
juce::AudioBuffer<float> percussiveInput()
{
    juce::AudioBuffer<float> buffer (2, blockSize);

    for (int ch = 0; ch < 2; ++ch)
        buffer.copyFrom (ch, 0, testsignal::percussive (blockSize, ch, blockSize).data(), blockSize);

    return buffer;
}

/** A value of its own for each program and parameter, exact as a float and in the state's text. */
float ownValue (int program, int parameter)
{
    return (float) (program * numParams + parameter + 1) / 128.0f;
}

/** The values a state chunk holds for each program, or an empty table if it holds no settings. */
std::vector<std::vector<float>> programValuesInChunk (const std::vector<char>& chunk)
{
    constexpr size_t headerBytes = 8; // the block's magic number and the text's length
    std::vector<std::vector<float>> values;

    if (chunk.size() <= headerBytes)
        return values;

    const auto xml = juce::XmlDocument::parse (juce::String::fromUTF8 (chunk.data() + headerBytes,
                                                                      (int) (chunk.size() - headerBytes)));

    if (xml == nullptr)
        return values;

    for (int p = 0; p < numPrograms; ++p)
    {
        values.emplace_back();

        for (int k = 0; k < numParams; ++k)
            values.back().push_back ((float) xml->getDoubleAttribute ("pg_floats" + juce::String (p) + juce::String (k)));
    }

    return values;
}
} // namespace

TEST (HostThreads, AutomationProgramsAndChunksRunAtOnceWithoutRaces)
{
    HostedVstPlugin plugin (HOLMDARVEN_PLUGIN_UNDER_TEST);
    ASSERT_TRUE (plugin.isLoaded()) << plugin.getError();
    plugin.setChannelCounts (2, 2);

    const auto firstChunk = makeChunk (plugin, firstChunkValue, "first");
    const auto secondChunk = makeChunk (plugin, secondChunkValue, "second");
    ASSERT_FALSE (firstChunk.empty());
    ASSERT_NE (firstChunk, secondChunk);

    const auto names = writtenNames();
    plugin.start();

    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 }, workerRounds { 0 }, chunkRounds { 0 };
    std::atomic<int> strangeTexts { 0 }, strangeNames { 0 }, lostPrograms { 0 };

    std::thread audio ([&] {
        const auto input = percussiveInput();
        juce::AudioBuffer<float> output (2, blockSize);

        for (int n = 0; ! stop.load(); ++n)
        {
            for (int k = 0; k < numParams; ++k)
                plugin.setParameter (k, automationValues[(n + k) % 2]);

            plugin.process (input, output, 0, blockSize);
            blocks.fetch_add (1);
        }
    });

    std::thread worker ([&] {
        for (int round = 0; ! stop.load(); ++round)
        {
            const int program = round % numPrograms;
            plugin.setCurrentProgram (program);

            if (plugin.getCurrentProgram() != program)
                lostPrograms.fetch_add (1);

            for (int k = 0; k < numParams; ++k)
                if (valueTexts.count (plugin.getParameterDisplay (k)) == 0)
                    strangeTexts.fetch_add (1);

            const auto name = renamedName (program, round / numPrograms);
            plugin.dispatch (vst2::effSetProgramName, 0, 0, const_cast<char*> (name.c_str()));

            for (int p = 0; p < numPrograms; ++p)
                if (names.count (plugin.getProgramNameIndexed (p)) == 0)
                    strangeNames.fetch_add (1);

            workerRounds.fetch_add (1);
        }
    });

    const auto end = std::chrono::steady_clock::now() + raceLength (3000);

    for (int round = 0; std::chrono::steady_clock::now() < end; ++round)
    {
        const auto saved = plugin.getChunk();
        EXPECT_FALSE (saved.empty());
        plugin.setChunk (round % 2 == 0 ? firstChunk : secondChunk);
        chunkRounds.fetch_add (1);
    }

    stop.store (true);
    audio.join();
    worker.join();
    plugin.stop();

    // Every thread got going, and what each saw was whole.
    EXPECT_GT (blocks.load(), 0);
    EXPECT_GT (workerRounds.load(), 0);
    EXPECT_GT (chunkRounds.load(), 0);
    EXPECT_EQ (strangeTexts.load(), 0);
    EXPECT_EQ (strangeNames.load(), 0);
    EXPECT_EQ (lostPrograms.load(), 0);

    for (int p = 0; p < numPrograms; ++p)
    {
        plugin.setCurrentProgram (p);
        EXPECT_EQ (names.count (plugin.getProgramName()), 1u) << p;

        for (int k = 0; k < numParams; ++k)
        {
            const float v = plugin.getParameter (k);
            EXPECT_TRUE (isWrittenValue (v)) << p << "/" << k << ": " << v;
        }
    }
}

TEST (HostThreads, ProgramReadsRacingProgramChangesLeaveEveryProgramItsOwnValues)
{
    HostedVstPlugin plugin (HOLMDARVEN_PLUGIN_UNDER_TEST);
    ASSERT_TRUE (plugin.isLoaded()) << plugin.getError();

    for (int p = 0; p < numPrograms; ++p)
    {
        plugin.setCurrentProgram (p);

        for (int k = 0; k < numParams; ++k)
            plugin.setParameter (k, ownValue (p, k));
    }

    plugin.start();

    // The audio thread changes programs, as hosts that map MIDI program changes do, while the
    // host's other thread only asks which program is current, reads its name and saves the state.
    constexpr int rounds = 4000;
    constexpr int roundsPerChunk = 4;
    std::atomic<bool> stop { false };
    std::atomic<int> programChanges { 0 };
    int movedInChunks = 0;

    std::thread audio ([&] {
        const auto input = percussiveInput();
        juce::AudioBuffer<float> output (2, blockSize);

        for (int n = 0; ! stop.load(); ++n)
        {
            plugin.setCurrentProgram ((n * 7) % numPrograms);
            programChanges.fetch_add (1);

            if (n % 64 == 0)
                plugin.process (input, output, 0, blockSize);
        }
    });

    for (int round = 0; round < rounds; ++round)
    {
        plugin.getCurrentProgram();
        plugin.getProgramName();

        if (round % roundsPerChunk == 0)
        {
            const auto saved = programValuesInChunk (plugin.getChunk());

            for (int p = 0; p < (int) saved.size(); ++p)
                for (int k = 0; k < numParams; ++k)
                    if (saved[(size_t) p][(size_t) k] != ownValue (p, k))
                        ++movedInChunks;
        }
    }

    stop.store (true);
    audio.join();
    plugin.stop();

    EXPECT_GT (programChanges.load(), 0);
    EXPECT_EQ (movedInChunks, 0) << "a saved state held another program's values";

    for (int p = 0; p < numPrograms; ++p)
    {
        plugin.setCurrentProgram (p);

        for (int k = 0; k < numParams; ++k)
            EXPECT_EQ (plugin.getParameter (k), ownValue (p, k)) << "program " << p << ", parameter " << k;
    }
}

namespace
{
/** Host threads that race program switches against each other, against parameter changes and
    against saved states, as a host's automation, preset browser and project saving do. */
struct ProgramRace
{
    const char* what;
    int switchers;
    bool setsParameters;
    bool savesChunks;
};

void PrintTo (const ProgramRace& race, std::ostream* os)
{
    *os << race.what;
}

constexpr ProgramRace programRaces[] = {
    { "two switchers and a saver", 2, false, true },
    { "two switchers, a setter and a saver", 2, true, true },
    { "one switcher and a setter", 1, true, false },
};

/** The first blocks of the drum-like material through a freshly started instance, one after another. */
std::vector<float> renderFromStart (HostedVstPlugin& plugin)
{
    constexpr int numBlocks = 3;
    const auto input = percussiveInput();
    juce::AudioBuffer<float> output (2, blockSize);
    std::vector<float> rendered;

    plugin.setChannelCounts (2, 2);
    plugin.start();

    for (int b = 0; b < numBlocks; ++b)
    {
        output.clear();
        plugin.process (input, output, 0, blockSize);

        for (int ch = 0; ch < 2; ++ch)
            rendered.insert (rendered.end(), output.getReadPointer (ch), output.getReadPointer (ch) + blockSize);
    }

    plugin.stop();
    return rendered;
}
} // namespace

class ProgramSwitchRace : public ::testing::TestWithParam<ProgramRace>
{
};

TEST_P (ProgramSwitchRace, LeavesTheLiveValuesTheCurrentProgramsOnceTheCallsStop)
{
    const auto pattern = GetParam();
    constexpr int rounds = 200;
    constexpr auto raceTime = std::chrono::milliseconds (2);
    int liveApart = 0, renderedApart = 0, movedValues = 0;

    // Open through the rounds, as a host's other instances are: each round's instances find the
    // framework up. Starting and stopping it for every round would cost several times the race,
    // and many times under Wine.
    HostedVstPlugin resident (HOLMDARVEN_PLUGIN_UNDER_TEST);
    ASSERT_TRUE (resident.isLoaded()) << resident.getError();

    for (int round = 0; round < rounds; ++round)
    {
        HostedVstPlugin plugin (HOLMDARVEN_PLUGIN_UNDER_TEST);
        ASSERT_TRUE (plugin.isLoaded()) << plugin.getError();

        for (int p = 0; p < numPrograms; ++p)
        {
            plugin.setCurrentProgram (p);

            for (int k = 0; k < numParams; ++k)
                plugin.setParameter (k, ownValue (p, k));
        }

        std::atomic<bool> go { false }, stop { false };
        std::vector<std::thread> threads;

        // Each thread waits for the others, so that they all run at once and stop at once.
        auto race = [&] (auto call) {
            threads.emplace_back ([&, call] {
                while (! go.load()) {}

                for (int n = 0; ! stop.load(); ++n)
                    call (n);
            });
        };

        for (int t = 0; t < pattern.switchers; ++t)
            race ([&plugin, t] (int n) { plugin.setCurrentProgram ((n * 3 + t * 5) % numPrograms); });

        if (pattern.setsParameters)
            race ([&plugin] (int n) { plugin.setParameter (n % numParams, automationValues[(n / numParams) % 2]); });

        if (pattern.savesChunks)
            race ([&plugin] (int) { plugin.getChunk(); });

        go.store (true);
        std::this_thread::sleep_for (raceTime);
        stop.store (true);

        for (auto& t : threads)
            t.join();

        // What the host reads, what a saved state holds and what the audio renders agree.
        const int current = plugin.getCurrentProgram();
        const auto chunk = plugin.getChunk();
        const auto saved = programValuesInChunk (chunk);
        ASSERT_EQ ((int) saved.size(), numPrograms);

        for (int k = 0; k < numParams; ++k)
            if (plugin.getParameter (k) != saved[(size_t) current][(size_t) k])
            {
                ++liveApart;
                break;
            }

        HostedVstPlugin reference (HOLMDARVEN_PLUGIN_UNDER_TEST);
        reference.setChunk (chunk);
        reference.setCurrentProgram (current);

        if (renderFromStart (plugin) != renderFromStart (reference))
            ++renderedApart;

        // Switching alone moves no program's values.
        if (! pattern.setsParameters)
            for (int p = 0; p < numPrograms; ++p)
                for (int k = 0; k < numParams; ++k)
                    if (saved[(size_t) p][(size_t) k] != ownValue (p, k))
                        ++movedValues;
    }

    EXPECT_EQ (liveApart, 0) << "rounds whose live values were not the current program's";
    EXPECT_EQ (renderedApart, 0) << "rounds whose audio was not the current program's";
    EXPECT_EQ (movedValues, 0) << "program values that switching moved";
}

INSTANTIATE_TEST_SUITE_P (HostThreads, ProgramSwitchRace, ::testing::ValuesIn (programRaces));

TEST (HostThreads, InstancesOpenAndCloseOnSeveralThreadsAtOnce)
{
    // Hosts that load a project or scan plug-ins in parallel open and close instances on
    // several threads at once, while others stay open: the framework must stay up for them.
    HostedVstPlugin resident (HOLMDARVEN_PLUGIN_UNDER_TEST);
    ASSERT_TRUE (resident.isLoaded()) << resident.getError();

    constexpr int cyclesPerThread = 150;
    std::atomic<int> failures { 0 };

    auto openAndClose = [&] {
        for (int i = 0; i < cyclesPerThread; ++i)
        {
            HostedVstPlugin plugin (HOLMDARVEN_PLUGIN_UNDER_TEST);

            if (! plugin.isLoaded() || plugin.getEffectName() != resident.getEffectName())
                failures.fetch_add (1);
        }
    };

    std::thread first (openAndClose), second (openAndClose);
    first.join();
    second.join();
    EXPECT_EQ (failures.load(), 0);

    // The instance that stayed open still answers and plays.
    resident.setCurrentProgram (3);
    EXPECT_EQ (resident.getCurrentProgram(), 3);
    resident.start();
    const auto input = percussiveInput();
    juce::AudioBuffer<float> output (2, blockSize);
    output.clear();
    resident.process (input, output, 0, blockSize);
    resident.process (input, output, 0, blockSize);
    EXPECT_GT (output.getMagnitude (0, blockSize), 0.0f);
    resident.stop();
}

TEST (HostThreads, ClosingInstancesWhileTheirNoticesAreInFlight)
{
    // One instance stays open, so that the framework and its message thread stay up.
    HostedVstPlugin resident (HOLMDARVEN_PLUGIN_UNDER_TEST);
    ASSERT_TRUE (resident.isLoaded()) << resident.getError();

    // Each instance has an editor, which listens for its notices, and the host's thread runs the
    // message loop. A change on that thread asks for a notice, and the host closes the instance,
    // its editor still open or just closed, before its thread has delivered it: the plug-in's own
    // message thread takes the loop back as the editor goes and finds the notice pending. None
    // of the instance's notices may run once its close has begun.
    constexpr int rounds = 40;
    constexpr int tickMs = 16;

    for (int round = 0; round < rounds; ++round)
    {
        HostedVstPlugin plugin (HOLMDARVEN_PLUGIN_UNDER_TEST);
        ASSERT_TRUE (plugin.isLoaded()) << plugin.getError();

        vst2::ERect* rect = nullptr;
        ASSERT_EQ (plugin.dispatch (vst2::effEditGetRect, 0, 0, &rect), 1);

        // Idling until a tick has run on the host's thread makes it the delivering thread.
        for (int elapsed = 0; elapsed <= tickMs; ++elapsed)
        {
            plugin.dispatch (vst2::effEditIdle);
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }

        plugin.setParameter (0, round % 2 == 0 ? 0.25f : 0.75f);

        if (round % 2 == 1)
            plugin.dispatch (vst2::effEditClose);
    }
}

namespace
{
/** A host's way of looking at instances it will not keep, as a plug-in scanner or a preset
    preview does, on threads of its own: make one, ask for its editor's size (which makes the
    editor), maybe pick a program, close it. */
struct ScanPattern
{
    const char* what;
    int scanningThreads;
    bool picksProgram;
    bool residentEditorComesAndGoes;
};

void PrintTo (const ScanPattern& pattern, std::ostream* os)
{
    *os << pattern.what;
}

constexpr ScanPattern scanPatterns[] = {
    { "size and close", 1, false, false },
    { "size, program and close", 1, true, false },
    { "three scanners while the idled editor is closed and made again", 3, true, true },
};
} // namespace

class ScanningBesideAnIdledEditor : public ::testing::TestWithParam<ScanPattern>
{
};

TEST_P (ScanningBesideAnIdledEditor, NeverMeetsAnEditorHalfMadeOrHalfGone)
{
    // One instance's editor stays and the host's GUI thread idles it, so that its thread runs the
    // timers and change notices of the library, the scanned instances' among them. (On Windows the
    // host's message loop delivers them, which this thread does not run: there the scanners only
    // meet each other and the idled editor's making and closing, and the Linux runs alone can
    // meet the race this looks for.)
    const auto pattern = GetParam();
    const auto scanTime = raceLength (4000);
    constexpr int idlesPerEditor = 200;

    HostedVstPlugin resident (HOLMDARVEN_PLUGIN_UNDER_TEST);
    ASSERT_TRUE (resident.isLoaded()) << resident.getError();

    vst2::ERect* rect = nullptr;
    ASSERT_EQ (resident.dispatch (vst2::effEditGetRect, 0, 0, &rect), 1);

    std::atomic<bool> stop { false };
    std::atomic<int> scans { 0 }, failures { 0 };

    auto scan = [&] {
        for (int n = 0; ! stop.load(); ++n)
        {
            HostedVstPlugin plugin (HOLMDARVEN_PLUGIN_UNDER_TEST);
            vst2::ERect* scannedRect = nullptr;

            if (! plugin.isLoaded() || plugin.dispatch (vst2::effEditGetRect, 0, 0, &scannedRect) != 1
                || scannedRect == nullptr || scannedRect->right != rect->right || scannedRect->bottom != rect->bottom)
                failures.fetch_add (1);

            if (pattern.picksProgram)
                plugin.setCurrentProgram (n % numPrograms);

            scans.fetch_add (1);
        }
    };

    std::vector<std::thread> scanners;

    for (int t = 0; t < pattern.scanningThreads; ++t)
        scanners.emplace_back (scan);

    const auto end = std::chrono::steady_clock::now() + scanTime;

    for (int n = 1; std::chrono::steady_clock::now() < end; ++n)
    {
        resident.dispatch (vst2::effEditIdle);

        if (pattern.residentEditorComesAndGoes && n % idlesPerEditor == 0)
        {
            resident.dispatch (vst2::effEditClose);
            resident.dispatch (vst2::effEditGetRect, 0, 0, &rect);
        }

        std::this_thread::sleep_for (std::chrono::microseconds (200));
    }

    stop.store (true);

    for (auto& t : scanners)
        t.join();

    EXPECT_GT (scans.load(), 0);
    EXPECT_EQ (failures.load(), 0);
}

INSTANTIATE_TEST_SUITE_P (HostThreads, ScanningBesideAnIdledEditor, ::testing::ValuesIn (scanPatterns));
