#pragma once

#include "AUMIDIEffectBase.h"
#include "wrappers/shared/SerialisedJuceInitialiser.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

/**
    The plug-in as an Audio Unit: one per instance that a host opens. It makes the plug-in's
    processor with createPluginFilter, owns it, and answers the Audio Unit calls from it and from
    the build's identity settings.
*/
class JuceAU final : public AUMIDIEffectBase
{
public:
    /** A read-only global property that hands the Cocoa view factory two pointers: the
        processor, then this wrapper. */
    static constexpr AudioUnitPropertyID juceFilterObjectPropertyID = 0x1A45FFE9;

    /** The key of the processor's saved-state block in the class-info dictionary. */
    static constexpr const char* stateDictionaryKey = "jucePluginState";

    explicit JuceAU (ComponentInstance instance);
    ~JuceAU() override;

    juce::AudioProcessor* getProcessor() const noexcept { return juceFilter.get(); }

    //==============================================================================
    ComponentResult Version() override;
    std::uint32_t SupportedNumChannels (const AUChannelInfo** outInfo) override;
    bool SupportsTail() override { return true; }
    double GetTailTime() override;
    double GetLatency() override;

    OSStatus Initialize() override;
    void Cleanup() override;

    OSStatus GetPropertyInfo (AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                              std::uint32_t& outDataSize, bool& outWritable) override;
    OSStatus GetProperty (AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                          void* outData) override;

    OSStatus GetParameterInfo (AudioUnitScope scope, AudioUnitParameterID id, AudioUnitParameterInfo& outInfo) override;
    OSStatus GetParameter (AudioUnitParameterID id, AudioUnitScope scope, AudioUnitElement element,
                           float& outValue) override;
    OSStatus SetParameter (AudioUnitParameterID id, AudioUnitScope scope, AudioUnitElement element,
                           float value, std::uint32_t bufferOffsetInFrames) override;

    OSStatus SaveState (PropertyDictionary& outData) override;
    OSStatus RestoreState (const PropertyDictionary& inData) override;

    OSStatus GetPresets (std::vector<AUPreset>* outData) const override;
    OSStatus NewFactoryPresetSet (const AUPreset& preset) override;

private:
    bool acceptsChannelCounts (std::uint32_t numInputs, std::uint32_t numOutputs) const;
    void deleteActiveEditor();

    // Keeps the framework's message and GUI support alive while any instance of either
    // wrapper is open, whatever threads open and close them.
    SerialisedJuceInitialiser libraryInitialiser;
    std::unique_ptr<juce::AudioProcessor> juceFilter;
    std::vector<AUChannelInfo> channelInfo;

    JUCE_DECLARE_NON_COPYABLE (JuceAU)
};
