#pragma once

#include "AudioUnitTypes.h"

/*
    The host side of the component interface: what a host (or a Cocoa view factory) calls on an
    Audio Unit instance. Each call packs its arguments and passes them through the instance's
    component entry, as the system's component manager does.
*/

/** Opens a new instance of the component behind `entry`; on success *outInstance holds it. */
OSStatus OpenAComponent (ComponentEntryFunction entry, const AudioComponentDescription& description,
                         ComponentInstance* outInstance);

/** Closes an instance opened by OpenAComponent and frees its record. */
OSStatus CloseComponent (ComponentInstance instance);

/** Called by a component while it is opened, to keep its object with the instance. */
void SetComponentInstanceStorage (ComponentInstance instance, void* storage);

/** The registration the instance was opened from. */
const AudioComponentDescription& GetComponentDescription (ComponentInstance instance);

ComponentResult GetComponentVersion (ComponentInstance instance);
ComponentResult ComponentCanDo (ComponentInstance instance, std::int16_t selector);

OSStatus AudioUnitInitialize (AudioUnit unit);
OSStatus AudioUnitUninitialize (AudioUnit unit);
OSStatus AudioUnitReset (AudioUnit unit, AudioUnitScope scope, AudioUnitElement element);

OSStatus AudioUnitGetPropertyInfo (AudioUnit unit, AudioUnitPropertyID id, AudioUnitScope scope,
                                   AudioUnitElement element, std::uint32_t* outDataSize, bool* outWritable);
OSStatus AudioUnitGetProperty (AudioUnit unit, AudioUnitPropertyID id, AudioUnitScope scope,
                               AudioUnitElement element, void* outData, std::uint32_t* ioDataSize);
OSStatus AudioUnitSetProperty (AudioUnit unit, AudioUnitPropertyID id, AudioUnitScope scope,
                               AudioUnitElement element, const void* inData, std::uint32_t inDataSize);

OSStatus AudioUnitGetParameter (AudioUnit unit, AudioUnitParameterID id, AudioUnitScope scope,
                                AudioUnitElement element, float* outValue);
OSStatus AudioUnitSetParameter (AudioUnit unit, AudioUnitParameterID id, AudioUnitScope scope,
                                AudioUnitElement element, float value, std::uint32_t bufferOffsetInFrames);

OSStatus MusicDeviceMIDIEvent (AudioUnit unit, std::uint32_t status, std::uint32_t data1,
                               std::uint32_t data2, std::uint32_t offsetSampleFrame);
OSStatus MusicDeviceSysEx (AudioUnit unit, const std::uint8_t* data, std::uint32_t length);
