#include "processor/QuenbrookAudioProcessor.h"

#include "processor/ParameterText.h"
#include "processor/PluginIdentity.h"

namespace
{
const char* const parameterNames[QuenbrookAudioProcessor::numParams] = {
    "Attack", "Sustain", "InGain", "OutGain", "DryWetMix", "OnOff",
    "not-used", "not-used", "not-used", "not-used"
};

constexpr double descriptorLower = 0.0;
constexpr double descriptorUpper = 1.0;
constexpr double descriptorThird = 0.0;

/** The reverb runs at this rate until the host's rate arrives with prepareToPlay. */
constexpr double initialReverbSampleRate = 44100.0;

juce::Reverb::Parameters ambienceReverbSettings()
{
    juce::Reverb::Parameters p;
    p.roomSize = 0.5f;
    p.damping = 0.5f;
    p.wetLevel = 1.0f;
    p.dryLevel = 0.0f;
    p.width = 0.5f;
    p.freezeMode = 0.0f;
    return p;
}
} // namespace

QuenbrookAudioProcessor::QuenbrookAudioProcessor()
    // JUCE's default buses are disabled; the plug-in is a stereo effect from the start.
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
    programs = std::make_unique<myPrograms>();
    parameterDescriptors = std::make_unique<ParameterDescriptorList>();

    for (auto* name : parameterNames)
        parameterDescriptors->add (descriptorLower, descriptorUpper, descriptorThird, name);

    loadLiveValuesFromCurrentProgram();

    transBlock = std::make_unique<transientBlock>();
    tameTransBlock = std::make_unique<tameTransientBlock>();
    sustainTransBlock = std::make_unique<sustainTransientBlock>();

    sustainTransBlock->clearState();
    tameTransBlock->clearState();
    transBlock->clearState();
    setTransBlockParams();

    startupMuteCounter = 0;

    reverb = std::make_unique<juce::Reverb>();
    reverb->setSampleRate (initialReverbSampleRate);
    reverb->reset();
    reverb->setParameters (ambienceReverbSettings());
}

QuenbrookAudioProcessor::~QuenbrookAudioProcessor()
{
    detectBuffer.reset();
    transientBuffer.reset();
    tameBuffer.reset();
    reverbBuffer.reset();
    sustainBuffer.reset();
    dryBuffer.reset();
    reverb.reset();
    parameterDescriptors.reset();
    programs.reset();
    tameTransBlock.reset();
    transBlock.reset();
    sustainTransBlock.reset();
}

const juce::String QuenbrookAudioProcessor::getName() const
{
    return pluginIdentity().name;
}

void QuenbrookAudioProcessor::setTransBlockParams()
{
    for (int i = 0; i < TransientShaperCore::numParameters; ++i)
        transBlock->setMyParameter (i, transientBlock::defaultSet[(size_t) i]);

    for (int i = 0; i < TransientShaperCore::numParameters; ++i)
        tameTransBlock->setMyParameter (i, tameTransientBlock::defaultSet[(size_t) i]);

    for (int i = 0; i < TransientShaperCore::numParameters; ++i)
        sustainTransBlock->setMyParameter (i, sustainTransientBlock::defaultSet[(size_t) i]);
}

//==============================================================================
void QuenbrookAudioProcessor::prepareToPlay (double, int)
{
}

void QuenbrookAudioProcessor::releaseResources()
{
}

void QuenbrookAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    for (int ch = getTotalNumInputChannels(); ch < getTotalNumOutputChannels(); ++ch)
        buffer.clear (ch, 0, buffer.getNumSamples());
}

//==============================================================================
const juce::String QuenbrookAudioProcessor::getInputChannelName (int channelIndex) const
{
    return juce::String (channelIndex + 1);
}

const juce::String QuenbrookAudioProcessor::getOutputChannelName (int channelIndex) const
{
    return juce::String (channelIndex + 1);
}

bool QuenbrookAudioProcessor::isInputChannelStereoPair (int) const { return true; }
bool QuenbrookAudioProcessor::isOutputChannelStereoPair (int) const { return true; }

juce::AudioProcessorEditor* QuenbrookAudioProcessor::createEditor() { return nullptr; }
bool QuenbrookAudioProcessor::hasEditor() const { return false; }

//==============================================================================
const juce::String QuenbrookAudioProcessor::getParameterName (int index)
{
    return isValidIndex (index) ? parameterDescriptors->getDescriptorName (index) : juce::String();
}

float QuenbrookAudioProcessor::getParameter (int index)
{
    return isValidIndex (index) ? liveParams[index].load (std::memory_order_relaxed) : 0.0f;
}

const juce::String QuenbrookAudioProcessor::getParameterText (int index)
{
    return isValidIndex (index) ? formatTwoDecimals (liveParams[index].load (std::memory_order_relaxed))
                                : juce::String();
}

void QuenbrookAudioProcessor::setParameter (int index, float newValue)
{
    if (! isValidIndex (index))
        return;

    // An exact float comparison: 0 and -0 are equal, and a NaN is always stored.
    if (liveParams[index].load (std::memory_order_relaxed) == newValue)
        return;

    liveParams[index].store (newValue, std::memory_order_relaxed);
    programs->values[currentProgram.load (std::memory_order_relaxed)][index] = newValue;
    sendChangeMessage();
}

//==============================================================================
int QuenbrookAudioProcessor::getNumPrograms()
{
    return programs->getNumberOfPrograms();
}

int QuenbrookAudioProcessor::getCurrentProgram()
{
    const int current = currentProgram.load (std::memory_order_relaxed);

    for (int k = 0; k < numParams; ++k)
        programs->values[current][k] = liveParams[k].load (std::memory_order_relaxed);

    return current;
}

void QuenbrookAudioProcessor::setCurrentProgram (int index)
{
    if (! isValidIndex (index))
        return;

    currentProgram.store (index, std::memory_order_relaxed);
    loadLiveValuesFromCurrentProgram();
    sendChangeMessage();
}

const juce::String QuenbrookAudioProcessor::getProgramName (int index)
{
    return isValidIndex (index) ? programs->getProgramName (index) : juce::String();
}

void QuenbrookAudioProcessor::changeProgramName (int index, const juce::String& newName)
{
    if (isValidIndex (index))
        programs->setProgramName (index, newName);
}

void QuenbrookAudioProcessor::loadLiveValuesFromCurrentProgram()
{
    const int current = currentProgram.load (std::memory_order_relaxed);

    for (int k = 0; k < numParams; ++k)
        liveParams[k].store (programs->values[current][k], std::memory_order_relaxed);
}

//==============================================================================
void QuenbrookAudioProcessor::getStateInformation (juce::MemoryBlock&)
{
}

void QuenbrookAudioProcessor::setStateInformation (const void*, int)
{
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new QuenbrookAudioProcessor();
}
