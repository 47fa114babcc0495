// The plug-in's Audio Unit with its real processor, driven through HOLMDARVEN64AUEntry.
#include "AudioUnitTestHost.h"
#include "PropertyDictionary.h"

#include "processor/QuenbrookAudioProcessor.h"

#include <cstring>
#include <vector>

using AudioUnitAnswers = AudioUnitTestHost;

namespace
{
QuenbrookAudioProcessor& processorOf (void* pointer)
{
    return *dynamic_cast<QuenbrookAudioProcessor*> (static_cast<juce::AudioProcessor*> (pointer));
}
} // namespace

// Checks the answers that do not depend on setup: component version, the channel configuration,
// zero tail and latency, and that a channel message and a system-exclusive message both return
// noErr.
TEST_F (AudioUnitAnswers, IdentityChannelsTailAndLatency)
{
    EXPECT_EQ (GetComponentVersion (unit), 0x10000);

    std::uint32_t size = 0;
    bool writable = true;
    // The info call reports the list's byte size, so dividing by sizeof (AUChannelInfo) gives the
    // number of configurations offered.
    ASSERT_EQ (AudioUnitGetPropertyInfo (unit, kAudioUnitProperty_SupportedNumChannels, kAudioUnitScope_Global, 0,
                                         &size, &writable), noErr);
    EXPECT_EQ (size, sizeof (AUChannelInfo)) << "exactly one channel configuration";
    // Zeroed first so that a getter that wrote nothing fails the 2-in, 2-out checks instead of
    // passing by chance.
    AUChannelInfo config { 0, 0 };
    ASSERT_EQ (getProperty (kAudioUnitProperty_SupportedNumChannels, config), noErr);
    EXPECT_EQ (config.inChannels, 2);
    EXPECT_EQ (config.outChannels, 2);

    // The -1.0 sentinels make the 0.0 checks prove that each getter actually wrote its value.
    double tail = -1.0, latency = -1.0;
    EXPECT_EQ (getProperty (kAudioUnitProperty_TailTime, tail), noErr) << "the tail is supported";
    EXPECT_EQ (tail, 0.0);
    EXPECT_EQ (getProperty (kAudioUnitProperty_Latency, latency), noErr);
    EXPECT_EQ (latency, 0.0);

    // MIDI and system-exclusive messages are taken without complaint.
    const std::uint8_t sysex[] = { 0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7 };
    EXPECT_EQ (MusicDeviceMIDIEvent (unit, 0x90, 60, 100, 0), noErr);
    EXPECT_EQ (MusicDeviceSysEx (unit, sysex, sizeof (sysex)), noErr);
}

// Channel counts are accepted at set time and judged only by AudioUnitInitialize; of the five
// cases, only 2 in and 2 out initialises.
TEST_F (AudioUnitAnswers, InitialisesOnlyWithTwoInputAndTwoOutputChannels)
{
    struct Case { std::uint32_t inputs, outputs; OSStatus expected; };
    const Case cases[] = {
        { 1, 2, kAudioUnitErr_FormatNotSupported },
        { 2, 1, kAudioUnitErr_FormatNotSupported },
        { 1, 1, kAudioUnitErr_FormatNotSupported },  // the Windows build's mono layout is not offered here
        { 6, 6, kAudioUnitErr_FormatNotSupported },
        { 2, 2, noErr },
    };

    for (const auto& c : cases)
    {
        ASSERT_EQ (setChannels (kAudioUnitScope_Input, c.inputs), noErr);
        ASSERT_EQ (setChannels (kAudioUnitScope_Output, c.outputs), noErr);
        EXPECT_EQ (AudioUnitInitialize (unit), c.expected) << c.inputs << " in, " << c.outputs << " out";
        // Uninitialise after every case, failed ones included, because a unit left initialised
        // refuses further format changes with kAudioUnitErr_Initialized (see the lifecycle tests).
        // It also returns noErr after a failed initialise.
        EXPECT_EQ (AudioUnitUninitialize (unit), noErr);
    }
}

TEST_F (AudioUnitAnswers, ParametersAreTheProcessorsTenGlobalGenericParameters)
{
    std::uint32_t size = 0;
    // A null writable pointer is accepted; only the size is wanted here.
    ASSERT_EQ (AudioUnitGetPropertyInfo (unit, kAudioUnitProperty_ParameterList, kAudioUnitScope_Global, 0, &size,
                                         nullptr), noErr);
    // Ten four-byte IDs make 40 bytes; this size is also passed back as the buffer capacity below.
    ASSERT_EQ (size, 10 * sizeof (AudioUnitParameterID));
    // Prefilled with 99 so that any slot the getter leaves unwritten fails the ids[i] == i check.
    std::vector<AudioUnitParameterID> ids (10, 99);
    ASSERT_EQ (AudioUnitGetProperty (unit, kAudioUnitProperty_ParameterList, kAudioUnitScope_Global, 0, ids.data(),
                                     &size), noErr);
    for (AudioUnitParameterID i = 0; i < 10; ++i)
        EXPECT_EQ (ids[i], i);

    // Expected names in parameter index order; indices 6 to 9 all carry "not-used".
    const char* const names[] = { "Attack", "Sustain", "InGain", "OutGain", "DryWetMix", "OnOff",
                                  "not-used", "not-used", "not-used", "not-used" };

    for (AudioUnitParameterID i = 0; i < 10; ++i)
    {
        AudioUnitParameterInfo info {};
        // The element argument is the parameter ID, so element i asks for processor parameter i.
        ASSERT_EQ (getProperty (kAudioUnitProperty_ParameterInfo, info, kAudioUnitScope_Global, i), noErr);
        EXPECT_STREQ (info.name, names[i]);
        EXPECT_EQ (info.cfNameString, names[i]);
        // Only the readable, writable and name-string bits are set: these parameters are
        // automatable, named and not meta, so neither the non-real-time nor the meta bit appears.
        EXPECT_EQ (info.flags, 0xC8000000u);
        EXPECT_EQ (info.unit, kAudioUnitParameterUnit_Generic);
        EXPECT_EQ (info.minValue, 0.0f);
        EXPECT_EQ (info.maxValue, 1.0f);
        // The reported default is 0.0 for every parameter, although ID 4 reads 1.0 in
        // ParameterValuesReachTheProcessor.
        EXPECT_EQ (info.defaultValue, 0.0f) << "not the program default (DryWetMix starts at 1.0)";
    }

    AudioUnitParameterInfo info {};
    // ID 10 is one past the last parameter and 0xFFFFFFFF is the largest ID; the input-scope
    // request fails even for the valid ID 0.
    EXPECT_EQ (getProperty (kAudioUnitProperty_ParameterInfo, info, kAudioUnitScope_Global, 10),
               kAudioUnitErr_InvalidParameter);
    EXPECT_EQ (getProperty (kAudioUnitProperty_ParameterInfo, info, kAudioUnitScope_Global, 0xFFFFFFFFu),
               kAudioUnitErr_InvalidParameter);
    EXPECT_EQ (getProperty (kAudioUnitProperty_ParameterInfo, info, kAudioUnitScope_Input, 0),
               kAudioUnitErr_InvalidParameter);
}

TEST_F (AudioUnitAnswers, ParameterValuesReachTheProcessor)
{
    auto& processor = processorOf (privatePointers().first);

    float value = -1.0f;
    // ID 4 is DryWetMix, which starts at 1.0.
    ASSERT_EQ (AudioUnitGetParameter (unit, 4, kAudioUnitScope_Global, 0, &value), noErr);
    EXPECT_EQ (value, 1.0f);

    // A global-scope set reaches processor.setParameter, shown by reading 0.7 back both from the
    // processor and through the unit.
    ASSERT_EQ (AudioUnitSetParameter (unit, 0, kAudioUnitScope_Global, 0, 0.7f, 0), noErr);
    EXPECT_EQ (processor.getParameter (0), 0.7f);
    ASSERT_EQ (AudioUnitGetParameter (unit, 0, kAudioUnitScope_Global, 0, &value), noErr);
    EXPECT_EQ (value, 0.7f);

    // Out-of-range IDs reach the processor's own guard and touch nothing.
    EXPECT_EQ (AudioUnitSetParameter (unit, 10, kAudioUnitScope_Global, 0, 0.3f, 0), noErr);
    EXPECT_EQ (AudioUnitSetParameter (unit, 0xFFFFFFFFu, kAudioUnitScope_Global, 0, 0.3f, 0), noErr);
    // 0.3 is found at no index (index 0 still holds 0.7), so neither out-of-range write landed
    // anywhere.
    for (int i = 0; i < 10; ++i)
        EXPECT_NE (processor.getParameter (i), 0.3f);
}

TEST_F (AudioUnitAnswers, ProgramsAreFactoryPresets)
{
    auto& processor = processorOf (privatePointers().first);

    std::vector<AUPreset> presets;
    ASSERT_EQ (getProperty (kAudioUnitProperty_FactoryPresets, presets), noErr);
    ASSERT_EQ (presets.size(), 10u);
    for (int i = 0; i < 10; ++i)
    {
        // Preset numbers are the program indices 0 to 9; names count from one, so index 0 is
        // "user1" and index 9 is "user10".
        EXPECT_EQ (presets[(size_t) i].presetNumber, i);
        EXPECT_EQ (presets[(size_t) i].presetName, "user" + std::to_string (i + 1));
    }

    // The rename comes before the selection and the AUPreset carries an empty name, so "Drums"
    // read back below can only come from the processor.
    processor.changeProgramName (3, "Drums");
    ASSERT_EQ (setProperty (kAudioUnitProperty_PresentPreset, AUPreset { 3, "" }), noErr);
    EXPECT_EQ (processor.getCurrentProgram(), 3);
    // The -7 sentinel shows the getter overwrote the preset number.
    AUPreset current { -7, "" };
    ASSERT_EQ (getProperty (kAudioUnitProperty_PresentPreset, current), noErr);
    EXPECT_EQ (current.presetNumber, 3);
    EXPECT_EQ (current.presetName, "Drums");

    // 10 and 11 lie past the last program and are refused with kAudioUnitErr_InvalidProperty; -1
    // returns noErr. In all three cases program 3 stays selected.
    for (const int bad : { 10, 11, -1 })
    {
        EXPECT_EQ (setProperty (kAudioUnitProperty_PresentPreset, AUPreset { bad, "x" }),
                   bad < 0 ? noErr : kAudioUnitErr_InvalidProperty) << bad;
        EXPECT_EQ (processor.getCurrentProgram(), 3) << bad;
    }
}

TEST_F (AudioUnitAnswers, PrivatePropertyAndCocoaViewLocation)
{
    std::uint32_t size = 0;
    bool writable = true;
    // The private property reports 16 bytes, room for the two pointers, and is read-only.
    ASSERT_EQ (AudioUnitGetPropertyInfo (unit, 0x1A45FFE9, kAudioUnitScope_Global, 0, &size, &writable), noErr);
    EXPECT_EQ (size, 16u);
    EXPECT_FALSE (writable);
    void* pointers[2] = {};
    // Writing it is refused even with a buffer of the right size.
    EXPECT_EQ (AudioUnitSetProperty (unit, 0x1A45FFE9, kAudioUnitScope_Global, 0, pointers, sizeof (pointers)),
               kAudioUnitErr_PropertyNotWritable);

    // The first pointer is the processor, the second the wrapper; the wrapper is the same object
    // as the unit's storage.
    const auto [processor, wrapper] = privatePointers();
    EXPECT_EQ (processorOf (processor).getName(), "HOLMDARVEN64");
    EXPECT_EQ (wrapper, unit->storage) << "the second pointer is the wrapper the entry made";

    AudioUnitCocoaViewInfo info;
    ASSERT_EQ (getProperty (kAudioUnitProperty_CocoaUI, info), noErr);
    EXPECT_EQ (info.mCocoaAUViewClass, "HOLMDARVEN64AU_V1");
    // The bundle location must parse as a file URL that names an existing file.
    const juce::URL location (juce::String (info.mCocoaAUViewBundleLocation));
    EXPECT_TRUE (location.isLocalFile()) << info.mCocoaAUViewBundleLocation;
    EXPECT_TRUE (location.getLocalFile().existsAsFile()) << info.mCocoaAUViewBundleLocation;
}

TEST_F (AudioUnitAnswers, ClassInfoCarriesTheProcessorStateBesideTheBaseEntries)
{
    auto& processor = processorOf (privatePointers().first);
    // Program 2 and parameter 0 at 0.25 give the processor a state to write.
    processor.setCurrentProgram (2);
    processor.setParameter (0, 0.25f);

    PropertyDictionary saved;
    ASSERT_EQ (getProperty (kAudioUnitProperty_ClassInfo, saved), noErr);
    for (const char* key : { "version", "type", "subtype", "manufacturer", "name" })
        EXPECT_TRUE (saved.contains (key)) << key;

    juce::MemoryBlock expected;
    // The expected block is taken from the processor just after the dictionary, with nothing
    // changed in between.
    processor.getStateInformation (expected);
    const auto* block = saved.find<PropertyDictionary::Bytes> ("jucePluginState");

    // Present exactly when the processor has a state to give, holding that block.
    ASSERT_EQ (block != nullptr, expected.getSize() > 0);
    if (block != nullptr)
    {
        ASSERT_EQ (block->size(), expected.getSize());
        EXPECT_EQ (std::memcmp (block->data(), expected.getData(), expected.getSize()), 0);
    }

    // A second instance takes the dictionary back.
    AudioUnit other = nullptr;
    // The second unit is opened with the same entry and description; it is closed here because the
    // fixture closes only its own unit.
    ASSERT_EQ (OpenAComponent (HOLMDARVEN64AUEntry, AudioUnitComponent::description, &other), noErr);
    EXPECT_EQ (AudioUnitSetProperty (other, kAudioUnitProperty_ClassInfo, kAudioUnitScope_Global, 0, &saved,
                                     sizeof (saved)), noErr);
    PropertyDictionary again;
    // The size is in and out: it passes the dictionary's capacity in.
    std::uint32_t size = sizeof (again);
    ASSERT_EQ (AudioUnitGetProperty (other, kAudioUnitProperty_ClassInfo, kAudioUnitScope_Global, 0, &again, &size),
               noErr);
    // After taking the dictionary, the second unit hands back one with the same keys.
    EXPECT_EQ (again.keys(), saved.keys());
    EXPECT_EQ (CloseComponent (other), noErr);
}

TEST_F (AudioUnitAnswers, TakesBackItsOwnClassInfo)
{
    // An undo step hands the unit the very dictionary it filled; the state inside comes back.
    auto& processor = processorOf (privatePointers().first);
    processor.setParameter (0, 0.25f);

    PropertyDictionary saved;
    ASSERT_EQ (getProperty (kAudioUnitProperty_ClassInfo, saved), noErr);

    // Handing the same dictionary back twice shows that a set neither consumes nor alters it.
    for (int handBack = 0; handBack < 2; ++handBack)
    {
        // Moving the parameter to 0.75 before each hand-back means reading 0.25 afterwards proves
        // the restore.
        processor.setParameter (0, 0.75f);
        EXPECT_EQ (AudioUnitSetProperty (unit, kAudioUnitProperty_ClassInfo, kAudioUnitScope_Global, 0, &saved,
                                         sizeof (saved)), noErr);
        EXPECT_EQ (processor.getParameter (0), 0.25f) << "hand-back " << handBack;
    }
}
