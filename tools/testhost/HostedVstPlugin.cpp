/*
 * Loads a VST 2.4 plug-in library and drives the instance it returns through its dispatcher. load
 * opens the library, calls the entry point with hostCallback, checks the magic number, records the
 * channel counts and sends effOpen; the destructor stops processing and sends effClose.
 * hostCallback sends the plug-in's requests to answer on the owning object: during the entry point
 * it finds that object through a thread-local, and afterwards through the instance's user field.
 * start sizes the scratch buffer and pointer arrays and switches processing on; process then
 * copies input into scratch, calls processReplacing and advances the sample position that
 * audioMasterGetTime reports.
 */
#include "HostedVstPlugin.h"

#include <algorithm>
#include <cstring>

namespace
{
// Texts the plug-in writes into host buffers: far more room than any plug-in should use.
constexpr size_t textBufferBytes = 256;

constexpr const char* hostVendor = "HOLMDARVEN project";
constexpr const char* hostProduct = "holmdarven-host";
constexpr vst2::IntPtr hostVendorVersion = 1;

constexpr double defaultTempo = 120.0;
// Used for both numerator and denominator, so the plug-in is told 4/4.
constexpr int defaultTimeSignature = 4;

// The instance being created: the plug-in may call back from its entry point, before the
// host has its record.
thread_local HostedVstPlugin* pluginBeingLoaded = nullptr;

// The destination may be null, in which case nothing is written; strncpy leaves text unterminated
// when it fills maxBytes - 1 bytes, so the last byte is always set to zero.
void copyHostText (const char* text, void* destination, size_t maxBytes)
{
    if (destination != nullptr)
    {
        std::strncpy (static_cast<char*> (destination), text, maxBytes - 1);
        static_cast<char*> (destination)[maxBytes - 1] = 0;
    }
}
} // namespace

HostedVstPlugin::HostedVstPlugin (const std::string& path) : HostedVstPlugin (path, HostSettings()) {}

HostedVstPlugin::HostedVstPlugin (const std::string& path, HostSettings s) : settings (s)
{
    load (path, {});
}

HostedVstPlugin::HostedVstPlugin (const std::string& path, const std::string& entryName, HostSettings s)
    : settings (s)
{
    load (path, entryName);
}

// On any failure, error holds the reason and the library is released before returning, so no
// instance is kept from a library that is no longer held.
void HostedVstPlugin::load (const std::string& path, const std::string& entryName)
{
    library = std::make_unique<PluginLibrary> (path);

    if (! library->isLoaded())
    {
        error = library->getError();
        library.reset();
        return;
    }

    vst2::EntryProc entry = nullptr;

    // An explicit entryName is the only name tried; otherwise "VSTPluginMain" is tried before
    // "main", and the first symbol found wins.
    for (const auto& name : entryName.empty() ? std::vector<std::string> { "VSTPluginMain", "main" }
                                              : std::vector<std::string> { entryName })
    {
        entry = reinterpret_cast<vst2::EntryProc> (library->findSymbol (name));

        if (entry != nullptr)
            break;
    }

    if (entry == nullptr)
    {
        error = "no VST 2.4 entry point in " + path;
    }
    else
    {
        // Set only around the entry call so that callbacks made from inside it, on this thread,
        // reach this object before the instance's user field exists.
        pluginBeingLoaded = this;
        effect = entry (hostCallback);
        pluginBeingLoaded = nullptr;

        if (effect == nullptr)
            error = "the plug-in's entry point gave no instance";
        else if (effect->magic != vst2::effectMagic)
        {
            error = "the entry point gave a record without the VST magic number";
            effect = nullptr;
        }
    }

    if (effect == nullptr)
    {
        library.reset();
        return;
    }

    // user is set before effOpen so that callbacks during and after open find this object through
    // the instance. The channel counts copied here are the ones start and process use unless
    // setChannelCounts replaces them.
    effect->user = this;
    numInputs = effect->numInputs;
    numOutputs = effect->numOutputs;
    dispatch (vst2::effOpen);
}

HostedVstPlugin::~HostedVstPlugin()
{
    // stop runs first so the plug-in receives effStopProcess and mains off before effClose;
    // library is a member, so it is destroyed only after this body returns.
    if (effect != nullptr)
    {
        stop();
        dispatch (vst2::effClose);
        effect = nullptr;
    }
}

vst2::IntPtr HostedVstPlugin::dispatch (std::int32_t opcode, std::int32_t index, vst2::IntPtr value,
                                        void* ptr, float opt) const
{
    // Every query goes through here and answers zero when there is no instance.
    return effect != nullptr ? effect->dispatcher (effect, opcode, index, value, ptr, opt) : 0;
}

//==============================================================================
vst2::IntPtr HostedVstPlugin::hostCallback (vst2::AEffect* e, std::int32_t opcode, std::int32_t index,
                                            vst2::IntPtr value, void* ptr, float opt)
{
    // The thread-local is checked first because inside the entry point the instance has not been
    // returned yet, so its user field cannot point here.
    auto* host = pluginBeingLoaded;

    if (host == nullptr && e != nullptr)
        host = static_cast<HostedVstPlugin*> (e->user);

    // No owner is known, either from another thread during loading or for a record not yet linked:
    // only the version request gets a real answer.
    if (host == nullptr)
    {
        // A plug-in asking before it has a record, from another thread: only the version.
        return opcode == vst2::audioMasterVersion ? vst2::vstVersion2400 : 0;
    }

    return host->answer (opcode, index, value, ptr, opt);
}

vst2::IntPtr HostedVstPlugin::answer (std::int32_t opcode, std::int32_t index, vst2::IntPtr, void* ptr, float opt)
{
    switch (opcode)
    {
        case vst2::audioMasterVersion:
            return settings.versionAnswer;

        case vst2::audioMasterAutomate:
        {
            // The mutex is needed because the plug-in may automate from its own thread while
            // getAutomationEvents copies the list.
            const std::lock_guard<std::mutex> lock (automationLock);
            automationEvents.push_back ({ index, opt });
            return 1;
        }

        case vst2::audioMasterGetSampleRate:
            return (vst2::IntPtr) settings.sampleRate;

        case vst2::audioMasterGetBlockSize:
            return settings.blockSize;

        case vst2::audioMasterGetTime:
            // timeInfo is a member, so the returned pointer stays valid after the call; its fields
            // are refilled on every request. ppqPos counts quarter notes: samplePos 96000 at 48000
            // Hz and tempo 120 gives 96000 / 48000 × 120 / 60 = 4.
            timeInfo.sampleRate = settings.sampleRate;
            timeInfo.tempo = defaultTempo;
            timeInfo.timeSigNumerator = defaultTimeSignature;
            timeInfo.timeSigDenominator = defaultTimeSignature;
            timeInfo.ppqPos = timeInfo.samplePos / settings.sampleRate * defaultTempo / 60.0;
            timeInfo.flags = vst2::kVstTempoValid | vst2::kVstTimeSigValid | vst2::kVstPpqPosValid
                             | (running ? vst2::kVstTransportPlaying : 0);
            return reinterpret_cast<vst2::IntPtr> (&timeInfo);

        case vst2::audioMasterGetVendorString:
            copyHostText (hostVendor, ptr, vst2::kVstMaxVendorStrLen);
            return 1;

        case vst2::audioMasterGetProductString:
            copyHostText (hostProduct, ptr, vst2::kVstMaxProductStrLen);
            return 1;

        case vst2::audioMasterGetVendorVersion:
            return hostVendorVersion;

        case vst2::audioMasterIdle:
        // These are acknowledged with 1 and otherwise ignored.
        case vst2::audioMasterUpdateDisplay:
        case vst2::audioMasterIOChanged:
        case vst2::audioMasterBeginEdit:
        case vst2::audioMasterEndEdit:
            return 1;

        default:
            return 0;
    }
}

std::vector<HostedVstPlugin::AutomationEvent> HostedVstPlugin::getAutomationEvents() const
{
    const std::lock_guard<std::mutex> lock (automationLock);
    return automationEvents;
}

//==============================================================================
std::string HostedVstPlugin::readText (std::int32_t opcode, std::int32_t index) const
{
    // The buffer starts zeroed and its last byte is forced to zero, so text the plug-in leaves
    // unterminated within the buffer still yields a terminated string.
    char text[textBufferBytes] = {};
    dispatch (opcode, index, 0, text);
    text[textBufferBytes - 1] = 0;
    return text;
}

std::string HostedVstPlugin::getEffectName() const { return readText (vst2::effGetEffectName); }
std::string HostedVstPlugin::getVendorString() const { return readText (vst2::effGetVendorString); }
std::string HostedVstPlugin::getProductString() const { return readText (vst2::effGetProductString); }
std::int32_t HostedVstPlugin::getUniqueId() const noexcept { return effect != nullptr ? effect->uniqueID : 0; }

std::string HostedVstPlugin::uniqueIdAsText (std::int32_t id)
{
    std::string text;

    for (int shift = 24; shift >= 0; shift -= 8)
    {
        const auto c = (char) (((std::uint32_t) id >> shift) & 0xff);
        text += (c >= 0x20 && c < 0x7f) ? c : '?';
    }

    return text;
}

int HostedVstPlugin::getNumParameters() const noexcept { return effect != nullptr ? effect->numParams : 0; }
std::string HostedVstPlugin::getParameterName (int index) const { return readText (vst2::effGetParamName, index); }
std::string HostedVstPlugin::getParameterDisplay (int index) const { return readText (vst2::effGetParamDisplay, index); }
std::string HostedVstPlugin::getParameterLabel (int index) const { return readText (vst2::effGetParamLabel, index); }

float HostedVstPlugin::getParameter (int index) const
{
    return effect != nullptr ? effect->getParameter (effect, index) : 0.0f;
}

void HostedVstPlugin::setParameter (int index, float value) const
{
    if (effect != nullptr)
        effect->setParameter (effect, index, value);
}

int HostedVstPlugin::findParameter (const std::string& name) const
{
    // Reads each name through the dispatcher, so the cost grows with the parameter count; with
    // duplicate names the lowest index wins, and -1 means no match.
    for (int i = 0; i < getNumParameters(); ++i)
        if (getParameterName (i) == name)
            return i;

    return -1;
}

int HostedVstPlugin::getNumPrograms() const noexcept { return effect != nullptr ? effect->numPrograms : 0; }
int HostedVstPlugin::getCurrentProgram() const { return (int) dispatch (vst2::effGetProgram); }
void HostedVstPlugin::setCurrentProgram (int index) const { dispatch (vst2::effSetProgram, 0, index); }
std::string HostedVstPlugin::getProgramName() const { return readText (vst2::effGetProgramName); }
std::string HostedVstPlugin::getProgramNameIndexed (int index) const { return readText (vst2::effGetProgramNameIndexed, index); }

std::vector<char> HostedVstPlugin::getChunk (bool onlyCurrentProgram) const
{
    void* data = nullptr;
    // The plug-in keeps the memory; its bytes are copied into the returned vector, which is empty
    // if it gave a null pointer or a size of zero or below.
    const auto size = dispatch (vst2::effGetChunk, onlyCurrentProgram ? 1 : 0, 0, &data);

    if (data == nullptr || size <= 0)
        return {};

    const auto* bytes = static_cast<const char*> (data);
    return { bytes, bytes + size };
}

void HostedVstPlugin::setChunk (const std::vector<char>& data, bool onlyCurrentProgram) const
{
    // The size goes in the value argument and the bytes through ptr; the plug-in's answer is
    // dropped.
    dispatch (vst2::effSetChunk, onlyCurrentProgram ? 1 : 0, (vst2::IntPtr) data.size(),
              const_cast<char*> (data.data()));
}

vst2::IntPtr HostedVstPlugin::canDo (const char* text) const
{
    return dispatch (vst2::effCanDo, 0, 0, const_cast<char*> (text));
}

bool HostedVstPlugin::setSpeakerArrangement (int ins, int outs, std::int32_t inputType, std::int32_t outputType) const
{
    // Only the type and channel count are filled, the rest is zero; the input goes through the
    // value argument and the output through ptr, and any nonzero answer counts as accepted.
    vst2::VstSpeakerArrangement input {}, output {};
    input.type = inputType;
    input.numChannels = ins;
    output.type = outputType;
    output.numChannels = outs;
    return dispatch (vst2::effSetSpeakerArrangement, 0, reinterpret_cast<vst2::IntPtr> (&input), &output) != 0;
}

// Must come before start, which sizes the pointer arrays from these counts; process refuses to run
// if they were raised after start.
void HostedVstPlugin::setChannelCounts (int inputs, int outputs) noexcept
{
    numInputs = inputs;
    numOutputs = outputs;
}

//==============================================================================
void HostedVstPlugin::start()
{
    // Does nothing without an instance or when already running. Rate and block size are sent
    // before mains on; the arrays get at least one entry even for zero channels, and timeInfo is
    // reset so the sample position restarts at zero.
    if (effect == nullptr || running)
        return;

    dispatch (vst2::effSetSampleRate, 0, 0, nullptr, (float) settings.sampleRate);
    dispatch (vst2::effSetBlockSize, 0, settings.blockSize);
    inputScratch.setSize (std::max (1, numInputs), settings.blockSize);
    inputPointers.assign ((size_t) std::max (1, numInputs), nullptr);
    outputPointers.assign ((size_t) std::max (1, numOutputs), nullptr);
    timeInfo = {};
    dispatch (vst2::effMainsChanged, 0, 1);
    dispatch (vst2::effStartProcess);
    running = true;
}

void HostedVstPlugin::stop()
{
    // Reverses start: effStopProcess before mains off.
    if (effect == nullptr || ! running)
        return;

    dispatch (vst2::effStopProcess);
    dispatch (vst2::effMainsChanged, 0, 0);
    running = false;
}

void HostedVstPlugin::process (const juce::AudioBuffer<float>& input, juce::AudioBuffer<float>& output,
                               int startSample, int numSamples)
{
    const int end = startSample + numSamples;

    // Before start() the channel pointers have no room; a channel count raised since then
    // would outgrow them too.
    if (effect == nullptr || ! running || numSamples <= 0 || startSample < 0
        || output.getNumChannels() < numOutputs || end > output.getNumSamples()
        || (input.getNumChannels() > 0 && end > input.getNumSamples())
        || inputPointers.size() < (size_t) numInputs || outputPointers.size() < (size_t) numOutputs)
        return;

    // A block longer than the configured size grows the scratch buffer; it never shrinks.
    if (numSamples > inputScratch.getNumSamples())
        inputScratch.setSize (inputScratch.getNumChannels(), numSamples);

    for (int ch = 0; ch < numInputs; ++ch)
    {
        // Plug-in inputs beyond the caller's channels reuse its last channel, so a stereo plug-in
        // fed a mono buffer gets that channel twice; with no input channels source is -1 and the
        // scratch channel is cleared.
        const int source = std::min (ch, input.getNumChannels() - 1);

        if (source >= 0)
            inputScratch.copyFrom (ch, 0, input, source, startSample, numSamples);
        else
            inputScratch.clear (ch, 0, numSamples);

        // The plug-in reads only the scratch copies, never the caller's input buffer.
        inputPointers[(size_t) ch] = inputScratch.getWritePointer (ch);
    }

    for (int ch = 0; ch < numOutputs; ++ch)
        outputPointers[(size_t) ch] = output.getWritePointer (ch, startSample);

    effect->processReplacing (effect, inputPointers.data(), outputPointers.data(), numSamples);
    // Advanced after each block, so the next time request reports the position after this block.
    timeInfo.samplePos += numSamples;
}
