#pragma once

/*
    The VST 2.4 binary interface as this project speaks it: the record a plug-in hands to its
    host, the function signatures on both sides, and the opcodes and structures that the
    plug-in wrapper and the test host use. Written for this project from the published binary
    layout; only what is used here is declared.

    All structures use the platform's natural alignment (8 bytes for pointers on 64-bit
    Linux), which is what hosts and plug-ins built with other toolkits expect.
*/

#include <cstddef>
#include <cstdint>

namespace vst2
{
struct AEffect;

/** Signed integer as wide as a pointer: the type of the "value" argument and of results. */
using IntPtr = std::intptr_t;

/** The host's callback, and the plug-in's dispatcher: same shape. */
using HostCallback = IntPtr (*) (AEffect* effect, std::int32_t opcode, std::int32_t index,
                                 IntPtr value, void* ptr, float opt);
using DispatcherProc = IntPtr (*) (AEffect* effect, std::int32_t opcode, std::int32_t index,
                                   IntPtr value, void* ptr, float opt);
using ProcessProc = void (*) (AEffect* effect, float** inputs, float** outputs, std::int32_t sampleFrames);
using ProcessDoubleProc = void (*) (AEffect* effect, double** inputs, double** outputs, std::int32_t sampleFrames);
using SetParameterProc = void (*) (AEffect* effect, std::int32_t index, float value);
using GetParameterProc = float (*) (AEffect* effect, std::int32_t index);

/** Plug-in entry point: VSTPluginMain and its older aliases. */
using EntryProc = AEffect* (*) (HostCallback host);

/** Four characters as one number, the first in the most significant byte. */
constexpr std::int32_t fourCharCode (char a, char b, char c, char d) noexcept
{
    return (std::int32_t) (((std::uint32_t) (unsigned char) a << 24) | ((std::uint32_t) (unsigned char) b << 16)
                           | ((std::uint32_t) (unsigned char) c << 8) | (std::uint32_t) (unsigned char) d);
}

constexpr std::int32_t effectMagic = fourCharCode ('V', 's', 't', 'P');
static_assert (effectMagic == 0x56737450, "'VstP', the first character in the most significant byte");

/** The record through which host and plug-in reach each other. */
struct AEffect
{
    std::int32_t magic;
    DispatcherProc dispatcher;
    ProcessProc process;                 // accumulating process, kept for old hosts
    SetParameterProc setParameter;
    GetParameterProc getParameter;
    std::int32_t numPrograms;
    std::int32_t numParams;
    std::int32_t numInputs;
    std::int32_t numOutputs;
    std::int32_t flags;
    IntPtr reserved1;
    IntPtr reserved2;
    std::int32_t initialDelay;
    std::int32_t realQualities;          // unused
    std::int32_t offQualities;           // unused
    float ioRatio;
    void* object;                        // the plug-in's own pointer
    void* user;                          // the host's own pointer
    std::int32_t uniqueID;
    std::int32_t version;
    ProcessProc processReplacing;
    ProcessDoubleProc processDoubleReplacing;
    char future[56];
};

/** A window rectangle in pixels, as effEditGetRect hands it to the host. */
struct ERect
{
    std::int16_t top;
    std::int16_t left;
    std::int16_t bottom;
    std::int16_t right;
};

/** Bits of AEffect::flags. */
enum EffectFlags : std::int32_t
{
    effFlagsHasEditor = 1 << 0,
    effFlagsCanReplacing = 1 << 4,
    effFlagsProgramChunks = 1 << 5,
    effFlagsIsSynth = 1 << 8,
    effFlagsNoSoundInStop = 1 << 9,
    effFlagsCanDoubleReplacing = 1 << 12
};

/** Host-to-plug-in opcodes (the dispatcher). */
enum EffectOpcode : std::int32_t
{
    effOpen = 0,
    effClose = 1,
    effSetProgram = 2,
    effGetProgram = 3,
    effSetProgramName = 4,
    effGetProgramName = 5,
    effGetParamLabel = 6,
    effGetParamDisplay = 7,
    effGetParamName = 8,
    effSetSampleRate = 10,
    effSetBlockSize = 11,
    effMainsChanged = 12,
    effEditGetRect = 13,
    effEditOpen = 14,
    effEditClose = 15,
    effEditIdle = 19,
    effGetChunk = 23,
    effSetChunk = 24,
    effProcessEvents = 25,
    effCanBeAutomated = 26,
    effString2Parameter = 27,
    effGetProgramNameIndexed = 29,
    effGetInputProperties = 33,
    effGetOutputProperties = 34,
    effGetPlugCategory = 35,
    effSetSpeakerArrangement = 42,
    effSetBypass = 44,
    effGetEffectName = 45,
    effGetVendorString = 47,
    effGetProductString = 48,
    effGetVendorVersion = 49,
    effVendorSpecific = 50,
    effCanDo = 51,
    effGetTailSize = 52,
    effGetVstVersion = 58,
    effStartProcess = 71,
    effStopProcess = 72,
    effSetProcessPrecision = 77
};

/** Plug-in-to-host opcodes (the host callback). */
enum HostOpcode : std::int32_t
{
    audioMasterAutomate = 0,
    audioMasterVersion = 1,
    audioMasterCurrentId = 2,
    audioMasterIdle = 3,
    audioMasterGetTime = 7,
    audioMasterProcessEvents = 8,
    audioMasterIOChanged = 13,
    audioMasterSizeWindow = 15,
    audioMasterGetSampleRate = 16,
    audioMasterGetBlockSize = 17,
    audioMasterGetCurrentProcessLevel = 23,
    audioMasterGetVendorString = 32,
    audioMasterGetProductString = 33,
    audioMasterGetVendorVersion = 34,
    audioMasterCanDo = 37,
    audioMasterUpdateDisplay = 42,
    audioMasterBeginEdit = 43,
    audioMasterEndEdit = 44
};

/** The interface version of VST 2.4, as both sides report it. */
constexpr std::int32_t vstVersion2400 = 2400;

/** Plug-in categories (effGetPlugCategory). */
enum PlugCategory : std::int32_t
{
    kPlugCategUnknown = 0,
    kPlugCategEffect = 1,
    kPlugCategSynth = 2
};

/** Text buffer sizes the interface defines (without the terminating zero). */
constexpr int kVstMaxProgNameLen = 24;
constexpr int kVstMaxParamStrLen = 8;
constexpr int kVstMaxVendorStrLen = 64;
constexpr int kVstMaxProductStrLen = 64;
constexpr int kVstMaxEffectNameLen = 32;
constexpr int kVstMaxLabelLen = 64;
constexpr int kVstMaxShortLabelLen = 8;

/** One input or output pin (effGetInputProperties, effGetOutputProperties). */
struct VstPinProperties
{
    char label[kVstMaxLabelLen];
    std::int32_t flags;
    std::int32_t arrangementType;
    char shortLabel[kVstMaxShortLabelLen];
    char future[48];
};

enum PinFlags : std::int32_t
{
    kVstPinIsActive = 1 << 0,
    kVstPinIsStereo = 1 << 1,
    kVstPinUseSpeaker = 1 << 2
};

struct VstSpeakerProperties
{
    float azimuth;
    float elevation;
    float radius;
    float reserved;
    char name[64];
    std::int32_t type;
    char future[28];
};

/** A channel layout (effSetSpeakerArrangement). Hosts may allocate fewer speaker entries
    than declared here; only type and numChannels are read. */
struct VstSpeakerArrangement
{
    std::int32_t type;
    std::int32_t numChannels;
    VstSpeakerProperties speakers[8];
};

enum SpeakerArrangementType : std::int32_t
{
    kSpeakerArrUserDefined = -2,
    kSpeakerArrEmpty = -1,
    kSpeakerArrMono = 0,
    kSpeakerArrStereo = 1
};

/** Transport information the host gives through audioMasterGetTime. */
struct VstTimeInfo
{
    double samplePos;
    double sampleRate;
    double nanoSeconds;
    double ppqPos;
    double tempo;
    double barStartPos;
    double cycleStartPos;
    double cycleEndPos;
    std::int32_t timeSigNumerator;
    std::int32_t timeSigDenominator;
    std::int32_t smpteOffset;
    std::int32_t smpteFrameRate;
    std::int32_t samplesToNextClock;
    std::int32_t flags;
};

enum TimeInfoFlags : std::int32_t
{
    kVstTransportChanged = 1 << 0,
    kVstTransportPlaying = 1 << 1,
    kVstTransportCycleActive = 1 << 2,
    kVstTransportRecording = 1 << 3,
    kVstNanosValid = 1 << 8,
    kVstPpqPosValid = 1 << 9,
    kVstTempoValid = 1 << 10,
    kVstBarsValid = 1 << 11,
    kVstCyclePosValid = 1 << 12,
    kVstTimeSigValid = 1 << 13
};

// The published byte offsets; the pointer-wide fields of AEffect take 8 bytes in 64-bit builds.
#if INTPTR_MAX == INT64_MAX
static_assert (offsetof (AEffect, dispatcher) == 8, "AEffect layout");
static_assert (offsetof (AEffect, numPrograms) == 40, "AEffect layout");
static_assert (offsetof (AEffect, flags) == 56, "AEffect layout");
static_assert (offsetof (AEffect, initialDelay) == 80, "AEffect layout");
static_assert (offsetof (AEffect, ioRatio) == 92, "AEffect layout");
static_assert (offsetof (AEffect, object) == 96, "AEffect layout");
static_assert (offsetof (AEffect, uniqueID) == 112, "AEffect layout");
static_assert (offsetof (AEffect, version) == 116, "AEffect layout");
static_assert (offsetof (AEffect, processReplacing) == 120, "AEffect layout");
static_assert (offsetof (AEffect, processDoubleReplacing) == 128, "AEffect layout");
static_assert (sizeof (AEffect) == 192, "AEffect layout");
#endif
static_assert (offsetof (VstPinProperties, flags) == 64, "VstPinProperties layout");
static_assert (offsetof (VstPinProperties, arrangementType) == 68, "VstPinProperties layout");
static_assert (offsetof (VstPinProperties, shortLabel) == 72, "VstPinProperties layout");
static_assert (sizeof (VstPinProperties) == 128, "VstPinProperties layout");
static_assert (sizeof (VstSpeakerProperties) == 112, "VstSpeakerProperties layout");
static_assert (offsetof (VstSpeakerArrangement, numChannels) == 4, "VstSpeakerArrangement layout");
static_assert (offsetof (VstTimeInfo, timeSigNumerator) == 64, "VstTimeInfo layout");
static_assert (offsetof (VstTimeInfo, flags) == 84, "VstTimeInfo layout");

} // namespace vst2
