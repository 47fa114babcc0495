#pragma once

#include "wrappers/vst2/PluginEditorWindow.h"
#include "wrappers/shared/SerialisedJuceInitialiser.h"
#include "wrappers/vst2/VstBinaryInterface.h"

#include <juce_audio_processors/juce_audio_processors.h>

#ifndef _WIN32
 #include "wrappers/vst2/PluginMessageThread.h"
#endif

#include <atomic>
#include <memory>

/**
    Presents one processor to a VST 2.4 host. It fills the AEffect record the host holds and
    translates every host call into a call on the processor; the answers come from the
    processor and from the build's identity table, never from here.

    The host owns the instance through the record: effClose deletes the wrapper, and the
    wrapper deletes its processor.
*/
class JuceVSTWrapper final : private juce::AudioProcessorListener,
                             private juce::AudioPlayHead
{
public:
    /** What the plug-in's entry points do: asks the host for its version, creates the
        processor with createPluginFilter and wraps it. Gives null, leaving nothing behind,
        when the host answers 0, when no processor is made, or on any exception. */
    static vst2::AEffect* createEffect (vst2::HostCallback host) noexcept;

    JuceVSTWrapper (vst2::HostCallback host, std::unique_ptr<juce::AudioProcessor> processor);
    ~JuceVSTWrapper() override;

    vst2::AEffect* getAEffect() noexcept { return &effect; }
    juce::AudioProcessor& getProcessor() noexcept { return *processor; }

private:
    static JuceVSTWrapper* fromEffect (vst2::AEffect* e) noexcept;

    // The functions the record gives to the host.
    static vst2::IntPtr dispatcherCallback (vst2::AEffect*, std::int32_t opcode, std::int32_t index,
                                            vst2::IntPtr value, void* ptr, float opt);
    static void processReplacingCallback (vst2::AEffect*, float** inputs, float** outputs, std::int32_t numSamples);
    static void processAccumulatingCallback (vst2::AEffect*, float** inputs, float** outputs, std::int32_t numSamples);
    static void setParameterCallback (vst2::AEffect*, std::int32_t index, float value);
    static float getParameterCallback (vst2::AEffect*, std::int32_t index);

    vst2::IntPtr dispatch (std::int32_t opcode, std::int32_t index, vst2::IntPtr value, void* ptr, float opt);
    vst2::IntPtr hostCall (std::int32_t opcode, std::int32_t index = 0, vst2::IntPtr value = 0,
                           void* ptr = nullptr, float opt = 0.0f) const;

    void resume();
    void suspend();
    void processAudio (float** inputs, float** outputs, int numSamples, bool accumulate) noexcept;
    void processChunk (float** inputs, float** outputs, int offset, int numSamples, int numChannels, bool accumulate) noexcept;

    vst2::IntPtr getChunk (void** data, bool onlyCurrentProgram);
    vst2::IntPtr setChunk (const void* data, vst2::IntPtr size, bool onlyCurrentProgram);
    bool getPinProperties (bool isInput, int index, vst2::VstPinProperties* properties);
    bool setSpeakerArrangement (const vst2::VstSpeakerArrangement* input, const vst2::VstSpeakerArrangement* output);
    static vst2::IntPtr canDo (const char* text) noexcept;

    /** Keeps the record's has-editor flag to what the processor gave when an editor was wanted. */
    void announceEditor (bool processorGaveOne) noexcept;

    // AudioProcessorListener: the processor's own parameter changes go to the host.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float newValue) override;
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override;
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override;
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override;

    // AudioPlayHead: the host's transport, asked for through the host callback.
    juce::Optional<PositionInfo> getPosition() const override;

    SerialisedJuceInitialiser libraryInitialiser;
#ifndef _WIN32
    // On Windows the host's GUI thread delivers the framework's messages (see HostDrivenEventLoop).
    juce::SharedResourcePointer<PluginMessageThread> messageThread;
#endif

    vst2::HostCallback hostCallback;
    std::unique_ptr<juce::AudioProcessor> processor;
    vst2::AEffect effect {};

    // The editor in the host's window; it goes before the processor does.
    std::unique_ptr<PluginEditorWindow> editorWindow;

    // What the host set; used when it resumes the plug-in.
    double sampleRate = 44100.0;
    int blockSize = 1024;

    // The accepted speaker arrangement: types for the pins, channel counts for processing.
    std::int32_t inputArrangementType = vst2::kSpeakerArrEmpty;
    std::int32_t outputArrangementType = vst2::kSpeakerArrEmpty;
    int numInputChannels = 2;
    int numOutputChannels = 2;

    std::atomic<bool> isProcessing { false };
    bool firstProcessCallback = true;

    // The host's audio is copied in here, processed, and copied (or added) back, so that
    // in-place, out-of-place and overlapping host buffers all behave the same. Sized when
    // the host resumes the plug-in.
    juce::AudioBuffer<float> workBuffer;
    juce::MidiBuffer midiEvents;

    // The last chunk handed to the host; it stays valid until the next request or close.
    juce::CriticalSection chunkLock;
    juce::MemoryBlock chunkMemory;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (JuceVSTWrapper)
};
