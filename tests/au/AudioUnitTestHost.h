/*
 * Gives each test one open Audio Unit instance: SetUp opens it through the plug-in's component
 * entry with the component's description, and TearDown closes it. getProperty and setProperty pass
 * sizeof (T) as the data size. setChannels reads one scope's stream format and writes it back with
 * only the channel count changed. privatePointers reads two pointers from property 0x1A45FFE9. A
 * test that closes the unit itself calls closeUnit, which leaves unit null so that TearDown does
 * not close it a second time.
 */
#pragma once

#include "AudioUnitCalls.h"
#include "AudioUnitComponent.h"

#include <gtest/gtest.h>

extern "C" ComponentResult HOLMDARVEN64AUEntry (ComponentParameters* params, void* storage);

/** Opens one instance of the plug-in's Audio Unit through its component entry, as a host does,
    and closes it at the end of the test. */
class AudioUnitTestHost : public ::testing::Test
{
protected:
    void SetUp() override
    {
        /* An ASSERT failing in SetUp stops the test before its body runs, so no test body works
           with a unit that failed to open. */
        ASSERT_EQ (OpenAComponent (HOLMDARVEN64AUEntry, AudioUnitComponent::description, &unit), noErr);
        ASSERT_NE (unit, nullptr);
    }

    void TearDown() override { closeUnit(); }

    void closeUnit()
    {
        if (unit != nullptr)
        {
            EXPECT_EQ (CloseComponent (unit), noErr);
        }
        unit = nullptr;
    }

    template <typename T>
    OSStatus getProperty (AudioUnitPropertyID property, T& out, AudioUnitScope scope = kAudioUnitScope_Global,
                          AudioUnitElement element = 0)
    {
        std::uint32_t size = sizeof (T);
        return AudioUnitGetProperty (unit, property, scope, element, &out, &size);
    }

    template <typename T>
    OSStatus setProperty (AudioUnitPropertyID property, const T& value, AudioUnitScope scope = kAudioUnitScope_Global,
                          AudioUnitElement element = 0)
    {
        return AudioUnitSetProperty (unit, property, scope, element, &value, sizeof (T));
    }

    OSStatus setChannels (AudioUnitScope scope, std::uint32_t numChannels)
    {
        AudioStreamBasicDescription format {};
        /* A failed read returns its error before any write, so a zeroed format is never written
           back. */
        if (const auto e = getProperty (kAudioUnitProperty_StreamFormat, format, scope); e != noErr)
            return e;
        format.mChannelsPerFrame = numChannels;
        return setProperty (kAudioUnitProperty_StreamFormat, format, scope);
    }

    /** The processor and the wrapper, read from the wrapper's private property. */
    std::pair<void*, void*> privatePointers()
    {
        void* pointers[2] = { nullptr, nullptr };
        std::uint32_t size = sizeof (pointers);
        EXPECT_EQ (AudioUnitGetProperty (unit, 0x1A45FFE9, kAudioUnitScope_Global, 0, pointers, &size), noErr);
        /* A property that answers with fewer bytes than two pointers fails here, and the pointers
           it did not fill stay null. */
        EXPECT_EQ (size, 2 * sizeof (void*));
        return { pointers[0], pointers[1] };
    }

    AudioUnit unit = nullptr;
};
