#pragma once

#include "PluginLibrary.h"
#include "wrappers/vst2/VstBinaryInterface.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

/**
    A small VST 2.4 host for one plug-in instance: loads a plug-in's shared object, calls its
    entry point with this host's callback, and offers the host side of the protocol as plain
    calls. Used by the command-line test host and by the tests.
*/
class HostedVstPlugin final
{
public:
    /** How this host answers the plug-in. */
    struct HostSettings
    {
        vst2::IntPtr versionAnswer = vst2::vstVersion2400;
        double sampleRate = 44100.0;
        int blockSize = 512;
    };

    /** One audioMasterAutomate call from the plug-in. */
    struct AutomationEvent
    {
        int index;
        float value;
    };

    /** Loads the shared object and creates one instance. On failure, isLoaded() is false and
        getError() says why; the library is released again. */
    explicit HostedVstPlugin (const std::string& path);
    HostedVstPlugin (const std::string& path, HostSettings settings);
    HostedVstPlugin (const std::string& path, const std::string& entryName, HostSettings settings);
    ~HostedVstPlugin();

    bool isLoaded() const noexcept { return effect != nullptr; }
    const std::string& getError() const noexcept { return error; }
    vst2::AEffect* getEffect() const noexcept { return effect; }

    /** Calls the plug-in's dispatcher. */
    vst2::IntPtr dispatch (std::int32_t opcode, std::int32_t index = 0, vst2::IntPtr value = 0,
                           void* ptr = nullptr, float opt = 0.0f) const;

    // Identity.
    std::string getEffectName() const;
    std::string getVendorString() const;
    std::string getProductString() const;
    std::int32_t getUniqueId() const noexcept;
    static std::string uniqueIdAsText (std::int32_t id);

    // Parameters and programs.
    int getNumParameters() const noexcept;
    std::string getParameterName (int index) const;
    std::string getParameterDisplay (int index) const;
    std::string getParameterLabel (int index) const;
    float getParameter (int index) const;
    void setParameter (int index, float value) const;
    /** The index of the parameter with this name, or -1. */
    int findParameter (const std::string& name) const;

    int getNumPrograms() const noexcept;
    int getCurrentProgram() const;
    void setCurrentProgram (int index) const;
    std::string getProgramName() const;
    std::string getProgramNameIndexed (int index) const;

    // State.
    std::vector<char> getChunk (bool onlyCurrentProgram = false) const;
    void setChunk (const std::vector<char>& data, bool onlyCurrentProgram = false) const;

    // Channels and processing.
    vst2::IntPtr canDo (const char* text) const;
    bool setSpeakerArrangement (int numInputs, int numOutputs, std::int32_t inputType, std::int32_t outputType) const;
    int getNumInputs() const noexcept { return numInputs; }
    int getNumOutputs() const noexcept { return numOutputs; }
    void setChannelCounts (int inputs, int outputs) noexcept;

    /** Sample rate and block size, then resume. */
    void start();
    void stop();

    /** Runs one block through processReplacing: reads input channels from `input` (its last
        channel repeats if the plug-in has more inputs) and writes getNumOutputs() channels
        of `output`. Does nothing before start(), nor when `output` or a non-empty `input`
        is too small for the block, nor when the channel counts have grown since start(). */
    void process (const juce::AudioBuffer<float>& input, juce::AudioBuffer<float>& output,
                  int startSample, int numSamples);

    /** Every automation call the plug-in has made so far. */
    std::vector<AutomationEvent> getAutomationEvents() const;

    HostSettings settings;

private:
    static vst2::IntPtr hostCallback (vst2::AEffect* e, std::int32_t opcode, std::int32_t index,
                                      vst2::IntPtr value, void* ptr, float opt);
    vst2::IntPtr answer (std::int32_t opcode, std::int32_t index, vst2::IntPtr value, void* ptr, float opt);
    void load (const std::string& path, const std::string& entryName);
    std::string readText (std::int32_t opcode, std::int32_t index = 0) const;

    std::unique_ptr<PluginLibrary> library;
    vst2::AEffect* effect = nullptr;
    std::string error;
    int numInputs = 0, numOutputs = 0;
    bool running = false;

    vst2::VstTimeInfo timeInfo {};
    mutable std::mutex automationLock;
    std::vector<AutomationEvent> automationEvents;

    std::vector<float*> inputPointers, outputPointers;
    juce::AudioBuffer<float> inputScratch;
};
