#pragma once

#include "dsp/AmbienceReverb.h"
#include "dsp/sustainTransientBlock.h"
#include "dsp/tameTransientBlock.h"
#include "dsp/transientBlock.h"
#include "processor/ChangeNoticeRelay.h"
#include "processor/LastResult.h"
#include "processor/ParameterDescriptorList.h"
#include "processor/TransientDetector.h"
#include "processor/state/ParameterLayout.h"
#include "processor/state/myPrograms.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <memory>
#include <mutex>

/**
    The plug-in's processor: ten parameters, ten programs, the transient-shaping signal path and
    the saved state. The host wrappers create one per plug-in instance through createPluginFilter.

    The live parameter values are the current program's values in the program table, not a copy
    of them: host and editor threads write them there, and the audio thread reads them there once
    per block. A program change only stores the new index, which makes that program's ten values
    live at once, so program changes, parameter changes and restored states racing on several
    threads always leave the live values the current program's, for the host, the audio and a
    saved state alike. Each value and the index are 32-bit values stored and loaded whole, without
    a lock. Only the program names need one, which the audio thread never takes.
*/
class QuenbrookAudioProcessor final : public juce::AudioProcessor,
                                      public juce::ChangeBroadcaster
{
public:
    static constexpr int numParams = ParameterLayout::numParams;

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

    /** Defined with the editor (source/editor), or as no editor in a binary built without it. */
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

    /** Number of entries of the transient history. */
    static constexpr int historyLength = TransientDetector::historyLength;

    /** Writes the transient history's historyLength entries to destination, element 0 the
        oldest. For any thread but the audio thread; it never holds up the audio thread. */
    void copyTransientHistory (float* destination) const noexcept;

    /** True for the parameter indices that the live values and the program table hold. */
    static bool isParameterIndex (int index) noexcept { return index >= 0 && index < ParameterLayout::numParams; }

    /** True for the program indices that the program table holds. */
    static bool isProgramIndex (int index) noexcept { return index >= 0 && index < ParameterLayout::numPrograms; }

    /** The fixed settings of the sustain path's reverb ambience: the reverberated signal only. */
    static juce::Reverb::Parameters ambienceReverbSettings();

private:
    friend struct QuenbrookAudioProcessorTestAccess;

    /** The live values: the current program's ten in the table. */
    std::atomic<float>* liveValues() const noexcept;

    /** Clears the three transient blocks and gives them their fixed parameter sets again. */
    void restoreTransientBlocks();

    /** The six work buffers' owners, for making and freeing them together. */
    std::array<std::unique_ptr<juce::AudioBuffer<float>>*, 6> workBufferSlots() noexcept;

    void restartAfterBadState() noexcept;

    // The stages of the signal path, in signal order.
    struct BlockParameters
    {
        float attack, sustain, inGain, outGain, dryWet, onOff;
    };

    bool hasWorkBuffersFor (int numSamples) const noexcept;
    bool passesSilenceGate (const juce::AudioBuffer<float>& buffer) const noexcept;
    void runSignalPath (float* left, float* right, int numSamples) noexcept;
    void runStages (float* left, float* right, int numSamples) noexcept;
    BlockParameters readBlockParameters() const noexcept;
    void applyInputGain (float* left, float* right, int numSamples, float inGain) noexcept;
    void setShapingParameters (float attack, float sustain) noexcept;
    void runShapingBlockPasses (int numSamples, float sustain) noexcept;
    void detectAndWeight (int numSamples, float cutAmount) noexcept;
    void mixAttack (float* left, float* right, int numSamples, float attack) noexcept;
    void runSustainStage (float* left, float* right, int numSamples, float attack, float sustain) noexcept;
    void applyStartupMute (float* left, float* right, int numSamples) noexcept;
    void applyOutputStage (float* left, float* right, int numSamples, const BlockParameters& p) noexcept;

    std::atomic<int> currentProgram { 0 };
    std::unique_ptr<myPrograms> programs;
    std::unique_ptr<ParameterDescriptorList> parameterDescriptors;

    std::unique_ptr<juce::AudioBuffer<float>> detectBuffer, transientBuffer, tameBuffer,
                                              reverbBuffer, sustainBuffer, dryBuffer;

    std::unique_ptr<sustainTransientBlock> sustainTransBlock;
    std::unique_ptr<transientBlock> transBlock;
    std::unique_ptr<tameTransientBlock> tameTransBlock;

    std::unique_ptr<AmbienceReverb> reverb;

    int startupMuteCounter = 0;

    /** Largest block the work buffers hold; 0 while none are held. */
    int preparedBlockSize = 0;

    /** The transient detector and its history, run by the signal path on the audio thread. */
    TransientDetector detector;

    /** The sustain make-up Q (a logarithm) of the level that Attack and Sustain give it, worked
        out again only when that level changes. */
    LastResult<float, float> sustainMakeUpOfLevel;

    /** Keeps the program names' readers and writers apart: renames, name reads, and saved states
        written and restored, which hosts may call on different threads at once. Only those calls
        take it, never the audio thread; a restore holds it throughout, so a state written
        meanwhile is the whole table before or after. */
    std::mutex programNamesLock;

    // Parameter, program and state changes reach the listeners through this on the message
    // thread, also when a host makes them on its audio thread. Stopped first when the processor
    // goes, and declared last besides.
    ChangeNoticeRelay changeNotices { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuenbrookAudioProcessor)
};
