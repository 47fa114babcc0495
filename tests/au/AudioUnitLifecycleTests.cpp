// The Audio Unit wrapper over a processor that records what the wrapper does with it: who makes
// and deletes it, when it is prepared, and which state blocks travel through the class info.
#include "AudioUnitTestHost.h"
#include "PropertyDictionary.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace
{
// The single Record is shared by the processor, its editor, the factory and the tests. The fixture
// resets it before each unit is opened.
struct Record
{
    int created = 0, destroyed = 0, releases = 0;
    // One (sample rate, block size) pair per prepareToPlay call, in call order.
    std::vector<std::pair<double, int>> prepares;
    // The bytes of each setStateInformation call, one entry per call.
    std::vector<std::vector<std::uint8_t>> restoredStates;
    // What getStateInformation hands out; empty unless a test fills it.
    std::vector<std::uint8_t> stateToGive;
    // Set by the editor's destructor when its processor had already been destroyed.
    bool editorOutlivedProcessor = false;
    // Makes createPluginFilter return nullptr instead of a processor.
    bool makeNoProcessor = false;
};

// Global because the wrapper reaches the processor only through createPluginFilter, which takes no
// arguments.
Record record;

class RecordingProcessor final : public juce::AudioProcessor
{
public:
    RecordingProcessor() : juce::AudioProcessor (BusesProperties()
                                                     .withInput ("In", juce::AudioChannelSet::stereo(), true)
                                                     .withOutput ("Out", juce::AudioChannelSet::stereo(), true))
    {
        ++record.created;
    }

    ~RecordingProcessor() override
    {
        ++record.destroyed;
        // Cleared here so that an editor destroyed later reads false through its reference.
        alive = false;
    }

    bool alive = true;

    const juce::String getName() const override { return "Recording"; }
    void prepareToPlay (double rate, int block) override { record.prepares.emplace_back (rate, block); }
    void releaseResources() override { ++record.releases; }
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }
    // Parameters that exercise every flag rule: an empty name, a fixed one, a meta one and a
    // name too long for the text field.
    int getNumParameters() override { return 4; }
    const juce::String getParameterName (int index) override
    {
        // Index 0 is empty, 1 is "Fixed", 2 is "Meta", and 3 is "Long" repeated 15 times, 60
        // characters.
        return index == 0 ? "" : index == 1 ? "Fixed" : index == 2 ? "Meta" : juce::String::repeatedString ("Long", 15);
    }
    // Only index 1 is not automatable and only index 2 is meta, so each flag rule is met by
    // exactly one parameter.
    bool isParameterAutomatable (int index) const override { return index != 1; }
    bool isMetaParameter (int index) const override { return index == 2; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& dest) override
    {
        // An empty stateToGive gives an empty block.
        dest.replaceAll (record.stateToGive.data(), record.stateToGive.size());
    }

    void setStateInformation (const void* data, int size) override
    {
        const auto* bytes = static_cast<const std::uint8_t*> (data);
        // Copies exactly size bytes, so an empty state would be recorded as an empty vector.
        record.restoredStates.emplace_back (bytes, bytes + size);
    }
};

class RecordingEditor final : public juce::AudioProcessorEditor
{
public:
    explicit RecordingEditor (RecordingProcessor& p) : juce::AudioProcessorEditor (p), owner (p) {}
    // Reads the owner's alive flag to record whether the processor had already been destroyed.
    ~RecordingEditor() override { record.editorOutlivedProcessor = ! owner.alive; }

private:
    RecordingProcessor& owner;
};

juce::AudioProcessorEditor* RecordingProcessor::createEditor() { return new RecordingEditor (*this); }
} // namespace

// The factory the wrapper calls to make its processor; nullptr when makeNoProcessor is set.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return record.makeNoProcessor ? nullptr : new RecordingProcessor();
}

namespace
{
class AudioUnitLifecycle : public AudioUnitTestHost
{
protected:
    void SetUp() override
    {
        // Reset before the base SetUp opens the unit, so the counters hold only this test's unit.
        record = Record();
        AudioUnitTestHost::SetUp();
    }

    // Same cast chain as in the answers tests: the first private pointer is taken as a
    // juce::AudioProcessor, then cast down.
    RecordingProcessor& processor() { return *static_cast<RecordingProcessor*> (
                                          static_cast<juce::AudioProcessor*> (privatePointers().first)); }

    PropertyDictionary savedClassInfo()
    {
        PropertyDictionary saved;
        // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions that
        // return void.
        EXPECT_EQ (getProperty (kAudioUnitProperty_ClassInfo, saved), noErr);
        return saved;
    }
};
} // namespace

TEST_F (AudioUnitLifecycle, OpeningMakesOneProcessorAndClosingDeletesItAfterTheEditor)
{
    EXPECT_EQ (record.created, 1);
    EXPECT_EQ (record.destroyed, 0);

    auto& p = processor();
    // An editor exists at close, so the order of deletion can be observed.
    ASSERT_NE (p.createEditorIfNeeded(), nullptr);

    closeUnit();
    EXPECT_EQ (record.created, 1);
    EXPECT_EQ (record.destroyed, 1);
    EXPECT_FALSE (record.editorOutlivedProcessor);
}

TEST_F (AudioUnitLifecycle, InitialisePreparesWithTheHostsRateAndSliceSizeAndUninitialiseReleases)
{
    ASSERT_EQ (setProperty (kAudioUnitProperty_SampleRate, 48000.0, kAudioUnitScope_Output), noErr);
    // The sample rate is set on the output scope and the maximum slice size globally; initialise
    // passes both to prepareToPlay.
    ASSERT_EQ (setProperty (kAudioUnitProperty_MaximumFramesPerSlice, std::uint32_t { 512 }), noErr);

    ASSERT_EQ (AudioUnitInitialize (unit), noErr);
    ASSERT_EQ (record.prepares.size(), 1u);
    EXPECT_EQ (record.prepares[0], std::make_pair (48000.0, 512));
    EXPECT_EQ (processor().getTotalNumInputChannels(), 2);
    EXPECT_EQ (processor().getTotalNumOutputChannels(), 2);

    // Formats stay fixed while initialised.
    EXPECT_EQ (setChannels (kAudioUnitScope_Input, 1), kAudioUnitErr_Initialized);

    ASSERT_EQ (AudioUnitUninitialize (unit), noErr);
    EXPECT_EQ (record.releases, 1);
    // A second uninitialise still returns noErr but does not release again.
    EXPECT_EQ (AudioUnitUninitialize (unit), noErr);
    EXPECT_EQ (record.releases, 1) << "only an initialised unit releases";
}

TEST_F (AudioUnitLifecycle, ParameterFlagsFollowTheProcessorsNamesAutomationAndMetaAnswers)
{
    // Readable, writable and has a name string; non-real-time is bit 24, global meta bit 28.
    constexpr std::uint32_t base = 0xC8000000u, nonRealTime = 0x01000000u, globalMeta = 0x10000000u;
    // Index 0 has no name and index 1 is not automatable, so both get the non-real-time bit; index
    // 2 gets global meta; index 3 has only the base bits, and its name is checked by length.
    const struct { std::uint32_t flags; const char* name; } expected[] = {
        { base | nonRealTime, "" },       // no name
        { base | nonRealTime, "Fixed" },  // not automatable
        { base | globalMeta, "Meta" },
        { base, nullptr },
    };
    const std::string longName = juce::String::repeatedString ("Long", 15).toStdString();

    for (AudioUnitParameterID i = 0; i < 4; ++i)
    {
        AudioUnitParameterInfo info {};
        ASSERT_EQ (getProperty (kAudioUnitProperty_ParameterInfo, info, kAudioUnitScope_Global, i), noErr) << i;
        EXPECT_EQ (info.flags, expected[i].flags) << i;

        if (expected[i].name != nullptr)
        {
            EXPECT_STREQ (info.name, expected[i].name);
        }
        else
        {
            // The C name field is a fixed array; one byte goes to the terminator, so the
            // 60-character name is cut to sizeof (info.name) - 1 characters.
            EXPECT_EQ (std::string (info.name), longName.substr (0, sizeof (info.name) - 1)) << "cut to fit";
            EXPECT_EQ (info.cfNameString, longName) << "the name string stays whole";
        }
    }
}

TEST_F (AudioUnitLifecycle, LatencyIsTheProcessorsInSecondsAtTheOutputRate)
{
    ASSERT_EQ (setProperty (kAudioUnitProperty_SampleRate, 48000.0, kAudioUnitScope_Output), noErr);
    // 480 samples at 48000 Hz is 480 / 48000 = 0.01 seconds.
    processor().setLatencySamples (480);
    double latency = 0.0;
    ASSERT_EQ (getProperty (kAudioUnitProperty_Latency, latency), noErr);
    EXPECT_DOUBLE_EQ (latency, 0.01);
}

TEST_F (AudioUnitLifecycle, MonoInputFailsAndLeavesTheProcessorUnprepared)
{
    // Mono input is accepted when set; the refusal comes at initialise, before prepareToPlay. The
    // unit never initialised, so uninitialise releases nothing.
    ASSERT_EQ (setChannels (kAudioUnitScope_Input, 1), noErr);
    EXPECT_EQ (AudioUnitInitialize (unit), kAudioUnitErr_FormatNotSupported);
    EXPECT_TRUE (record.prepares.empty());
    EXPECT_EQ (AudioUnitUninitialize (unit), noErr);
    EXPECT_EQ (record.releases, 0);
}

TEST_F (AudioUnitLifecycle, StateIsStoredOnlyWhenNotEmpty)
{
    // With the default empty state, the dictionary has no state key.
    EXPECT_FALSE (savedClassInfo().contains ("jucePluginState"));

    record.stateToGive = { 1, 2, 3 };
    const auto saved = savedClassInfo();
    const auto* block = saved.find<PropertyDictionary::Bytes> ("jucePluginState");
    ASSERT_NE (block, nullptr);
    EXPECT_EQ (*block, record.stateToGive);
}

TEST_F (AudioUnitLifecycle, StateIsRestoredOnlyFromAnAcceptedDictionaryWithBytes)
{
    record.stateToGive = { 9, 8, 7 };
    // The reference dictionary, holding state {9, 8, 7}, comes from the unit itself.
    const PropertyDictionary good = savedClassInfo();

    struct Case
    {
        const char* what;
        void (*change) (PropertyDictionary&);
        OSStatus expected;
        bool restores;
    };

    // A changed subtype, manufacturer or version, or a missing type, is refused with
    // kAudioUnitErr_InvalidPropertyValue. A missing or empty state, or one stored as text instead
    // of bytes, is accepted but restores nothing. Only the unchanged dictionary restores, exactly
    // once.
    const Case cases[] = {
        { "as saved", [] (PropertyDictionary&) {}, noErr, true },
        { "another subtype", [] (PropertyDictionary& d) { d.set ("subtype", std::int64_t { 1 }); },
          kAudioUnitErr_InvalidPropertyValue, false },
        { "another manufacturer", [] (PropertyDictionary& d) { d.set ("manufacturer", std::int64_t { 1 }); },
          kAudioUnitErr_InvalidPropertyValue, false },
        { "another version", [] (PropertyDictionary& d) { d.set ("version", std::int64_t { 1 }); },
          kAudioUnitErr_InvalidPropertyValue, false },
        { "no type", [] (PropertyDictionary& d) { d.remove ("type"); }, kAudioUnitErr_InvalidPropertyValue, false },
        { "no state", [] (PropertyDictionary& d) { d.remove ("jucePluginState"); }, noErr, false },
        { "empty state", [] (PropertyDictionary& d) { d.set ("jucePluginState", PropertyDictionary::Bytes {}); },
          noErr, false },
        { "state as text", [] (PropertyDictionary& d) { d.set ("jucePluginState", std::string ("\x09\x08\x07")); },
          noErr, false },
    };

    for (const auto& c : cases)
    {
        // Cleared so that each case counts only its own restores.
        record.restoredStates.clear();
        // A fresh copy each time, so one case's change does not carry into the next.
        PropertyDictionary d = good;
        c.change (d);
        EXPECT_EQ (setProperty (kAudioUnitProperty_ClassInfo, d), c.expected) << c.what;
        ASSERT_EQ (record.restoredStates.size(), c.restores ? 1u : 0u) << c.what;
        if (c.restores)
        {
            EXPECT_EQ (record.restoredStates[0], record.stateToGive) << c.what;
        }
    }
}

TEST (AudioUnitWithoutProcessor, OpensAndAnswersWithoutOne)
{
    record = Record();
    // Set before the unit is opened, because the wrapper calls createPluginFilter when the unit
    // opens.
    record.makeNoProcessor = true;

    AudioUnit unit = nullptr;
    ASSERT_EQ (OpenAComponent (HOLMDARVEN64AUEntry, AudioUnitComponent::description, &unit), noErr);

    // The non-null first slot proves the getter wrote nullptr there.
    void* pointers[2] = { &record, nullptr };
    std::uint32_t size = sizeof (pointers);
    ASSERT_EQ (AudioUnitGetProperty (unit, 0x1A45FFE9, kAudioUnitScope_Global, 0, pointers, &size), noErr);
    EXPECT_EQ (pointers[0], nullptr);
    EXPECT_EQ (pointers[1], unit->storage);

    AudioUnitParameterInfo info {};
    size = sizeof (info);
    // With no processor, parameter 0 is invalid, yet initialise succeeds and the class info
    // carries no state.
    EXPECT_EQ (AudioUnitGetProperty (unit, kAudioUnitProperty_ParameterInfo, kAudioUnitScope_Global, 0, &info, &size),
               kAudioUnitErr_InvalidParameter);
    EXPECT_EQ (AudioUnitInitialize (unit), noErr);
    PropertyDictionary saved;
    size = sizeof (saved);
    EXPECT_EQ (AudioUnitGetProperty (unit, kAudioUnitProperty_ClassInfo, kAudioUnitScope_Global, 0, &saved, &size),
               noErr);
    EXPECT_FALSE (saved.contains ("jucePluginState"));
    EXPECT_EQ (CloseComponent (unit), noErr);
    // No processor was made because the factory returned nullptr.
    EXPECT_EQ (record.created, 0);
}
