/*
 * Implements the shared Audio Unit behaviour. ComponentEntryDispatch unpacks each component call
 * into typed arguments and routes it to virtual methods. A property read or write first goes
 * through GetPropertyInfo, which checks scope, element and size, and only then do GetProperty or
 * SetProperty touch the caller's buffer. Stream formats are kept per element in the input and
 * output vectors, global parameters in a flat float vector indexed by ID, and DoInitialize sets
 * the initialised flag that DoCleanup clears. Format, sample rate and frame limit change only
 * while uninitialised, and SaveState and RestoreState carry the component identity and preset name
 * in the class-info dictionary.
 */
#include "AUBase.h"

#include "AudioUnitCalls.h"
#include "ComponentCallArguments.h"

#include <algorithm>
#include <cstring>

namespace
{
// Class-info dictionary keys and the one version of its layout.
const char* const versionKey = "version";
// SaveState writes the type, subtype and manufacturer codes widened to int64 under these keys, and
// RestoreState refuses a dictionary whose entries differ from this component's description.
const char* const typeKey = "type";
const char* const subtypeKey = "subtype";
const char* const manufacturerKey = "manufacturer";
const char* const nameKey = "name";
// RestoreState accepts only this exact version value.
constexpr std::int64_t classInfoVersion = 0;

// Every format this unit builds or accepts is 32-bit float, so 4 bytes per sample and 32 bits per
// channel.
constexpr std::uint32_t bytesPerFloatSample = 4;
// Upper bound on channels per element in isAcceptableFormat; zero channels is refused as well.
constexpr std::uint32_t maxChannelsPerElement = 64;
} // namespace

// Every input and output element starts with the canonical 44100 Hz stereo format, so a host that
// never sets a format still reads a valid one.
AUBase::AUBase (ComponentInstance instance, std::uint32_t numInputs, std::uint32_t numOutputs)
    : componentInstance (instance),
      inputFormats (numInputs, canonicalFormat (defaultSampleRate, defaultNumChannels)),
      outputFormats (numOutputs, canonicalFormat (defaultSampleRate, defaultNumChannels))
{
}

AudioStreamBasicDescription AUBase::canonicalFormat (double sampleRate, std::uint32_t numChannels)
{
    // Value-initialising leaves every field not set below at 0.
    AudioStreamBasicDescription f {};
    f.mSampleRate = sampleRate;
    f.mFormatID = kAudioFormatLinearPCM;
    // Non-interleaved means each channel has its own buffer, so a frame in one buffer is a single
    // 4-byte sample and mBytesPerFrame stays 4 whatever the channel count; stereo is two buffers
    // of 4-byte frames.
    f.mFormatFlags = kAudioFormatFlagIsFloat | kAudioFormatFlagIsPacked | kAudioFormatFlagIsNonInterleaved;
    f.mBytesPerPacket = bytesPerFloatSample;
    f.mFramesPerPacket = 1;
    f.mBytesPerFrame = bytesPerFloatSample;
    f.mChannelsPerFrame = numChannels;
    f.mBitsPerChannel = 8 * bytesPerFloatSample;
    return f;
}

//==============================================================================
ComponentResult AUBase::ComponentEntryDispatch (ComponentParameters* params, AUBase* unit)
{
    // Both pointers are checked here so no branch below dereferences a null parameter block or
    // unit.
    if (params == nullptr || unit == nullptr)
        return badComponentSelector;

    switch (params->what)
    {
        case kComponentVersionSelect:
            return unit->Version();

        case kComponentCanDoSelect:
            // The argument points at the 16-bit selector being asked about, as ComponentCanDo
            // passes it; the answer is 1 or 0, and a null argument reads as 0.
            return params->arguments != nullptr && canDo (*static_cast<const std::int16_t*> (params->arguments)) ? 1 : 0;

        case kAudioUnitInitializeSelect:
            return unit->DoInitialize();

        case kAudioUnitUninitializeSelect:
            // Uninitialise always reports success, and DoCleanup does nothing harmful for a unit
            // that was never initialised.
            unit->DoCleanup();
            return noErr;

        case kAudioUnitResetSelect:
        {
            const auto& args = *static_cast<const ResetArguments*> (params->arguments);
            return unit->Reset (args.scope, args.element);
        }

        case kAudioUnitGetPropertyInfoSelect:
        {
            const auto& args = *static_cast<const GetPropertyArguments*> (params->arguments);
            // The info is gathered into locals, and the caller's size and writable pointers are
            // each optional and written only on success, so a failed query leaves them untouched.
            std::uint32_t size = 0;
            bool writable = false;
            const OSStatus result = unit->GetPropertyInfo (args.id, args.scope, args.element, size, writable);

            if (result == noErr)
            {
                if (args.dataSize != nullptr) *args.dataSize = size;
                if (args.writable != nullptr) *args.writable = writable;
            }

            return result;
        }

        case kAudioUnitGetPropertySelect:
            return unit->dispatchGetProperty (*static_cast<const GetPropertyArguments*> (params->arguments));

        case kAudioUnitSetPropertySelect:
            return unit->dispatchSetProperty (*static_cast<const SetPropertyArguments*> (params->arguments));

        case kAudioUnitGetParameterSelect:
        {
            const auto& args = *static_cast<const ParameterArguments*> (params->arguments);
            // GetParameter writes through the value pointer, so a null one is refused before the
            // call.
            if (args.value == nullptr)
                return kAudioUnitErr_InvalidPropertyValue;
            return unit->GetParameter (args.id, args.scope, args.element, *args.value);
        }

        case kAudioUnitSetParameterSelect:
        {
            const auto& args = *static_cast<const ParameterArguments*> (params->arguments);
            // For a set, the new value and the buffer offset travel in the same argument record
            // and the value pointer is unused.
            return unit->SetParameter (args.id, args.scope, args.element, args.newValue, args.bufferOffsetInFrames);
        }

        case kMusicDeviceMIDIEventSelect:
        {
            const auto& args = *static_cast<const MidiEventArguments*> (params->arguments);
            return unit->MIDIEvent (args.status, args.data1, args.data2, args.offsetSampleFrame);
        }

        case kMusicDeviceSysExSelect:
        {
            const auto& args = *static_cast<const SysExArguments*> (params->arguments);
            return unit->SysEx (args.data, args.length);
        }

        default:
            return badComponentSelector;
    }
}

bool AUBase::canDo (std::int16_t selector)
{
    // Lists the selectors ComponentCanDo reports as supported, including open and close, which the
    // component call layer sends when an instance is created and closed.
    switch (selector)
    {
        case kComponentOpenSelect: case kComponentCloseSelect: case kComponentCanDoSelect:
        case kComponentVersionSelect: case kAudioUnitInitializeSelect: case kAudioUnitUninitializeSelect:
        case kAudioUnitGetPropertyInfoSelect: case kAudioUnitGetPropertySelect: case kAudioUnitSetPropertySelect:
        case kAudioUnitGetParameterSelect: case kAudioUnitSetParameterSelect: case kAudioUnitResetSelect:
        case kMusicDeviceMIDIEventSelect: case kMusicDeviceSysExSelect:
            return true;
        default:
            return false;
    }
}

OSStatus AUBase::dispatchGetProperty (const GetPropertyArguments& args)
{
    std::uint32_t size = 0;
    bool writable = false;
    // GetPropertyInfo runs first so an unknown property, a wrong scope or a bad element fails
    // before GetProperty writes into the buffer.
    const OSStatus info = GetPropertyInfo (args.id, args.scope, args.element, size, writable);

    if (info != noErr)
        return info;

    // *dataSize is the caller's buffer capacity and must reach the property's size; for the sample
    // rate that size is sizeof (double), 8, so a 4-byte buffer is refused.
    if (args.data == nullptr || args.dataSize == nullptr || *args.dataSize < size)
        return kAudioUnitErr_InvalidPropertyValue;

    const OSStatus result = GetProperty (args.id, args.scope, args.element, args.data);

    // On success *dataSize becomes the property size, the number of bytes written, even when the
    // buffer was larger.
    if (result == noErr)
        *args.dataSize = size;

    return result;
}

OSStatus AUBase::dispatchSetProperty (const SetPropertyArguments& args)
{
    std::uint32_t size = 0;
    bool writable = false;
    // The same info query decides writability and the minimum size; data longer than that size
    // passes.
    const OSStatus info = GetPropertyInfo (args.id, args.scope, args.element, size, writable);

    if (info != noErr)
        return info;

    if (! writable)
        return kAudioUnitErr_PropertyNotWritable;

    if (args.data == nullptr || args.dataSize < size)
        return kAudioUnitErr_InvalidPropertyValue;

    return SetProperty (args.id, args.scope, args.element, args.data, args.dataSize);
}

//==============================================================================
OSStatus AUBase::DoInitialize()
{
    // A second initialise after a success returns noErr without calling Initialize again.
    if (initialized)
        return noErr;

    const OSStatus result = Initialize();
    // A failed Initialize leaves the flag false, so the host may retry and DoCleanup will not call
    // Cleanup for it.
    initialized = (result == noErr);
    return result;
}

void AUBase::DoCleanup()
{
    // Cleanup runs only for a unit that Initialize brought up, and the flag is cleared either way.
    if (initialized)
        Cleanup();

    initialized = false;
}

//==============================================================================
OSStatus AUBase::checkElement (AudioUnitScope scope, AudioUnitElement element) const
{
    // The global scope has exactly one element, 0, while input and output have one per format
    // entry; with one input element, element 1 gives kAudioUnitErr_InvalidElement.
    switch (scope)
    {
        case kAudioUnitScope_Global: return element == 0 ? noErr : kAudioUnitErr_InvalidElement;
        case kAudioUnitScope_Input:  return element < inputFormats.size() ? noErr : kAudioUnitErr_InvalidElement;
        case kAudioUnitScope_Output: return element < outputFormats.size() ? noErr : kAudioUnitErr_InvalidElement;
        default:                     return kAudioUnitErr_InvalidScope;
    }
}

std::vector<AudioStreamBasicDescription>* AUBase::formatsOf (AudioUnitScope scope)
{
    // Returns null for the global scope; SetProperty relies on GetPropertyInfo having refused
    // global scope for the format properties before it gets here.
    return scope == kAudioUnitScope_Input ? &inputFormats
         : scope == kAudioUnitScope_Output ? &outputFormats : nullptr;
}

const AudioStreamBasicDescription& AUBase::GetStreamFormat (AudioUnitScope scope, AudioUnitElement element) const
{
    // Any scope other than input reads the output vector, and at() throws std::out_of_range for an
    // element beyond the vector.
    return scope == kAudioUnitScope_Input ? inputFormats.at (element) : outputFormats.at (element);
}

double AUBase::GetSampleRate() const
{
    // The unit's rate is that of output element 0, or 44100 when the unit has no outputs.
    return outputFormats.empty() ? defaultSampleRate : outputFormats.front().mSampleRate;
}

bool AUBase::isAcceptableFormat (const AudioStreamBasicDescription& f)
{
    // Requires linear PCM with the float flag, 32-bit samples, a positive rate and 1 to 64
    // channels; the packed and non-interleaved flags are not examined.
    return f.mFormatID == kAudioFormatLinearPCM && (f.mFormatFlags & kAudioFormatFlagIsFloat) != 0
        && f.mBitsPerChannel == 8 * bytesPerFloatSample && f.mSampleRate > 0.0
        && f.mChannelsPerFrame >= 1 && f.mChannelsPerFrame <= maxChannelsPerElement;
}

//==============================================================================
OSStatus AUBase::GetPropertyInfo (AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                                  std::uint32_t& outDataSize, bool& outWritable)
{
    // Cleared first so every failing path and every read-only property reports not writable.
    outWritable = false;

    switch (id)
    {
        case kAudioUnitProperty_StreamFormat:
        case kAudioUnitProperty_SampleRate:
            // Formats and rates belong to elements, so the global scope is refused before the
            // element check.
            if (scope == kAudioUnitScope_Global)
                return kAudioUnitErr_InvalidScope;
            if (const OSStatus e = checkElement (scope, element); e != noErr)
                return e;
            outDataSize = id == kAudioUnitProperty_StreamFormat ? (std::uint32_t) sizeof (AudioStreamBasicDescription)
                                                                : (std::uint32_t) sizeof (double);
            outWritable = true;
            return noErr;

        case kAudioUnitProperty_ParameterList:
            if (const OSStatus e = checkElement (scope, element); e != noErr)
                return e;
            // Only the global scope has parameters and other valid scopes report 0 bytes; 10
            // global parameters give 10 * sizeof (AudioUnitParameterID) bytes.
            outDataSize = scope == kAudioUnitScope_Global
                              ? (std::uint32_t) (globalParameterValues.size() * sizeof (AudioUnitParameterID))
                              : 0;
            return noErr;

        case kAudioUnitProperty_ParameterInfo:
            if (scope > kAudioUnitScope_Output)
                return kAudioUnitErr_InvalidScope;
            outDataSize = sizeof (AudioUnitParameterInfo);
            return noErr;

        default:
            break;
    }

    // The remaining standard properties live in the global scope only.
    if (scope != kAudioUnitScope_Global)
        return kAudioUnitErr_InvalidProperty;

    switch (id)
    {
        case kAudioUnitProperty_ClassInfo:
            outDataSize = sizeof (PropertyDictionary);
            outWritable = true;
            return noErr;

        case kAudioUnitProperty_Latency:
            outDataSize = sizeof (double);
            return noErr;

        case kAudioUnitProperty_TailTime:
            // Tail time exists only for units whose SupportsTail returns true.
            if (! SupportsTail())
                return kAudioUnitErr_InvalidProperty;
            outDataSize = sizeof (double);
            return noErr;

        case kAudioUnitProperty_SupportedNumChannels:
        {
            // The call with null only counts the channel configurations; zero means the unit
            // publishes none, so the property reads as absent.
            const std::uint32_t count = SupportedNumChannels (nullptr);
            if (count == 0)
                return kAudioUnitErr_InvalidProperty;
            outDataSize = count * (std::uint32_t) sizeof (AUChannelInfo);
            return noErr;
        }

        case kAudioUnitProperty_MaximumFramesPerSlice:
            outDataSize = sizeof (std::uint32_t);
            outWritable = true;
            return noErr;

        case kAudioUnitProperty_FactoryPresets:
            // Probing with a null list asks only whether presets exist, and the size given is that
            // of the vector object the caller supplies.
            if (GetPresets (nullptr) != noErr)
                return kAudioUnitErr_InvalidProperty;
            outDataSize = sizeof (std::vector<AUPreset>);
            return noErr;

        case kAudioUnitProperty_PresentPreset:
            outDataSize = sizeof (AUPreset);
            outWritable = true;
            return noErr;

        default:
            return kAudioUnitErr_InvalidProperty;
    }
}

OSStatus AUBase::GetProperty (AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element, void* outData)
{
    // dispatchGetProperty has already validated scope, element and buffer size through
    // GetPropertyInfo, so each case writes without further checks.
    switch (id)
    {
        case kAudioUnitProperty_StreamFormat:
            *static_cast<AudioStreamBasicDescription*> (outData) = GetStreamFormat (scope, element);
            return noErr;

        case kAudioUnitProperty_SampleRate:
            *static_cast<double*> (outData) = GetStreamFormat (scope, element).mSampleRate;
            return noErr;

        case kAudioUnitProperty_ParameterList:
            // Writes the IDs 0 to n - 1 in order, matching UseIndexedParameters; non-global scopes
            // write nothing, in line with their size of 0.
            if (scope == kAudioUnitScope_Global)
                for (std::size_t i = 0; i < globalParameterValues.size(); ++i)
                    static_cast<AudioUnitParameterID*> (outData)[i] = (AudioUnitParameterID) i;
            return noErr;

        case kAudioUnitProperty_ParameterInfo:
            // The element argument is passed on as the parameter ID.
            return GetParameterInfo (scope, element, *static_cast<AudioUnitParameterInfo*> (outData));

        case kAudioUnitProperty_ClassInfo:
            // The class-info dictionary is the saved state, so reading it has SaveState fill the
            // caller's dictionary.
            return SaveState (*static_cast<PropertyDictionary*> (outData));

        case kAudioUnitProperty_Latency:
            *static_cast<double*> (outData) = GetLatency();
            return noErr;

        case kAudioUnitProperty_TailTime:
            *static_cast<double*> (outData) = GetTailTime();
            return noErr;

        case kAudioUnitProperty_SupportedNumChannels:
        {
            const AUChannelInfo* table = nullptr;
            // SupportedNumChannels sets the table pointer and returns its length, which
            // GetPropertyInfo already found to be non-zero.
            const std::uint32_t count = SupportedNumChannels (&table);
            std::copy (table, table + count, static_cast<AUChannelInfo*> (outData));
            return noErr;
        }

        case kAudioUnitProperty_MaximumFramesPerSlice:
            *static_cast<std::uint32_t*> (outData) = maxFramesPerSlice;
            return noErr;

        case kAudioUnitProperty_FactoryPresets:
            return GetPresets (static_cast<std::vector<AUPreset>*> (outData));

        case kAudioUnitProperty_PresentPreset:
            *static_cast<AUPreset*> (outData) = currentPreset;
            return noErr;

        default:
            return kAudioUnitErr_InvalidProperty;
    }
}

OSStatus AUBase::SetProperty (AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                              const void* inData, std::uint32_t)
{
    // The data size is ignored because dispatchSetProperty has already checked it against the
    // property's size.
    switch (id)
    {
        case kAudioUnitProperty_StreamFormat:
        {
            // formatsOf is non-null and the element is in range here, because GetPropertyInfo
            // refused global scope and checkElement bounded the element.
            const auto& format = *static_cast<const AudioStreamBasicDescription*> (inData);
            // The state check comes before the format check, so an initialised unit reports
            // kAudioUnitErr_Initialized even for a bad format.
            if (initialized)
                return kAudioUnitErr_Initialized;
            if (! isAcceptableFormat (format))
                return kAudioUnitErr_FormatNotSupported;
            (*formatsOf (scope))[element] = format;
            return noErr;
        }

        case kAudioUnitProperty_SampleRate:
        {
            const double rate = *static_cast<const double*> (inData);
            if (initialized)
                return kAudioUnitErr_Initialized;
            // Written as a negated comparison so a NaN rate is refused along with zero and
            // negative rates.
            if (! (rate > 0.0))
                return kAudioUnitErr_InvalidPropertyValue;
            (*formatsOf (scope))[element].mSampleRate = rate;
            return noErr;
        }

        case kAudioUnitProperty_ClassInfo:
            return RestoreState (*static_cast<const PropertyDictionary*> (inData));

        case kAudioUnitProperty_MaximumFramesPerSlice:
        {
            const std::uint32_t frames = *static_cast<const std::uint32_t*> (inData);
            if (initialized)
                return kAudioUnitErr_Initialized;
            // Zero frames is refused; any other count, such as 512, replaces the default 1156.
            if (frames == 0)
                return kAudioUnitErr_InvalidPropertyValue;
            maxFramesPerSlice = frames;
            return noErr;
        }

        case kAudioUnitProperty_PresentPreset:
        {
            const auto& preset = *static_cast<const AUPreset*> (inData);
            // A non-negative number selects a factory preset through NewFactoryPresetSet, which
            // the base refuses.
            if (preset.presetNumber >= 0)
                return NewFactoryPresetSet (preset);
            currentPreset = preset;  // a user preset only names the current state
            return noErr;
        }

        default:
            return kAudioUnitErr_InvalidProperty;
    }
}

//==============================================================================
void AUBase::UseIndexedParameters (int numParameters)
{
    // Negative counts become 0, and every value, old or new, is reset to 0.0.
    globalParameterValues.assign ((std::size_t) std::max (0, numParameters), 0.0f);
}

OSStatus AUBase::GetParameterInfo (AudioUnitScope, AudioUnitParameterID, AudioUnitParameterInfo&)
{
    // The base describes no parameter, so every parameter-info query fails unless a subclass
    // overrides this.
    return kAudioUnitErr_InvalidParameter;
}

OSStatus AUBase::GetParameter (AudioUnitParameterID id, AudioUnitScope scope, AudioUnitElement, float& outValue)
{
    // Only global parameters exist and the element is ignored; with 10 parameters, IDs 0 to 9 work
    // and 10 gives kAudioUnitErr_InvalidParameter.
    if (scope != kAudioUnitScope_Global || id >= globalParameterValues.size())
        return kAudioUnitErr_InvalidParameter;

    outValue = globalParameterValues[id];
    return noErr;
}

OSStatus AUBase::SetParameter (AudioUnitParameterID id, AudioUnitScope scope, AudioUnitElement, float value,
                               std::uint32_t)
{
    if (scope != kAudioUnitScope_Global || id >= globalParameterValues.size())
        return kAudioUnitErr_InvalidParameter;

    // The value is stored at once whatever buffer offset is passed.
    globalParameterValues[id] = value;
    return noErr;
}

void AUBase::FillInParameterName (AudioUnitParameterInfo& info, const std::string& name)
{
    // Room is kept for the terminating zero, so a field of N bytes holds at most N - 1 bytes of
    // the name, copied byte for byte.
    const std::size_t length = std::min (name.size(), sizeof (info.name) - 1);
    std::memcpy (info.name, name.data(), length);
    info.name[length] = 0;
    // The uncut name goes into the name string, and the flag marks that string as present.
    info.cfNameString = name;
    info.flags |= kAudioUnitParameterFlag_HasCFNameString;
}

//==============================================================================
std::uint32_t AUBase::SupportedNumChannels (const AUChannelInfo**)
{
    // The base publishes no channel table, which makes the SupportedNumChannels property read as
    // absent.
    return 0;
}

OSStatus AUBase::SaveState (PropertyDictionary& outData)
{
    // The identity comes from the description stored in the component instance when it was opened.
    const auto& description = GetComponentDescription (componentInstance);
    outData.set (versionKey, classInfoVersion);
    outData.set (typeKey, (std::int64_t) description.componentType);
    outData.set (subtypeKey, (std::int64_t) description.componentSubType);
    outData.set (manufacturerKey, (std::int64_t) description.componentManufacturer);
    outData.set (nameKey, currentPreset.presetName);
    return noErr;
}

OSStatus AUBase::RestoreState (const PropertyDictionary& inData)
{
    const auto& description = GetComponentDescription (componentInstance);

    // A key that find returns null for counts as a mismatch.
    const auto matches = [&inData] (const char* key, std::int64_t expected)
    {
        const auto* value = inData.find<std::int64_t> (key);
        return value != nullptr && *value == expected;
    };

    // All four must match before anything changes, so a refused dictionary leaves the current
    // preset as it was.
    if (! matches (versionKey, classInfoVersion)
        || ! matches (typeKey, description.componentType)
        || ! matches (subtypeKey, description.componentSubType)
        || ! matches (manufacturerKey, description.componentManufacturer))
        return kAudioUnitErr_InvalidPropertyValue;

    // The name is optional; when present, it becomes the current preset as a user preset numbered
    // -1.
    if (const auto* name = inData.find<std::string> (nameKey))
        currentPreset = AUPreset { -1, *name };

    return noErr;
}

OSStatus AUBase::GetPresets (std::vector<AUPreset>*) const
{
    // With this answer, GetPropertyInfo reports the factory preset list as absent.
    return kAudioUnitErr_InvalidProperty;
}

OSStatus AUBase::NewFactoryPresetSet (const AUPreset&)
{
    return kAudioUnitErr_InvalidProperty;
}

OSStatus AUBase::MIDIEvent (std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t)
{
    // The base takes no MIDI; AUMIDIEffectBase overrides this and SysEx.
    return badComponentSelector;
}

OSStatus AUBase::SysEx (const std::uint8_t*, std::uint32_t)
{
    return badComponentSelector;
}
