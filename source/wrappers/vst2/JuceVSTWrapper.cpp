/*
 * Implements the VST 2.4 entry points. createEffect builds the processor and a JuceVSTWrapper, and
 * returns the wrapper's own AEffect, whose object field points back at the wrapper. Each static
 * callback sets up a FloatingPointGuard, finds the wrapper through fromEffect and forwards the
 * call: opcodes go to dispatch, audio goes to processAudio, and parameters go straight to the
 * processor. resume, suspend, setSpeakerArrangement and the audio path all share the channel
 * counts, isProcessing and the work buffer, and they change or read them under the processor's
 * callback lock. In the other direction, the wrapper listens to the processor and serves as its
 * play head, reaching the host through hostCall.
 */
#include "wrappers/vst2/JuceVSTWrapper.h"

#include "processor/PluginIdentity.h"
#include "wrappers/shared/FloatingPointGuard.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

namespace
{
// Largest texts written into host buffers, counting the terminating zero. The interface's own
// limits are smaller for parameter texts, but hosts give room for more and these keep names
// such as "DryWetMix" whole.
constexpr size_t effectNameBytes = 64;
constexpr size_t vendorBytes = 64;
// Program names use the interface's own limit, which counts the terminating zero.
constexpr size_t programNameBytes = vst2::kVstMaxProgNameLen;
constexpr size_t parameterNameBytes = 16;
constexpr size_t parameterDisplayBytes = 24;
constexpr size_t parameterLabelBytes = vst2::kVstMaxParamStrLen;
// Pin labels get one byte less than the interface's label lengths.
constexpr size_t pinLabelBytes = vst2::kVstMaxLabelLen - 1;
constexpr size_t pinShortLabelBytes = vst2::kVstMaxShortLabelLen - 1;

// Used by resume when the host has sent no usable rate or block size (zero or below).
constexpr double fallbackSampleRate = 44100.0;
constexpr int fallbackBlockSize = 1024;

/** The host's answer to audioMasterGetCurrentProcessLevel when it renders offline. */
constexpr vst2::IntPtr offlineProcessLevel = 4;

// One row of the canDo table: the text the host asks about, and the answer canDo returns for it (1
// yes, -1 no).
struct CanDoAnswer
{
    const char* text;
    vst2::IntPtr answer;
};

// Compared in this order, byte for byte: the plug-in neither takes nor sends MIDI, reads the
// host's transport, follows the host's window rules, and wants to be opened and closed on
// the host's main thread.
constexpr CanDoAnswer canDoTable[] = {
    { "receiveVstEvents", -1 },
    { "receiveVstMidiEvent", -1 },
    { "receiveVstMidiEvents", -1 },
    { "sendVstEvents", -1 },
    { "sendVstMidiEvent", -1 },
    { "sendVstMidiEvents", -1 },
    { "receiveVstTimeInfo", 1 },
    { "conformsToWindowRules", 1 },
    { "openCloseAnyThread", -1 },
};

// A null host buffer gets nothing. copyToUTF8 fits the text into maxBytes with its terminating
// zero, so with 64 bytes a longer name keeps its first 63 bytes.
void copyText (const juce::String& text, void* destination, size_t maxBytes)
{
    if (destination != nullptr)
        text.copyToUTF8 (static_cast<char*> (destination), maxBytes);
}

/** A host's text of at most maxBytes bytes, which need not end in a zero there. The copy ends in
    one, so that a character cut off at the end is not looked for beyond. */
juce::String readText (const void* source, size_t maxBytes)
{
    const auto* text = static_cast<const char*> (source);
    // strnlen stops at the first zero or at maxBytes, whichever comes first, so a 10-byte limit
    // over a buffer without a zero yields exactly 10 bytes.
    const std::string bytes (text, strnlen (text, maxBytes));
    return juce::String::fromUTF8 (bytes.c_str());
}

/** A host's index as the processor's int; values beyond int reach no valid index. */
int toIndex (vst2::IntPtr value) noexcept
{
    // On a 64-bit IntPtr, a plain cast would turn 4294967296 into 0, which is a valid index; here
    // it becomes -1 instead.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return -1;

    return (int) value;
}
} // namespace

//==============================================================================
vst2::AEffect* JuceVSTWrapper::createEffect (vst2::HostCallback host) noexcept
{
    // Every call from the host runs under the plug-in's floating-point state (FloatingPointGuard).
    const FloatingPointGuard floatingPointGuard;

    // Every failure ends in nullptr. An exception leaving this noexcept function would call
    // std::terminate inside the host.
    try
    {
        // Keeps the framework initialised while the processor and wrapper are made; it ends when
        // createEffect returns.
        const SerialisedJuceInitialiser libraryInitialiser;

        // No processor is made for a null host, or for one that answers audioMasterVersion with 0.
        if (host == nullptr || host (nullptr, vst2::audioMasterVersion, 0, 0, nullptr, 0.0f) == 0)
            return nullptr;

        std::unique_ptr<juce::AudioProcessor> processor (createPluginFilter());

        if (processor == nullptr)
            return nullptr;

        // The wrapper has no owner but effect.object. The AEffect it returns is one of its
        // members, so that pointer stays valid until effClose deletes the wrapper in
        // dispatcherCallback.
        return (new JuceVSTWrapper (host, std::move (processor)))->getAEffect();
    }
    catch (...)
    {
    }

    return nullptr;
}

JuceVSTWrapper::JuceVSTWrapper (vst2::HostCallback host, std::unique_ptr<juce::AudioProcessor> p)
    : hostCallback (host), processor (std::move (p))
{
    const auto& identity = pluginIdentity();

    effect.magic = vst2::effectMagic;
    effect.dispatcher = dispatcherCallback;
    effect.process = processAccumulatingCallback;
    effect.setParameter = setParameterCallback;
    effect.getParameter = getParameterCallback;
    effect.numPrograms = processor->getNumPrograms();
    effect.numParams = processor->getNumParameters();
    effect.numInputs = identity.maxNumInputs;
    effect.numOutputs = identity.maxNumOutputs;
    // The editor flag starts from hasEditor, and announceEditor corrects it once the host actually
    // asks for the editor.
    effect.flags = (processor->hasEditor() ? vst2::effFlagsHasEditor : 0)
                   | vst2::effFlagsCanReplacing | vst2::effFlagsProgramChunks;
    // Refreshed after every prepareToPlay in resume, and whenever the processor reports a latency
    // change.
    effect.initialDelay = processor->getLatencySamples();
    effect.ioRatio = 1.0f;
    // This is how fromEffect leads every callback back to this wrapper.
    effect.object = this;
    effect.uniqueID = identity.vstUniqueId;
    effect.version = identity.version;
    effect.processReplacing = processReplacingCallback;
    effect.processDoubleReplacing = nullptr;

    // Rate and block size stay 0 until the first resume prepares the processor.
    processor->setPlayConfigDetails (numInputChannels, numOutputChannels, 0.0, 0);
    processor->setPlayHead (this);
    processor->addListener (this);

    editorWindow = std::make_unique<PluginEditorWindow> (*processor);
}

// Order matters: the editor goes while the processor still exists, and the listener and play head
// are detached before the processor is deleted, so no callback reaches a half-destroyed wrapper.
JuceVSTWrapper::~JuceVSTWrapper()
{
    // A host may close the instance with its window still open: the editor goes first.
    editorWindow.reset();
    processor->removeListener (this);
    processor->setPlayHead (nullptr);
    processor.reset();
    // Clears the back pointer, so any later use of this AEffect through fromEffect sees null.
    effect.object = nullptr;
}

JuceVSTWrapper* JuceVSTWrapper::fromEffect (vst2::AEffect* e) noexcept
{
    // A null effect, or one whose object has been cleared, gives null, and each callback then does
    // nothing.
    return e != nullptr ? static_cast<JuceVSTWrapper*> (e->object) : nullptr;
}

vst2::IntPtr JuceVSTWrapper::hostCall (std::int32_t opcode, std::int32_t index, vst2::IntPtr value,
                                       void* ptr, float opt) const
{
    // Without a host callback every query answers 0. For example, resume then treats the process
    // level as not offline.
    return hostCallback != nullptr ? hostCallback (const_cast<vst2::AEffect*> (&effect), opcode, index, value, ptr, opt)
                                   : 0;
}

//==============================================================================
vst2::IntPtr JuceVSTWrapper::dispatcherCallback (vst2::AEffect* e, std::int32_t opcode, std::int32_t index,
                                                 vst2::IntPtr value, void* ptr, float opt)
{
    // effClose is handled here rather than in dispatch, so that nothing touches the wrapper after
    // the delete.
    const FloatingPointGuard floatingPointGuard;
    auto* wrapper = fromEffect (e);

    if (wrapper == nullptr)
        return 0;

    if (opcode == vst2::effClose)
    {
        delete wrapper;
        return 1;
    }

    return wrapper->dispatch (opcode, index, value, ptr, opt);
}

vst2::IntPtr JuceVSTWrapper::dispatch (std::int32_t opcode, std::int32_t index, vst2::IntPtr value, void* ptr, float opt)
{
    const auto& identity = pluginIdentity();

    switch (opcode)
    {
        case vst2::effOpen:
            return 0;

        case vst2::effSetProgram:
            // A value outside int reaches the processor as -1.
            processor->setCurrentProgram (toIndex (value));
            return 0;

        case vst2::effGetProgram:
            return processor->getCurrentProgram();

        case vst2::effSetProgramName:
            if (ptr != nullptr)
                processor->changeProgramName (processor->getCurrentProgram(), readText (ptr, programNameBytes));
            return 0;

        case vst2::effGetProgramName:
            copyText (processor->getProgramName (processor->getCurrentProgram()), ptr, programNameBytes);
            return 0;

        case vst2::effGetProgramNameIndexed:
            copyText (processor->getProgramName (index), ptr, programNameBytes);
            // The name is copied whatever the index, but only an index inside 0..numPrograms-1
            // answers 1.
            return juce::isPositiveAndBelow (index, processor->getNumPrograms()) ? 1 : 0;

        case vst2::effGetParamLabel:
            copyText (processor->getParameterLabel (index), ptr, parameterLabelBytes);
            return 0;

        case vst2::effGetParamDisplay:
            copyText (processor->getParameterText (index), ptr, parameterDisplayBytes);
            return 0;

        case vst2::effGetParamName:
            copyText (processor->getParameterName (index), ptr, parameterNameBytes);
            return 0;

        case vst2::effCanBeAutomated:
            return processor->isParameterAutomatable (index) ? 1 : 0;

        case vst2::effSetSampleRate:
            // Only stored here; the processor sees the rate at the next resume.
            sampleRate = opt;
            return 0;

        case vst2::effSetBlockSize:
            // A value that is out of range or not positive makes resume fall back to 1024.
            blockSize = toIndex (value);
            return 0;

        case vst2::effMainsChanged:
            if (value != 0)
                resume();
            else
                suspend();
            return 0;

        case vst2::effEditGetRect:
        {
            // The host passes the address of an ERect pointer. The rectangle itself belongs to the
            // editor window.
            if (ptr == nullptr)
                return 0;
            auto* rect = editorWindow->getRect();
            *static_cast<vst2::ERect**> (ptr) = rect;
            // Keeps effFlagsHasEditor in line with whether the editor window produced a rectangle.
            announceEditor (rect != nullptr);
            return rect != nullptr ? 1 : 0;
        }

        case vst2::effEditOpen:
        {
            const bool opened = editorWindow->open (ptr);
            // Without a window to open in, no editor was asked of the processor.
            if (ptr != nullptr)
                announceEditor (opened);
            return opened ? 1 : 0;
        }

        case vst2::effEditClose:
            editorWindow->close();
            return 0;

        case vst2::effEditIdle:
            editorWindow->idle();
            return 0;

        case vst2::effGetChunk:
            // A nonzero index asks only for the current program's state, not the whole plug-in's.
            return getChunk (static_cast<void**> (ptr), index != 0);

        case vst2::effSetChunk:
            // value carries the chunk's size in bytes.
            return setChunk (ptr, value, index != 0);

        case vst2::effProcessEvents:
            // Events are ignored, matching the canDo answers that refuse MIDI.
            return 0;

        case vst2::effGetInputProperties:
        case vst2::effGetOutputProperties:
            return getPinProperties (opcode == vst2::effGetInputProperties, index,
                                     static_cast<vst2::VstPinProperties*> (ptr)) ? 1 : 0;

        case vst2::effSetSpeakerArrangement:
            // The input arrangement arrives as a pointer packed into value, and the output
            // arrangement in ptr.
            return setSpeakerArrangement (reinterpret_cast<const vst2::VstSpeakerArrangement*> (value),
                                          static_cast<const vst2::VstSpeakerArrangement*> (ptr)) ? 1 : 0;

        case vst2::effGetPlugCategory:
            return identity.vstCategory;

        case vst2::effGetEffectName:
        case vst2::effGetProductString:
            copyText (identity.name, ptr, effectNameBytes);
            // The effect name and the product string are the same text.
            return 1;

        case vst2::effGetVendorString:
            copyText (identity.maker, ptr, vendorBytes);
            return 1;

        case vst2::effGetVendorVersion:
            return identity.version;

        case vst2::effCanDo:
            return canDo (static_cast<const char*> (ptr));

        case vst2::effGetTailSize:
            return 0;

        case vst2::effGetVstVersion:
            return vst2::vstVersion2400;

        default:
            return 0;
    }
}

// Sets or clears the editor flag in the AEffect the host reads, so the host's view follows the
// processor's actual answer.
void JuceVSTWrapper::announceEditor (bool processorGaveOne) noexcept
{
    if (processorGaveOne)
        effect.flags |= vst2::effFlagsHasEditor;
    else
        effect.flags &= ~vst2::effFlagsHasEditor;
}

// Takes the first exact match. For example, "receiveVstTimeInfo" gives 1, "sendVstMidiEvent" gives
// -1, and any text that is not listed, or a null text, gives 0 ("don't know").
vst2::IntPtr JuceVSTWrapper::canDo (const char* text) noexcept
{
    if (text == nullptr)
        return 0;

    for (const auto& row : canDoTable)
        if (std::strcmp (text, row.text) == 0)
            return row.answer;

    return 0;
}

//==============================================================================
void JuceVSTWrapper::setParameterCallback (vst2::AEffect* e, std::int32_t index, float value)
{
    const FloatingPointGuard floatingPointGuard;

    // The index and value go to the processor unchanged; a missing wrapper makes the call do
    // nothing.
    if (auto* wrapper = fromEffect (e))
        wrapper->processor->setParameter (index, value);
}

float JuceVSTWrapper::getParameterCallback (vst2::AEffect* e, std::int32_t index)
{
    const FloatingPointGuard floatingPointGuard;

    if (auto* wrapper = fromEffect (e))
        return wrapper->processor->getParameter (index);

    // With no wrapper behind the effect, the host reads 0.0.
    return 0.0f;
}

//==============================================================================
void JuceVSTWrapper::resume()
{
    // A host that never sent effSetSampleRate, or that set a block size of -1, gets prepared at
    // 44100 Hz with 1024 samples.
    const double rate = sampleRate > 0.0 ? sampleRate : fallbackSampleRate;
    const int block = blockSize > 0 ? blockSize : fallbackBlockSize;

    // Only the host's offline process level (4) puts the processor into non-realtime mode; any
    // other answer, including 0, means realtime.
    processor->setNonRealtime (hostCall (vst2::audioMasterGetCurrentProcessLevel) == offlineProcessLevel);

    {
        // Holding the callback lock keeps the audio callbacks out until the processor, the work
        // buffer and the channel configuration all agree again.
        const juce::ScopedLock sl (processor->getCallbackLock());
        processor->setPlayConfigDetails (numInputChannels, numOutputChannels, rate, block);
        const auto& identity = pluginIdentity();
        // The work buffer gets the larger of the identity's input and output maxima in channels,
        // and one block in samples, so any accepted arrangement fits.
        workBuffer.setSize (std::max (identity.maxNumInputs, identity.maxNumOutputs), block);
        midiEvents.clear();
        processor->prepareToPlay (rate, block);
    }

    effect.initialDelay = processor->getLatencySamples();
    // firstProcessCallback is set after resuming, so processAudio's check sees isProcessing
    // already true and does not resume a second time.
    firstProcessCallback = true;
    isProcessing = true;
}

void JuceVSTWrapper::suspend()
{
    // isProcessing falls under the lock, so an audio callback waiting for the lock finds it false
    // and outputs silence instead of using released resources.
    const juce::ScopedLock sl (processor->getCallbackLock());
    isProcessing = false;
    processor->releaseResources();
    // An empty work buffer also has capacity 0, which on its own makes processAudio output
    // silence.
    workBuffer.setSize (0, 0);
}

void JuceVSTWrapper::processReplacingCallback (vst2::AEffect* e, float** inputs, float** outputs, std::int32_t numSamples)
{
    const FloatingPointGuard floatingPointGuard;

    if (auto* wrapper = fromEffect (e))
        wrapper->processAudio (inputs, outputs, numSamples, false);
}

// Same as replacing, except the processed signal is added to what the host's outputs already hold.
void JuceVSTWrapper::processAccumulatingCallback (vst2::AEffect* e, float** inputs, float** outputs, std::int32_t numSamples)
{
    const FloatingPointGuard floatingPointGuard;

    if (auto* wrapper = fromEffect (e))
        wrapper->processAudio (inputs, outputs, numSamples, true);
}

void JuceVSTWrapper::processAudio (float** inputs, float** outputs, int numSamples, bool accumulate) noexcept
{
    // Null outputs or a block of no samples leaves the host's buffers untouched.
    if (outputs == nullptr || numSamples <= 0)
        return;

    if (firstProcessCallback)
    {
        firstProcessCallback = false;

        // Some hosts start processing without resuming the plug-in first.
        if (! isProcessing)
        {
            // Ensures the first block fits in one piece: with blockSize 0 and a 512-sample call,
            // the processor is prepared for 512.
            blockSize = std::max (blockSize, numSamples);
            resume();
        }
    }

    // Held for the whole call, so resume, suspend and setSpeakerArrangement wait until the block
    // is done.
    const juce::ScopedLock sl (processor->getCallbackLock());
    const int numChannels = std::max (numInputChannels, numOutputChannels);
    const int capacity = workBuffer.getNumSamples();

    // When not ready to process, the replacing call outputs silence, while the accumulating call
    // leaves the host's own signal as it was.
    if (! isProcessing || processor->isSuspended() || capacity <= 0 || workBuffer.getNumChannels() < numChannels)
    {
        if (! accumulate)
            for (int ch = 0; ch < numOutputChannels; ++ch)
                if (outputs[ch] != nullptr)
                    juce::FloatVectorOperations::clear (outputs[ch], numSamples);
        return;
    }

    // A host that passes more than the block size it announced gets its block in pieces.
    for (int offset = 0; offset < numSamples; offset += capacity)
        processChunk (inputs, outputs, offset, std::min (capacity, numSamples - offset), numChannels, accumulate);
}

// Handles at most capacity samples, starting at offset in the host's buffers, and runs them
// through the work buffer.
void JuceVSTWrapper::processChunk (float** inputs, float** outputs, int offset, int numSamples,
                                   int numChannels, bool accumulate) noexcept
{
    auto* const* work = workBuffer.getArrayOfWritePointers();

    for (int ch = 0; ch < numChannels; ++ch)
    {
        // Channels past the input count, and null host inputs, reach the processor as silence.
        if (ch < numInputChannels && inputs != nullptr && inputs[ch] != nullptr)
            juce::FloatVectorOperations::copy (work[ch], inputs[ch] + offset, numSamples);
        else
            juce::FloatVectorOperations::clear (work[ch], numSamples);
    }

    // Refers to the work buffer's channels: no allocation.
    juce::AudioBuffer<float> buffer (work, numChannels, numSamples);
    // The plug-in takes no MIDI, so each chunk starts with an empty list.
    midiEvents.clear();
    processor->processBlock (buffer, midiEvents);

    // Only output channels are written back; any extra work channels, used for inputs alone, are
    // dropped.
    for (int ch = 0; ch < numOutputChannels; ++ch)
    {
        if (outputs[ch] == nullptr)
            continue;

        if (accumulate)
            juce::FloatVectorOperations::add (outputs[ch] + offset, work[ch], numSamples);
        else
            juce::FloatVectorOperations::copy (outputs[ch] + offset, work[ch], numSamples);
    }
}

//==============================================================================
vst2::IntPtr JuceVSTWrapper::getChunk (void** data, bool onlyCurrentProgram)
{
    // The state stays in chunkMemory until the next getChunk, so the pointer handed to the host
    // remains valid until then.
    if (data == nullptr)
        return 0;

    const juce::ScopedLock sl (chunkLock);
    chunkMemory.reset();

    if (onlyCurrentProgram)
        processor->getCurrentProgramStateInformation (chunkMemory);
    else
        processor->getStateInformation (chunkMemory);

    *data = chunkMemory.getData();
    // The host reads exactly this many bytes from the pointer it was given.
    return (vst2::IntPtr) chunkMemory.getSize();
}

vst2::IntPtr JuceVSTWrapper::setChunk (const void* data, vst2::IntPtr size, bool onlyCurrentProgram)
{
    // Hosts hand back the very block that getChunk gave them (undo, A/B compare, preset
    // managers), so the last chunk stays where it is: freeing it here would free what is read.
    const juce::ScopedLock sl (chunkLock);

    // Refuses null data and sizes of zero or below; sizes above int are refused too, since the
    // processor takes an int.
    if (data == nullptr || size <= 0 || size > std::numeric_limits<int>::max())
        return 0;

    if (onlyCurrentProgram)
        processor->setCurrentProgramStateInformation (data, (int) size);
    else
        processor->setStateInformation (data, (int) size);

    // Answers 0 whether or not the processor accepted the state.
    return 0;
}

//==============================================================================
bool JuceVSTWrapper::getPinProperties (bool isInput, int index, vst2::VstPinProperties* properties)
{
    const auto& identity = pluginIdentity();
    // Pins are counted from the identity's maxima, not from the arrangement in use.
    const int numPins = isInput ? identity.maxNumInputs : identity.maxNumOutputs;

    if (properties == nullptr || ! juce::isPositiveAndBelow (index, numPins))
        return false;

    const auto name = isInput ? processor->getInputChannelName (index) : processor->getOutputChannelName (index);
    name.copyToUTF8 (properties->label, pinLabelBytes);
    name.copyToUTF8 (properties->shortLabel, pinShortLabelBytes);

    const auto arrangementType = isInput ? inputArrangementType : outputArrangementType;

    // Until the host sets an arrangement, each pin is simply active, and stereo when the processor
    // pairs that channel.
    if (arrangementType == vst2::kSpeakerArrEmpty)
    {
        properties->flags = vst2::kVstPinIsActive;
        properties->arrangementType = 0;

        if (isInput ? processor->isInputChannelStereoPair (index) : processor->isOutputChannelStereoPair (index))
            properties->flags |= vst2::kVstPinIsStereo;
    }
    else
    {
        properties->flags = vst2::kVstPinUseSpeaker;
        properties->arrangementType = arrangementType;
    }

    return true;
}

bool JuceVSTWrapper::setSpeakerArrangement (const vst2::VstSpeakerArrangement* input,
                                            const vst2::VstSpeakerArrangement* output)
{
    if (input == nullptr || output == nullptr)
        return false;

    const auto& identity = pluginIdentity();
    const auto* configsEnd = identity.channelConfigurations + identity.numChannelConfigurations;
    // Accepts only an exact match on both counts. With configurations {1,1} and {2,2}, a request
    // for 1 in and 2 out is refused and nothing changes.
    const bool accepted = std::any_of (identity.channelConfigurations, configsEnd, [&] (const ChannelConfiguration& c) {
        return c.numInputs == input->numChannels && c.numOutputs == output->numChannels;
    });

    if (! accepted)
        return false;

    // The audio path reads these counts under the same lock, so a block never sees input and
    // output counts from two different arrangements.
    const juce::ScopedLock sl (processor->getCallbackLock());
    inputArrangementType = input->type;
    outputArrangementType = output->type;
    numInputChannels = input->numChannels;
    numOutputChannels = output->numChannels;
    // The rate and block size the processor was prepared with stay until the next preparation:
    // a rate the host has told since then reaches every part of the signal path at once, on resume.
    processor->setPlayConfigDetails (numInputChannels, numOutputChannels, processor->getSampleRate(),
                                     processor->getBlockSize());
    return true;
}

//==============================================================================
void JuceVSTWrapper::audioProcessorParameterChanged (juce::AudioProcessor*, int index, float newValue)
{
    // Passes the processor's normalised value to the host as automation.
    hostCall (vst2::audioMasterAutomate, index, 0, nullptr, newValue);
}

void JuceVSTWrapper::audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index)
{
    hostCall (vst2::audioMasterBeginEdit, index);
}

void JuceVSTWrapper::audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index)
{
    hostCall (vst2::audioMasterEndEdit, index);
}

void JuceVSTWrapper::audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details)
{
    // Publishes the new latency in the AEffect before telling the host to read it again.
    if (details.latencyChanged)
    {
        effect.initialDelay = processor->getLatencySamples();
        hostCall (vst2::audioMasterIOChanged);
    }

    if (details.parameterInfoChanged || details.programChanged)
        hostCall (vst2::audioMasterUpdateDisplay);
}

juce::Optional<juce::AudioPlayHead::PositionInfo> JuceVSTWrapper::getPosition() const
{
    // The flags go to the host in value, naming the fields the plug-in wants it to fill.
    constexpr auto wanted = vst2::kVstPpqPosValid | vst2::kVstTempoValid | vst2::kVstBarsValid
                            | vst2::kVstCyclePosValid | vst2::kVstTimeSigValid;
    const auto* info = reinterpret_cast<const vst2::VstTimeInfo*> (hostCall (vst2::audioMasterGetTime, 0, wanted));

    // Without a time info or a positive rate there is no position. The rate check also keeps the
    // division below from dividing by zero.
    if (info == nullptr || info->sampleRate <= 0.0)
        return {};

    PositionInfo position;
    position.setTimeInSamples ((int64_t) info->samplePos);
    // For example, samplePos 88200 at 44100 Hz gives 2.0 seconds.
    position.setTimeInSeconds (info->samplePos / info->sampleRate);
    position.setIsPlaying ((info->flags & vst2::kVstTransportPlaying) != 0);
    position.setIsRecording ((info->flags & vst2::kVstTransportRecording) != 0);
    position.setIsLooping ((info->flags & vst2::kVstTransportCycleActive) != 0);

    // Each optional field is set only when the host marks it valid, so the processor can tell a
    // missing tempo from a real one.
    if ((info->flags & vst2::kVstTempoValid) != 0)
        position.setBpm (info->tempo);

    if ((info->flags & vst2::kVstTimeSigValid) != 0)
        position.setTimeSignature (TimeSignature { info->timeSigNumerator, info->timeSigDenominator });

    if ((info->flags & vst2::kVstPpqPosValid) != 0)
        position.setPpqPosition (info->ppqPos);

    if ((info->flags & vst2::kVstBarsValid) != 0)
        position.setPpqPositionOfLastBarStart (info->barStartPos);

    if ((info->flags & vst2::kVstCyclePosValid) != 0)
        position.setLoopPoints (LoopPoints { info->cycleStartPos, info->cycleEndPos });

    return position;
}
