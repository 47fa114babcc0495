// The numbers of the Audio Unit stand-in against the values of Apple's published encoding, typed
// here as plain numbers: a host speaks these numbers, not our names for them.
#include "AudioUnitTypes.h"
#include "JuceAU.h"

#include "PublishedValues.h"

#include <gtest/gtest.h>

// Result codes that a host reads back from each call; badComponentSelector appears as the signed
// 32-bit value, since the result type is signed.
TEST (AudioUnitTypeValues, ResultCodes)
{
    // Each entry holds a printable name, the value the code uses, and the published number; the
    // name serves only to label a failure.
    const PublishedValue values[] = {
        { "noErr", noErr, 0 },
        { "kAudioUnitErr_InvalidProperty", kAudioUnitErr_InvalidProperty, -10879 },
        { "kAudioUnitErr_InvalidParameter", kAudioUnitErr_InvalidParameter, -10878 },
        { "kAudioUnitErr_InvalidElement", kAudioUnitErr_InvalidElement, -10877 },
        { "kAudioUnitErr_FormatNotSupported", kAudioUnitErr_FormatNotSupported, -10868 },
        { "kAudioUnitErr_Uninitialized", kAudioUnitErr_Uninitialized, -10867 },
        { "kAudioUnitErr_InvalidScope", kAudioUnitErr_InvalidScope, -10866 },
        { "kAudioUnitErr_PropertyNotWritable", kAudioUnitErr_PropertyNotWritable, -10865 },
        { "kAudioUnitErr_InvalidPropertyValue", kAudioUnitErr_InvalidPropertyValue, -10851 },
        { "kAudioUnitErr_Initialized", kAudioUnitErr_Initialized, -10849 },
        { "badComponentSelector", badComponentSelector, -2147450878 }, // 0x80008002
    };
    // Every entry of the table goes to expectPublished, so one run reports each mismatched name
    // and not only the first.
    expectPublished (values);
}

// Scopes and property IDs are separate numberings that reuse small numbers: Global scope and
// ClassInfo are both 0. Each constant is therefore checked only against its own published value.
TEST (AudioUnitTypeValues, ScopesAndProperties)
{
    // The last entry pins the number that AudioUnitTestHost::privatePointers sends as a literal,
    // so the wrapper's constant and that literal must stay equal.
    const PublishedValue values[] = {
        { "kAudioUnitScope_Global", kAudioUnitScope_Global, 0 },
        { "kAudioUnitScope_Input", kAudioUnitScope_Input, 1 },
        { "kAudioUnitScope_Output", kAudioUnitScope_Output, 2 },
        { "kAudioUnitProperty_ClassInfo", kAudioUnitProperty_ClassInfo, 0 },
        { "kAudioUnitProperty_SampleRate", kAudioUnitProperty_SampleRate, 2 },
        { "kAudioUnitProperty_ParameterList", kAudioUnitProperty_ParameterList, 3 },
        { "kAudioUnitProperty_ParameterInfo", kAudioUnitProperty_ParameterInfo, 4 },
        { "kAudioUnitProperty_StreamFormat", kAudioUnitProperty_StreamFormat, 8 },
        { "kAudioUnitProperty_Latency", kAudioUnitProperty_Latency, 12 },
        { "kAudioUnitProperty_SupportedNumChannels", kAudioUnitProperty_SupportedNumChannels, 13 },
        { "kAudioUnitProperty_MaximumFramesPerSlice", kAudioUnitProperty_MaximumFramesPerSlice, 14 },
        { "kAudioUnitProperty_TailTime", kAudioUnitProperty_TailTime, 20 },
        { "kAudioUnitProperty_FactoryPresets", kAudioUnitProperty_FactoryPresets, 24 },
        { "kAudioUnitProperty_CocoaUI", kAudioUnitProperty_CocoaUI, 31 },
        { "kAudioUnitProperty_PresentPreset", kAudioUnitProperty_PresentPreset, 36 },
        { "the wrapper's processor property", JuceAU::juceFilterObjectPropertyID, 0x1A45FFE9 },
    };
    // A property whose number has drifted would make a host's request reach a different property,
    // or none at all.
    expectPublished (values);
}

// The selectors that the component entry dispatches on. The negative ones open, close, query and
// version the component, and the positive ones are Audio Unit and music-device calls.
TEST (AudioUnitTypeValues, CallSelectors)
{
    // A wrong selector here would send a host's call to another handler, or to
    // badComponentSelector.
    const PublishedValue values[] = {
        { "kComponentOpenSelect", kComponentOpenSelect, -1 },
        { "kComponentCloseSelect", kComponentCloseSelect, -2 },
        { "kComponentCanDoSelect", kComponentCanDoSelect, -3 },
        { "kComponentVersionSelect", kComponentVersionSelect, -4 },
        { "kAudioUnitInitializeSelect", kAudioUnitInitializeSelect, 1 },
        { "kAudioUnitUninitializeSelect", kAudioUnitUninitializeSelect, 2 },
        { "kAudioUnitGetPropertyInfoSelect", kAudioUnitGetPropertyInfoSelect, 3 },
        { "kAudioUnitGetPropertySelect", kAudioUnitGetPropertySelect, 4 },
        { "kAudioUnitSetPropertySelect", kAudioUnitSetPropertySelect, 5 },
        { "kAudioUnitGetParameterSelect", kAudioUnitGetParameterSelect, 6 },
        { "kAudioUnitSetParameterSelect", kAudioUnitSetParameterSelect, 7 },
        { "kAudioUnitResetSelect", kAudioUnitResetSelect, 9 },
        { "kMusicDeviceMIDIEventSelect", kMusicDeviceMIDIEventSelect, 257 },
        { "kMusicDeviceSysExSelect", kMusicDeviceSysExSelect, 258 },
    };
    expectPublished (values);
}

// The parameter flags are single bits of the top byte, and the format flags single low bits, so
// each group combines by OR without overlap.
TEST (AudioUnitTypeValues, ParameterAndFormatFlags)
{
    // kAudioUnitParameterFlag_IsWritable is the sign bit of a 32-bit word, so its constant must
    // carry that bit pattern whatever its type.
    const PublishedValue values[] = {
        { "kAudioUnitParameterFlag_NonRealTime", kAudioUnitParameterFlag_NonRealTime, 0x01000000 },
        { "kAudioUnitParameterFlag_HasCFNameString", kAudioUnitParameterFlag_HasCFNameString, 0x08000000 },
        { "kAudioUnitParameterFlag_IsGlobalMeta", kAudioUnitParameterFlag_IsGlobalMeta, 0x10000000 },
        { "kAudioUnitParameterFlag_IsReadable", kAudioUnitParameterFlag_IsReadable, 0x40000000 },
        { "kAudioUnitParameterFlag_IsWritable", kAudioUnitParameterFlag_IsWritable, 0x80000000 },
        { "kAudioUnitParameterUnit_Generic", kAudioUnitParameterUnit_Generic, 0 },
        { "kAudioFormatLinearPCM", kAudioFormatLinearPCM, 0x6C70636D }, // 'lpcm'
        { "kAudioFormatFlagIsFloat", kAudioFormatFlagIsFloat, 1 },
        { "kAudioFormatFlagIsPacked", kAudioFormatFlagIsPacked, 8 },
        { "kAudioFormatFlagIsNonInterleaved", kAudioFormatFlagIsNonInterleaved, 32 },
    };
    expectPublished (values);
}
