/*
 * Wraps a JUCE AudioProcessor as an Audio Unit. The constructor makes the processor with
 * createPluginFilter and copies the identity's channel configurations into channelInfo.
 * SupportedNumChannels hands that list to the host, and Initialize checks the stream formats
 * against it before preparing the processor. Global-scope parameter calls reach the processor by
 * index, and other scopes go to AUMIDIEffectBase. Saved state adds the processor's program state
 * as a byte block to the base dictionary, presets map onto the processor's programs, and the
 * destructor removes any editor before the processor.
 */
#include "JuceAU.h"

#include "processor/PluginIdentity.h"

#include <climits>

namespace
{
/** The Cocoa view factory class of this build: the plug-in name followed by "AU_V1". */
juce::String cocoaViewFactoryClassName()
{
    // A host looks up the view factory class by this string, so it has to equal the Objective-C
    // class name of the factory in the bundle.
    return juce::String (pluginIdentity().name) + "AU_V1";
}

/** The file URL of the plug-in binary that holds this code (the bundle on macOS). */
juce::String pluginBundleURL()
{
    const auto bundle = juce::File::getSpecialLocation (juce::File::currentApplicationFile);
    // Passing false to toString leaves out any URL parameters, so the host gets a plain file URL.
    return juce::URL (bundle).toString (false);
}
} // namespace

JuceAU::JuceAU (ComponentInstance instance)
    : AUMIDIEffectBase (instance)
{
    // The methods below test juceFilter before calling it, so a null processor leaves a unit
    // without parameters or presets.
    juceFilter.reset (createPluginFilter());

    const auto& identity = pluginIdentity();
    // channelInfo is filled only here and lives as long as the unit, so the pointer that
    // SupportedNumChannels hands out stays valid. Each count is narrowed to 16 bits.
    for (int i = 0; i < identity.numChannelConfigurations; ++i)
        channelInfo.push_back ({ (std::int16_t) identity.channelConfigurations[i].numInputs,
                                 (std::int16_t) identity.channelConfigurations[i].numOutputs });

    // Registers as many parameters as the processor has; the parameter methods below treat an ID
    // as the processor's parameter index.
    if (juceFilter != nullptr)
        UseIndexedParameters (juceFilter->getNumParameters());
}

JuceAU::~JuceAU()
{
    // The editor goes before the processor it points to.
    deleteActiveEditor();
    // The reset is explicit so the editor, which points at the processor, is always gone first.
    juceFilter.reset();
}

void JuceAU::deleteActiveEditor()
{
    if (juceFilter == nullptr)
        return;

    if (auto* editor = juceFilter->getActiveEditor())
    {
        // The processor is told before the delete so it can drop its pointer to the active editor.
        juceFilter->editorBeingDeleted (editor);
        delete editor;
    }
}

//==============================================================================
ComponentResult JuceAU::Version()
{
    return pluginIdentity().version;
}

std::uint32_t JuceAU::SupportedNumChannels (const AUChannelInfo** outInfo)
{
    // A null outInfo asks only for the count.
    if (outInfo != nullptr)
        *outInfo = channelInfo.data();

    return (std::uint32_t) channelInfo.size();
}

double JuceAU::GetTailTime()
{
    return 0.0;
}

double JuceAU::GetLatency()
{
    const double sampleRate = GetSampleRate();

    // The negated test also catches a NaN rate, not only zero or a negative one.
    if (juceFilter == nullptr || ! (sampleRate > 0.0))
        return 0.0;

    // Latency is in seconds; for example, 512 samples at 48000 Hz gives about 0.0107 s.
    return juceFilter->getLatencySamples() / sampleRate;
}

bool JuceAU::acceptsChannelCounts (std::uint32_t numInputs, std::uint32_t numOutputs) const
{
    for (const auto& config : channelInfo)
        if ((std::uint32_t) config.inChannels == numInputs && (std::uint32_t) config.outChannels == numOutputs)
            return true;

    return false;
}

OSStatus JuceAU::Initialize()
{
    // Only element 0 of each scope is checked.
    const std::uint32_t numInputs = GetStreamFormat (kAudioUnitScope_Input, 0).mChannelsPerFrame;
    const std::uint32_t numOutputs = GetStreamFormat (kAudioUnitScope_Output, 0).mChannelsPerFrame;

    // The check comes before the base Initialize, so a rejected layout never reaches the base or
    // the processor.
    if (! acceptsChannelCounts (numInputs, numOutputs))
        return kAudioUnitErr_FormatNotSupported;

    if (const OSStatus result = AUMIDIEffectBase::Initialize(); result != noErr)
        return result;

    if (juceFilter != nullptr)
    {
        const double sampleRate = GetSampleRate();
        const int blockSize = (int) GetMaxFramesPerSlice();

        // The channel counts are set before prepareToPlay, so the processor knows its layout while
        // it prepares.
        juceFilter->setPlayConfigDetails ((int) numInputs, (int) numOutputs, sampleRate, blockSize);
        juceFilter->prepareToPlay (sampleRate, blockSize);
    }

    return noErr;
}

void JuceAU::Cleanup()
{
    // The processor releases its resources before the base cleans up, the reverse of Initialize.
    if (juceFilter != nullptr)
        juceFilter->releaseResources();

    AUMIDIEffectBase::Cleanup();
}

//==============================================================================
OSStatus JuceAU::GetPropertyInfo (AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                                  std::uint32_t& outDataSize, bool& outWritable)
{
    if (scope == kAudioUnitScope_Global)
    {
        if (id == juceFilterObjectPropertyID)
        {
            // Two pointers (16 bytes on a 64-bit build) match what GetProperty writes: the
            // processor, then this wrapper.
            outDataSize = 2 * sizeof (void*);
            outWritable = false;
            return noErr;
        }

        if (id == kAudioUnitProperty_CocoaUI)
        {
            outDataSize = sizeof (AudioUnitCocoaViewInfo);
            outWritable = false;
            return noErr;
        }
    }

    return AUMIDIEffectBase::GetPropertyInfo (id, scope, element, outDataSize, outWritable);
}

OSStatus JuceAU::GetProperty (AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element, void* outData)
{
    if (scope == kAudioUnitScope_Global)
    {
        if (id == juceFilterObjectPropertyID)
        {
            // The caller's buffer must hold the two pointers that GetPropertyInfo sizes.
            auto** pointers = static_cast<void**> (outData);
            pointers[0] = static_cast<void*> (juceFilter.get());
            pointers[1] = static_cast<void*> (this);
            return noErr;
        }

        if (id == kAudioUnitProperty_CocoaUI)
        {
            // outData is taken as an already constructed AudioUnitCocoaViewInfo, whose strings are
            // assigned here.
            auto& info = *static_cast<AudioUnitCocoaViewInfo*> (outData);
            info.mCocoaAUViewBundleLocation = pluginBundleURL().toStdString();
            info.mCocoaAUViewClass = cocoaViewFactoryClassName().toStdString();
            return noErr;
        }
    }

    return AUMIDIEffectBase::GetProperty (id, scope, element, outData);
}

//==============================================================================
OSStatus JuceAU::GetParameterInfo (AudioUnitScope scope, AudioUnitParameterID id, AudioUnitParameterInfo& outInfo)
{
    // With 10 parameters, IDs 0 to 9 pass and ID 10 is rejected.
    if (scope != kAudioUnitScope_Global || juceFilter == nullptr
        || id >= (AudioUnitParameterID) juceFilter->getNumParameters())
        return kAudioUnitErr_InvalidParameter;

    const int index = (int) id;
    const juce::String name (juceFilter->getParameterName (index));

    // Every valid parameter is readable, writable and carries a name string.
    outInfo.flags = kAudioUnitParameterFlag_IsWritable | kAudioUnitParameterFlag_IsReadable
                  | kAudioUnitParameterFlag_HasCFNameString;

    // A parameter without a name, or one the processor won't have automated, is not real-time.
    if (name.isEmpty() || ! juceFilter->isParameterAutomatable (index))
        outInfo.flags |= kAudioUnitParameterFlag_NonRealTime;

    if (juceFilter->isMetaParameter (index))
        outInfo.flags |= kAudioUnitParameterFlag_IsGlobalMeta;

    FillInParameterName (outInfo, name.toStdString());
    outInfo.unit = kAudioUnitParameterUnit_Generic;
    // Values use the 0 to 1 range of the processor's getParameter and setParameter, with a
    // reported default of 0.
    outInfo.minValue = 0.0f;
    outInfo.maxValue = 1.0f;
    outInfo.defaultValue = 0.0f;
    return noErr;
}

OSStatus JuceAU::GetParameter (AudioUnitParameterID id, AudioUnitScope scope, AudioUnitElement element,
                               float& outValue)
{
    // Global scope goes straight to the processor by index; other scopes, or a missing processor,
    // fall to the base.
    if (scope == kAudioUnitScope_Global && juceFilter != nullptr)
    {
        outValue = juceFilter->getParameter ((int) id);
        return noErr;
    }

    return AUMIDIEffectBase::GetParameter (id, scope, element, outValue);
}

OSStatus JuceAU::SetParameter (AudioUnitParameterID id, AudioUnitScope scope, AudioUnitElement element,
                               float value, std::uint32_t bufferOffsetInFrames)
{
    if (scope == kAudioUnitScope_Global && juceFilter != nullptr)
    {
        juceFilter->setParameter ((int) id, value);
        return noErr;
    }

    return AUMIDIEffectBase::SetParameter (id, scope, element, value, bufferOffsetInFrames);
}

//==============================================================================
OSStatus JuceAU::SaveState (PropertyDictionary& outData)
{
    // The base state comes first, and its failure returns before the processor's block is added.
    if (const OSStatus result = AUMIDIEffectBase::SaveState (outData); result != noErr)
        return result;

    if (juceFilter != nullptr)
    {
        juce::MemoryBlock state;
        juceFilter->getCurrentProgramStateInformation (state);

        // An empty state block leaves the key out of the dictionary.
        if (state.getSize() > 0)
        {
            const auto* bytes = static_cast<const std::uint8_t*> (state.getData());
            outData.set (stateDictionaryKey, PropertyDictionary::Bytes (bytes, bytes + state.getSize()));
        }
    }

    return noErr;
}

OSStatus JuceAU::RestoreState (const PropertyDictionary& inData)
{
    if (const OSStatus result = AUMIDIEffectBase::RestoreState (inData); result != noErr)
        return result;

    // Only a non-empty byte block is restored, and it must fit the int size that
    // setCurrentProgramStateInformation takes. Anything else leaves the processor's state as it
    // was and still returns noErr.
    if (juceFilter != nullptr)
        if (const auto* state = inData.find<PropertyDictionary::Bytes> (stateDictionaryKey))
            if (! state->empty() && state->size() <= (std::size_t) INT_MAX)
                juceFilter->setCurrentProgramStateInformation (state->data(), (int) state->size());

    return noErr;
}

//==============================================================================
OSStatus JuceAU::GetPresets (std::vector<AUPreset>* outData) const
{
    if (outData != nullptr && juceFilter != nullptr)
    {
        // The list is rebuilt from scratch, numbered 0 to n-1 as program indices, the same numbers
        // NewFactoryPresetSet accepts.
        outData->clear();

        for (int i = 0; i < juceFilter->getNumPrograms(); ++i)
            outData->push_back ({ i, juceFilter->getProgramName (i).toStdString() });
    }

    return noErr;
}

OSStatus JuceAU::NewFactoryPresetSet (const AUPreset& preset)
{
    // With 8 programs, numbers 0 to 7 are accepted.
    const int number = preset.presetNumber;

    // A preset number the program table doesn't hold, negative ones included, changes nothing.
    if (juceFilter == nullptr || number < 0 || number >= juceFilter->getNumPrograms())
        return kAudioUnitErr_InvalidProperty;

    juceFilter->setCurrentProgram (number);
    // The preset is recorded as current under the processor's own program name, not the name the
    // host passed.
    SetAFactoryPresetAsCurrent ({ number, juceFilter->getProgramName (number).toStdString() });
    return noErr;
}
