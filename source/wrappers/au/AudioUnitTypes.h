#pragma once

/*
    The Audio Unit host interface as the plug-in's wrapper sees it: our own small stand-in for the
    types, codes and records of Apple's Audio Unit API, written from what the wrapper needs. The
    numeric codes are the ones hosts use on the wire; the records that carry Core Foundation
    objects there carry small C++ values here (std::string, PropertyDictionary).
*/

#include <cstdint>
#include <string>

using OSStatus = std::int32_t;
using ComponentResult = std::int32_t;
using AudioUnitPropertyID = std::uint32_t;
using AudioUnitScope = std::uint32_t;
using AudioUnitElement = std::uint32_t;
using AudioUnitParameterID = std::uint32_t;
using OSType = std::uint32_t;

/** Four characters as one 32-bit code, first character in the most significant byte. */
constexpr OSType fourCharCode (const char (&c)[5]) noexcept
{
    return ((OSType) (unsigned char) c[0] << 24) | ((OSType) (unsigned char) c[1] << 16)
         | ((OSType) (unsigned char) c[2] << 8) | (OSType) (unsigned char) c[3];
}

constexpr OSStatus noErr = 0;

// Result codes.
constexpr OSStatus kAudioUnitErr_InvalidProperty = -10879;
constexpr OSStatus kAudioUnitErr_InvalidParameter = -10878;
constexpr OSStatus kAudioUnitErr_InvalidElement = -10877;
constexpr OSStatus kAudioUnitErr_FormatNotSupported = -10868;
constexpr OSStatus kAudioUnitErr_Uninitialized = -10867;
constexpr OSStatus kAudioUnitErr_InvalidScope = -10866;
constexpr OSStatus kAudioUnitErr_PropertyNotWritable = -10865;
constexpr OSStatus kAudioUnitErr_InvalidPropertyValue = -10851;
constexpr OSStatus kAudioUnitErr_Initialized = -10849;
constexpr OSStatus badComponentSelector = (OSStatus) 0x80008002u;

// Scopes.
constexpr AudioUnitScope kAudioUnitScope_Global = 0;
constexpr AudioUnitScope kAudioUnitScope_Input = 1;
constexpr AudioUnitScope kAudioUnitScope_Output = 2;

// Properties.
constexpr AudioUnitPropertyID kAudioUnitProperty_ClassInfo = 0;
constexpr AudioUnitPropertyID kAudioUnitProperty_SampleRate = 2;
constexpr AudioUnitPropertyID kAudioUnitProperty_ParameterList = 3;
constexpr AudioUnitPropertyID kAudioUnitProperty_ParameterInfo = 4;
constexpr AudioUnitPropertyID kAudioUnitProperty_StreamFormat = 8;
constexpr AudioUnitPropertyID kAudioUnitProperty_Latency = 12;
constexpr AudioUnitPropertyID kAudioUnitProperty_SupportedNumChannels = 13;
constexpr AudioUnitPropertyID kAudioUnitProperty_MaximumFramesPerSlice = 14;
constexpr AudioUnitPropertyID kAudioUnitProperty_TailTime = 20;
constexpr AudioUnitPropertyID kAudioUnitProperty_FactoryPresets = 24;
constexpr AudioUnitPropertyID kAudioUnitProperty_CocoaUI = 31;
constexpr AudioUnitPropertyID kAudioUnitProperty_PresentPreset = 36;

// Component and Audio Unit call selectors.
constexpr std::int16_t kComponentOpenSelect = -1;
constexpr std::int16_t kComponentCloseSelect = -2;
constexpr std::int16_t kComponentCanDoSelect = -3;
constexpr std::int16_t kComponentVersionSelect = -4;
constexpr std::int16_t kAudioUnitInitializeSelect = 0x0001;
constexpr std::int16_t kAudioUnitUninitializeSelect = 0x0002;
constexpr std::int16_t kAudioUnitGetPropertyInfoSelect = 0x0003;
constexpr std::int16_t kAudioUnitGetPropertySelect = 0x0004;
constexpr std::int16_t kAudioUnitSetPropertySelect = 0x0005;
constexpr std::int16_t kAudioUnitGetParameterSelect = 0x0006;
constexpr std::int16_t kAudioUnitSetParameterSelect = 0x0007;
constexpr std::int16_t kAudioUnitResetSelect = 0x0009;
constexpr std::int16_t kMusicDeviceMIDIEventSelect = 0x0101;
constexpr std::int16_t kMusicDeviceSysExSelect = 0x0102;

// Parameter flags and units.
constexpr std::uint32_t kAudioUnitParameterFlag_IsGlobalMeta = 1u << 28;
constexpr std::uint32_t kAudioUnitParameterFlag_NonRealTime = 1u << 24;
constexpr std::uint32_t kAudioUnitParameterFlag_HasCFNameString = 1u << 27;
constexpr std::uint32_t kAudioUnitParameterFlag_IsReadable = 1u << 30;
constexpr std::uint32_t kAudioUnitParameterFlag_IsWritable = 1u << 31;
constexpr std::uint32_t kAudioUnitParameterUnit_Generic = 0;

// Linear PCM, 32-bit float, packed, one buffer per channel: the canonical Audio Unit format.
constexpr OSType kAudioFormatLinearPCM = fourCharCode ("lpcm");
static_assert (kAudioFormatLinearPCM == 0x6C70636D, "'lpcm', the first character in the most significant byte");
constexpr std::uint32_t kAudioFormatFlagIsFloat = 1u << 0;
constexpr std::uint32_t kAudioFormatFlagIsPacked = 1u << 3;
constexpr std::uint32_t kAudioFormatFlagIsNonInterleaved = 1u << 5;

/** One channel configuration an Audio Unit accepts (inputs, outputs). */
struct AUChannelInfo
{
    std::int16_t inChannels;
    std::int16_t outChannels;
};

/** The format of one input or output element's audio stream. */
struct AudioStreamBasicDescription
{
    double mSampleRate;
    OSType mFormatID;
    std::uint32_t mFormatFlags;
    std::uint32_t mBytesPerPacket;
    std::uint32_t mFramesPerPacket;
    std::uint32_t mBytesPerFrame;
    std::uint32_t mChannelsPerFrame;
    std::uint32_t mBitsPerChannel;
    std::uint32_t mReserved;
};

/** What a host learns about one parameter. The name arrives twice: as text in `name` and as a
    string object in `cfNameString` (a std::string here). */
struct AudioUnitParameterInfo
{
    char name[52];
    std::string unitName;
    std::uint32_t clumpID;
    std::string cfNameString;
    std::uint32_t unit;
    float minValue;
    float maxValue;
    float defaultValue;
    std::uint32_t flags;
};

/** A preset: factory presets have numbers from 0, user presets negative numbers. */
struct AUPreset
{
    std::int32_t presetNumber;
    std::string presetName;
};

/** Where a host finds an Audio Unit's Cocoa view factory: the bundle's file URL and the class. */
struct AudioUnitCocoaViewInfo
{
    std::string mCocoaAUViewBundleLocation;
    std::string mCocoaAUViewClass;
};

/** The registration of an Audio Unit component: type, subtype and manufacturer. */
struct AudioComponentDescription
{
    OSType componentType;
    OSType componentSubType;
    OSType componentManufacturer;
    std::uint32_t componentFlags;
    std::uint32_t componentFlagsMask;
};

/** One call through a component entry: the selector and a pointer to that selector's
    argument record (see ComponentCallArguments.h); the open call passes the instance. */
struct ComponentParameters
{
    std::int16_t what;
    void* arguments;
};

using ComponentEntryFunction = ComponentResult (*) (ComponentParameters*, void* storage);

/** A component instance as the host side keeps it: the entry it calls, the storage that the
    component set when it was opened, and the registration it was opened from. */
struct ComponentInstanceRecord
{
    ComponentEntryFunction entry = nullptr;
    void* storage = nullptr;
    AudioComponentDescription description {};
};

using ComponentInstance = ComponentInstanceRecord*;
using AudioUnit = ComponentInstance;
