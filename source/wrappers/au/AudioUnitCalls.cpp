/*
 * Provides the host-side calls of the component API. Each function packs its arguments into the
 * record that matches its selector and sends it through the instance's entry function; for AUBase
 * units, ComponentEntryDispatch unpacks that record. OpenAComponent creates the instance record
 * and CloseComponent destroys it, so every other call must fall between the two.
 */
#include "AudioUnitCalls.h"

#include "ComponentCallArguments.h"

namespace
{
// The entry function receives the instance's storage pointer as its second argument, which is null
// from creation until SetComponentInstanceStorage sets it.
OSStatus call (ComponentInstance instance, std::int16_t selector, void* arguments)
{
    // A null instance or entry answers as an unknown selector instead of calling through.
    if (instance == nullptr || instance->entry == nullptr)
        return badComponentSelector;

    ComponentParameters params { selector, arguments };
    return instance->entry (&params, instance->storage);
}
} // namespace

OSStatus OpenAComponent (ComponentEntryFunction entry, const AudioComponentDescription& description,
                         ComponentInstance* outInstance)
{
    if (entry == nullptr || outInstance == nullptr)
        return badComponentSelector;

    // Storage starts null, and the open call receives the instance itself as its argument, so the
    // entry can attach its storage.
    auto* instance = new ComponentInstanceRecord { entry, nullptr, description };
    const OSStatus result = call (instance, kComponentOpenSelect, instance);

    // A failed open deletes the record and writes null, so the caller never holds a half-opened
    // instance.
    if (result != noErr)
    {
        delete instance;
        *outInstance = nullptr;
        return result;
    }

    *outInstance = instance;
    return noErr;
}

OSStatus CloseComponent (ComponentInstance instance)
{
    if (instance == nullptr)
        return badComponentSelector;

    const OSStatus result = call (instance, kComponentCloseSelect, instance);
    // The record is deleted whatever the close call returns, so the handle is invalid afterwards
    // even on error.
    delete instance;
    return result;
}

void SetComponentInstanceStorage (ComponentInstance instance, void* storage)
{
    // Expects a non-null instance.
    instance->storage = storage;
}

const AudioComponentDescription& GetComponentDescription (ComponentInstance instance)
{
    return instance->description;
}

ComponentResult GetComponentVersion (ComponentInstance instance)
{
    return call (instance, kComponentVersionSelect, nullptr);
}

ComponentResult ComponentCanDo (ComponentInstance instance, std::int16_t selector)
{
    return call (instance, kComponentCanDoSelect, &selector);
}

OSStatus AudioUnitInitialize (AudioUnit unit)
{
    return call (unit, kAudioUnitInitializeSelect, nullptr);
}

OSStatus AudioUnitUninitialize (AudioUnit unit)
{
    return call (unit, kAudioUnitUninitializeSelect, nullptr);
}

OSStatus AudioUnitReset (AudioUnit unit, AudioUnitScope scope, AudioUnitElement element)
{
    ResetArguments args { scope, element };
    return call (unit, kAudioUnitResetSelect, &args);
}

OSStatus AudioUnitGetPropertyInfo (AudioUnit unit, AudioUnitPropertyID id, AudioUnitScope scope,
                                   AudioUnitElement element, std::uint32_t* outDataSize, bool* outWritable)
{
    // No data buffer is passed, so only the size and writable pointers receive results, and either
    // of them may be null.
    GetPropertyArguments args { id, scope, element, nullptr, outDataSize, outWritable };
    return call (unit, kAudioUnitGetPropertyInfoSelect, &args);
}

OSStatus AudioUnitGetProperty (AudioUnit unit, AudioUnitPropertyID id, AudioUnitScope scope,
                               AudioUnitElement element, void* outData, std::uint32_t* ioDataSize)
{
    // *ioDataSize goes in as the buffer capacity and comes back as the number of bytes written.
    GetPropertyArguments args { id, scope, element, outData, ioDataSize, nullptr };
    return call (unit, kAudioUnitGetPropertySelect, &args);
}

OSStatus AudioUnitSetProperty (AudioUnit unit, AudioUnitPropertyID id, AudioUnitScope scope,
                               AudioUnitElement element, const void* inData, std::uint32_t inDataSize)
{
    SetPropertyArguments args { id, scope, element, inData, inDataSize };
    return call (unit, kAudioUnitSetPropertySelect, &args);
}

OSStatus AudioUnitGetParameter (AudioUnit unit, AudioUnitParameterID id, AudioUnitScope scope,
                                AudioUnitElement element, float* outValue)
{
    // The value pointer receives the result; the new value and offset fields are unused for a get.
    ParameterArguments args { id, scope, element, outValue, 0.0f, 0 };
    return call (unit, kAudioUnitGetParameterSelect, &args);
}

OSStatus AudioUnitSetParameter (AudioUnit unit, AudioUnitParameterID id, AudioUnitScope scope,
                                AudioUnitElement element, float value, std::uint32_t bufferOffsetInFrames)
{
    // A set passes no result pointer; the value and offset travel in the record.
    ParameterArguments args { id, scope, element, nullptr, value, bufferOffsetInFrames };
    return call (unit, kAudioUnitSetParameterSelect, &args);
}

OSStatus MusicDeviceMIDIEvent (AudioUnit unit, std::uint32_t status, std::uint32_t data1,
                               std::uint32_t data2, std::uint32_t offsetSampleFrame)
{
    MidiEventArguments args { status, data1, data2, offsetSampleFrame };
    return call (unit, kMusicDeviceMIDIEventSelect, &args);
}

OSStatus MusicDeviceSysEx (AudioUnit unit, const std::uint8_t* data, std::uint32_t length)
{
    SysExArguments args { data, length };
    return call (unit, kMusicDeviceSysExSelect, &args);
}
