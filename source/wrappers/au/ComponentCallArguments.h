#pragma once

#include "AudioUnitTypes.h"

/*
    The argument records that travel with each selector through a component entry
    (ComponentParameters::arguments points at one of these). The host-side calls in
    AudioUnitCalls.h fill them; AUBase::ComponentEntryDispatch unpacks them.
*/

/** kAudioUnitGetPropertyInfoSelect, kAudioUnitGetPropertySelect: `dataSize` receives the size
    (info) or carries the caller's buffer size in and the written size out (get). */
struct GetPropertyArguments
{
    AudioUnitPropertyID id;
    AudioUnitScope scope;
    AudioUnitElement element;
    void* data;
    std::uint32_t* dataSize;
    bool* writable;
};

/** kAudioUnitSetPropertySelect. */
struct SetPropertyArguments
{
    AudioUnitPropertyID id;
    AudioUnitScope scope;
    AudioUnitElement element;
    const void* data;
    std::uint32_t dataSize;
};

/** kAudioUnitGetParameterSelect (`value` receives it) and kAudioUnitSetParameterSelect. */
struct ParameterArguments
{
    AudioUnitParameterID id;
    AudioUnitScope scope;
    AudioUnitElement element;
    float* value;
    float newValue;
    std::uint32_t bufferOffsetInFrames;
};

/** kAudioUnitResetSelect. */
struct ResetArguments
{
    AudioUnitScope scope;
    AudioUnitElement element;
};

/** kMusicDeviceMIDIEventSelect. */
struct MidiEventArguments
{
    std::uint32_t status;
    std::uint32_t data1;
    std::uint32_t data2;
    std::uint32_t offsetSampleFrame;
};

/** kMusicDeviceSysExSelect. */
struct SysExArguments
{
    const std::uint8_t* data;
    std::uint32_t length;
};
