#pragma once

#include "dsp/sustainTransientBlock.h"
#include "dsp/tameTransientBlock.h"
#include "dsp/transientBlock.h"
#include "processor/ParameterDescriptorList.h"
#include "processor/myPrograms.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>

/**
    The plug-in's processor: ten parameters, ten programs, the transient-shaping signal path and
    the saved state. The host wrappers create one per plug-in instance through createPluginFilter.

    The live parameter values are written by host and editor threads and read by the audio
    thread once per block; each is a 32-bit float stored and loaded whole.
*/
class QuenbrookAudioProcessor final : public juce::AudioProcessor,
                                      public juce::ChangeBroadcaster
{
public:
    static constexpr int numParams = 10;

    enum ParameterIndex
    {
        attackParam = 0,
        sustainParam,
        inGainParam,
        outGainParam,
        dryWetMixParam,
        onOffParam
    };

    QuenbrookAudioProcessor();
    ~QuenbrookAudioProcessor() override;

    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    using juce::AudioProcessor::processBlock;

    const juce::String getInputChannelName (int channelIndex) const override;
    const juce::String getOutputChannelName (int channelIndex) const override;
    bool isInputChannelStereoPair (int index) const override;
    bool isOutputChannelStereoPair (int index) const override;

    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    double getTailLengthSeconds() const override { return 0.0; }

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumParameters() override { return numParams; }
    const juce::String getParameterName (int index) override;
    float getParameter (int index) override;
    const juce::String getParameterText (int index) override;
    void setParameter (int index, float newValue) override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    /** Gives the three transient blocks their fixed parameter sets. */
    void setTransBlockParams();

    /** True for the parameter and program indices 0 to 9 that the tables hold. */
    static bool isValidIndex (int index) noexcept { return index >= 0 && index < numParams; }

private:
    void loadLiveValuesFromCurrentProgram();

    std::atomic<float> liveParams[numParams];
    std::atomic<int> currentProgram { 0 };
    std::unique_ptr<myPrograms> programs;
    std::unique_ptr<ParameterDescriptorList> parameterDescriptors;

    std::unique_ptr<juce::AudioBuffer<float>> detectBuffer, transientBuffer, tameBuffer,
                                              reverbBuffer, sustainBuffer, dryBuffer;

    std::unique_ptr<sustainTransientBlock> sustainTransBlock;
    std::unique_ptr<transientBlock> transBlock;
    std::unique_ptr<tameTransientBlock> tameTransBlock;

    std::unique_ptr<juce::Reverb> reverb;

    int startupMuteCounter = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuenbrookAudioProcessor)
};
