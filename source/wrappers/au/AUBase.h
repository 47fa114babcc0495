#pragma once

#include "AudioUnitTypes.h"
#include "PropertyDictionary.h"

#include <vector>

struct GetPropertyArguments;
struct SetPropertyArguments;

/**
    Our own stand-in for the Audio Unit base class that a plug-in's Audio Unit builds on: it keeps
    the input and output elements with their stream formats, the indexed global parameters, the
    current preset and the initialised state, answers the standard properties, and unpacks every
    call that arrives through the component entry (ComponentEntryDispatch).

    Property data is written straight into the caller's buffer, which for records with text
    members (AudioUnitParameterInfo, AUPreset, AudioUnitCocoaViewInfo, PropertyDictionary, the
    factory preset list as a std::vector<AUPreset>) must hold a constructed object of that type.
*/
class AUBase
{
public:
    static constexpr std::uint32_t defaultMaxFramesPerSlice = 1156;
    static constexpr double defaultSampleRate = 44100.0;
    static constexpr std::uint32_t defaultNumChannels = 2;

    AUBase (ComponentInstance instance, std::uint32_t numInputs, std::uint32_t numOutputs);
    virtual ~AUBase() = default;

    /** Unpacks one call of the component entry and answers it. */
    static ComponentResult ComponentEntryDispatch (ComponentParameters* params, AUBase* unit);

    //==============================================================================
    OSStatus DoInitialize();
    void DoCleanup();
    bool IsInitialized() const noexcept { return initialized; }

    virtual OSStatus Initialize() { return noErr; }
    virtual void Cleanup() {}
    virtual OSStatus Reset (AudioUnitScope, AudioUnitElement) { return noErr; }

    //==============================================================================
    virtual OSStatus GetPropertyInfo (AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                                      std::uint32_t& outDataSize, bool& outWritable);
    virtual OSStatus GetProperty (AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                                  void* outData);
    virtual OSStatus SetProperty (AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                                  const void* inData, std::uint32_t inDataSize);

    //==============================================================================
    /** Makes the global scope hold `numParameters` parameters with the IDs 0 to n - 1. */
    void UseIndexedParameters (int numParameters);
    int GetNumGlobalParameters() const noexcept { return (int) globalParameterValues.size(); }

    virtual OSStatus GetParameterInfo (AudioUnitScope scope, AudioUnitParameterID id,
                                       AudioUnitParameterInfo& outInfo);
    virtual OSStatus GetParameter (AudioUnitParameterID id, AudioUnitScope scope, AudioUnitElement element,
                                   float& outValue);
    virtual OSStatus SetParameter (AudioUnitParameterID id, AudioUnitScope scope, AudioUnitElement element,
                                   float value, std::uint32_t bufferOffsetInFrames);

    /** Copies `name` into the record as text (cut to fit, zero-terminated) and as name string. */
    static void FillInParameterName (AudioUnitParameterInfo& info, const std::string& name);

    //==============================================================================
    virtual ComponentResult Version() { return 0; }
    virtual std::uint32_t SupportedNumChannels (const AUChannelInfo** outInfo);
    virtual bool SupportsTail() { return false; }
    virtual double GetTailTime() { return 0.0; }
    virtual double GetLatency() { return 0.0; }

    //==============================================================================
    /** Writes the base's own entries: "version", "type", "subtype", "manufacturer", "name". */
    virtual OSStatus SaveState (PropertyDictionary& outData);
    /** Accepts a dictionary of version 0 made by this component (type, subtype, manufacturer);
        anything else is kAudioUnitErr_InvalidPropertyValue. */
    virtual OSStatus RestoreState (const PropertyDictionary& inData);

    /** With outData null: noErr if the unit has factory presets. */
    virtual OSStatus GetPresets (std::vector<AUPreset>* outData) const;
    virtual OSStatus NewFactoryPresetSet (const AUPreset& preset);
    const AUPreset& GetCurrentPreset() const noexcept { return currentPreset; }
    void SetAFactoryPresetAsCurrent (const AUPreset& preset) { currentPreset = preset; }

    //==============================================================================
    virtual OSStatus MIDIEvent (std::uint32_t status, std::uint32_t data1, std::uint32_t data2,
                                std::uint32_t offsetSampleFrame);
    virtual OSStatus SysEx (const std::uint8_t* data, std::uint32_t length);

    //==============================================================================
    const AudioStreamBasicDescription& GetStreamFormat (AudioUnitScope scope, AudioUnitElement element) const;
    double GetSampleRate() const;
    std::uint32_t GetMaxFramesPerSlice() const noexcept { return maxFramesPerSlice; }
    ComponentInstance GetComponentInstance() const noexcept { return componentInstance; }

    static AudioStreamBasicDescription canonicalFormat (double sampleRate, std::uint32_t numChannels);

private:
    OSStatus checkElement (AudioUnitScope scope, AudioUnitElement element) const;
    std::vector<AudioStreamBasicDescription>* formatsOf (AudioUnitScope scope);
    static bool isAcceptableFormat (const AudioStreamBasicDescription& format);
    OSStatus dispatchGetProperty (const GetPropertyArguments& args);
    OSStatus dispatchSetProperty (const SetPropertyArguments& args);
    static bool canDo (std::int16_t selector);

    ComponentInstance componentInstance;
    std::vector<AudioStreamBasicDescription> inputFormats, outputFormats;
    std::vector<float> globalParameterValues;
    std::uint32_t maxFramesPerSlice = defaultMaxFramesPerSlice;
    AUPreset currentPreset { -1, "Untitled" };
    bool initialized = false;
};
