// The numbers of the VST 2.4 stand-in against the published values of the interface, typed here
// as plain numbers: hosts and plug-ins built with other toolkits speak these numbers.

#include "wrappers/vst2/VstBinaryInterface.h"

#include "PublishedValues.h"

#include <gtest/gtest.h>

#include <cstddef>

// Checks the record's magic, the version number and the flag bits; each flag is a distinct power
// of two, so a plug-in ORs them into one word, for example 1 | 16 = 17 for an editor plus
// replacing processing.
TEST (BinaryInterfaceValues, RecordMagicVersionAndFlags)
{
    // Each row holds a label, the header's constant and the number typed by hand as a literal, so
    // an error in the header cannot also change what it is checked against.
    const PublishedValue values[] = {
        { "effectMagic", vst2::effectMagic, 0x56737450 }, // 'VstP'
        { "vstVersion2400", vst2::vstVersion2400, 2400 },
        { "effFlagsHasEditor", vst2::effFlagsHasEditor, 1 },
        { "effFlagsCanReplacing", vst2::effFlagsCanReplacing, 16 },
        { "effFlagsProgramChunks", vst2::effFlagsProgramChunks, 32 },
        { "effFlagsIsSynth", vst2::effFlagsIsSynth, 256 },
        { "effFlagsNoSoundInStop", vst2::effFlagsNoSoundInStop, 512 },
        { "effFlagsCanDoubleReplacing", vst2::effFlagsCanDoubleReplacing, 4096 },
        { "kPlugCategUnknown", vst2::kPlugCategUnknown, 0 },
        { "kPlugCategEffect", vst2::kPlugCategEffect, 1 },
        { "kPlugCategSynth", vst2::kPlugCategSynth, 2 },
    };
    expectPublished (values);
}

// Checks the plug-in's opcodes, the numbers a host passes to the dispatcher to pick a call; one
// that is off by one would run a different call than the host asked for.
TEST (BinaryInterfaceValues, PluginOpcodes)
{
    // The numbers run with gaps (9, 16 to 18, 20 to 22, 28 and others are skipped), so every entry
    // is checked on its own rather than inferred from its neighbour.
    const PublishedValue values[] = {
        { "effOpen", vst2::effOpen, 0 },
        { "effClose", vst2::effClose, 1 },
        { "effSetProgram", vst2::effSetProgram, 2 },
        { "effGetProgram", vst2::effGetProgram, 3 },
        { "effSetProgramName", vst2::effSetProgramName, 4 },
        { "effGetProgramName", vst2::effGetProgramName, 5 },
        { "effGetParamLabel", vst2::effGetParamLabel, 6 },
        { "effGetParamDisplay", vst2::effGetParamDisplay, 7 },
        { "effGetParamName", vst2::effGetParamName, 8 },
        { "effSetSampleRate", vst2::effSetSampleRate, 10 },
        { "effSetBlockSize", vst2::effSetBlockSize, 11 },
        { "effMainsChanged", vst2::effMainsChanged, 12 },
        { "effEditGetRect", vst2::effEditGetRect, 13 },
        { "effEditOpen", vst2::effEditOpen, 14 },
        { "effEditClose", vst2::effEditClose, 15 },
        { "effEditIdle", vst2::effEditIdle, 19 },
        { "effGetChunk", vst2::effGetChunk, 23 },
        { "effSetChunk", vst2::effSetChunk, 24 },
        { "effProcessEvents", vst2::effProcessEvents, 25 },
        { "effCanBeAutomated", vst2::effCanBeAutomated, 26 },
        { "effString2Parameter", vst2::effString2Parameter, 27 },
        { "effGetProgramNameIndexed", vst2::effGetProgramNameIndexed, 29 },
        { "effGetInputProperties", vst2::effGetInputProperties, 33 },
        { "effGetOutputProperties", vst2::effGetOutputProperties, 34 },
        { "effGetPlugCategory", vst2::effGetPlugCategory, 35 },
        { "effSetSpeakerArrangement", vst2::effSetSpeakerArrangement, 42 },
        { "effSetBypass", vst2::effSetBypass, 44 },
        { "effGetEffectName", vst2::effGetEffectName, 45 },
        { "effGetVendorString", vst2::effGetVendorString, 47 },
        { "effGetProductString", vst2::effGetProductString, 48 },
        { "effGetVendorVersion", vst2::effGetVendorVersion, 49 },
        { "effVendorSpecific", vst2::effVendorSpecific, 50 },
        { "effCanDo", vst2::effCanDo, 51 },
        { "effGetTailSize", vst2::effGetTailSize, 52 },
        { "effGetVstVersion", vst2::effGetVstVersion, 58 },
        { "effStartProcess", vst2::effStartProcess, 71 },
        { "effStopProcess", vst2::effStopProcess, 72 },
        { "effSetProcessPrecision", vst2::effSetProcessPrecision, 77 },
    };
    expectPublished (values);
}

// Checks the opcodes going the other way, which the plug-in passes to the host's callback.
TEST (BinaryInterfaceValues, HostOpcodes)
{
    // Begin-edit and end-edit sit next to each other at 43 and 44; swapped values would still
    // compile but would open and close a host's gesture in the wrong order.
    const PublishedValue values[] = {
        { "audioMasterAutomate", vst2::audioMasterAutomate, 0 },
        { "audioMasterVersion", vst2::audioMasterVersion, 1 },
        { "audioMasterCurrentId", vst2::audioMasterCurrentId, 2 },
        { "audioMasterIdle", vst2::audioMasterIdle, 3 },
        { "audioMasterGetTime", vst2::audioMasterGetTime, 7 },
        { "audioMasterProcessEvents", vst2::audioMasterProcessEvents, 8 },
        { "audioMasterIOChanged", vst2::audioMasterIOChanged, 13 },
        { "audioMasterSizeWindow", vst2::audioMasterSizeWindow, 15 },
        { "audioMasterGetSampleRate", vst2::audioMasterGetSampleRate, 16 },
        { "audioMasterGetBlockSize", vst2::audioMasterGetBlockSize, 17 },
        { "audioMasterGetCurrentProcessLevel", vst2::audioMasterGetCurrentProcessLevel, 23 },
        { "audioMasterGetVendorString", vst2::audioMasterGetVendorString, 32 },
        { "audioMasterGetProductString", vst2::audioMasterGetProductString, 33 },
        { "audioMasterGetVendorVersion", vst2::audioMasterGetVendorVersion, 34 },
        { "audioMasterCanDo", vst2::audioMasterCanDo, 37 },
        { "audioMasterUpdateDisplay", vst2::audioMasterUpdateDisplay, 42 },
        { "audioMasterBeginEdit", vst2::audioMasterBeginEdit, 43 },
        { "audioMasterEndEdit", vst2::audioMasterEndEdit, 44 },
    };
    expectPublished (values);
}

// Checks the text buffer lengths, the pin and speaker values and the transport bits; a name
// written against a wrong length would run past the buffer the other side hands over.
TEST (BinaryInterfaceValues, TextLengthsPinsSpeakersAndTransport)
{
    // The two speaker arrangements below zero (user-defined -2, empty -1) need a signed field, and
    // the transport validity bits start at 256, clear of the four state bits 1, 2, 4 and 8.
    const PublishedValue values[] = {
        { "kVstMaxProgNameLen", vst2::kVstMaxProgNameLen, 24 },
        { "kVstMaxParamStrLen", vst2::kVstMaxParamStrLen, 8 },
        { "kVstMaxVendorStrLen", vst2::kVstMaxVendorStrLen, 64 },
        { "kVstMaxProductStrLen", vst2::kVstMaxProductStrLen, 64 },
        { "kVstMaxEffectNameLen", vst2::kVstMaxEffectNameLen, 32 },
        { "kVstMaxLabelLen", vst2::kVstMaxLabelLen, 64 },
        { "kVstMaxShortLabelLen", vst2::kVstMaxShortLabelLen, 8 },
        { "kVstPinIsActive", vst2::kVstPinIsActive, 1 },
        { "kVstPinIsStereo", vst2::kVstPinIsStereo, 2 },
        { "kVstPinUseSpeaker", vst2::kVstPinUseSpeaker, 4 },
        { "kSpeakerArrUserDefined", vst2::kSpeakerArrUserDefined, -2 },
        { "kSpeakerArrEmpty", vst2::kSpeakerArrEmpty, -1 },
        { "kSpeakerArrMono", vst2::kSpeakerArrMono, 0 },
        { "kSpeakerArrStereo", vst2::kSpeakerArrStereo, 1 },
        { "kVstTransportChanged", vst2::kVstTransportChanged, 1 },
        { "kVstTransportPlaying", vst2::kVstTransportPlaying, 2 },
        { "kVstTransportCycleActive", vst2::kVstTransportCycleActive, 4 },
        { "kVstTransportRecording", vst2::kVstTransportRecording, 8 },
        { "kVstNanosValid", vst2::kVstNanosValid, 256 },
        { "kVstPpqPosValid", vst2::kVstPpqPosValid, 512 },
        { "kVstTempoValid", vst2::kVstTempoValid, 1024 },
        { "kVstBarsValid", vst2::kVstBarsValid, 2048 },
        { "kVstCyclePosValid", vst2::kVstCyclePosValid, 4096 },
        { "kVstTimeSigValid", vst2::kVstTimeSigValid, 8192 },
    };
    expectPublished (values);
}

// Checks the byte offsets of the records shared with hosts, since a field at the wrong offset is
// read from the wrong bytes with no error at all.
TEST (BinaryInterfaceValues, RecordLayouts)
{
    // Byte offsets on 64-bit Linux, where pointers and the pointer-wide integers take 8 bytes.
    if (sizeof (void*) != 8)
        GTEST_SKIP() << "the offsets are those of 64-bit builds";

    // Worked from the numbers: dispatcher at 8 and numPrograms at 40 leave 32 bytes between their
    // starts; ioRatio at 92 is 4-byte aligned while object at 96 is 8-aligned; processReplacing at
    // 120 and processDoubleReplacing at 128 are two adjacent 8-byte slots ending at 136, so a size
    // of 192 leaves 56 more bytes after them. VstPinProperties::flags at 64 matches
    // kVstMaxLabelLen of 64, and shortLabel at 72 plus kVstMaxShortLabelLen of 8 ends at 80, well
    // inside the 128 bytes of the whole record.
    const PublishedValue values[] = {
        { "AEffect::dispatcher", offsetof (vst2::AEffect, dispatcher), 8 },
        { "AEffect::numPrograms", offsetof (vst2::AEffect, numPrograms), 40 },
        { "AEffect::flags", offsetof (vst2::AEffect, flags), 56 },
        { "AEffect::initialDelay", offsetof (vst2::AEffect, initialDelay), 80 },
        { "AEffect::ioRatio", offsetof (vst2::AEffect, ioRatio), 92 },
        { "AEffect::object", offsetof (vst2::AEffect, object), 96 },
        { "AEffect::uniqueID", offsetof (vst2::AEffect, uniqueID), 112 },
        { "AEffect::version", offsetof (vst2::AEffect, version), 116 },
        { "AEffect::processReplacing", offsetof (vst2::AEffect, processReplacing), 120 },
        { "AEffect::processDoubleReplacing", offsetof (vst2::AEffect, processDoubleReplacing), 128 },
        { "sizeof AEffect", sizeof (vst2::AEffect), 192 },
        { "VstPinProperties::flags", offsetof (vst2::VstPinProperties, flags), 64 },
        { "VstPinProperties::arrangementType", offsetof (vst2::VstPinProperties, arrangementType), 68 },
        { "VstPinProperties::shortLabel", offsetof (vst2::VstPinProperties, shortLabel), 72 },
        { "sizeof VstPinProperties", sizeof (vst2::VstPinProperties), 128 },
        { "VstSpeakerArrangement::numChannels", offsetof (vst2::VstSpeakerArrangement, numChannels), 4 },
        { "VstTimeInfo::flags", offsetof (vst2::VstTimeInfo, flags), 84 },
    };
    expectPublished (values);
}
