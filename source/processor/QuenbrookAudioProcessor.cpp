#include "processor/QuenbrookAudioProcessor.h"

#include "dsp/Decibels.h"
#include "dsp/PortableMath.h"
#include "dsp/VectorWidth.h"
#include "processor/ParameterText.h"
#include "processor/PluginIdentity.h"
#include "processor/SignalPathForms.h"
#include "processor/state/SavedState.h"

#include <algorithm>
#include <cmath>
#include <limits>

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

/** Work buffers and the signal path use channels 0 (left) and 1 (right). */
constexpr int workChannels = 2;

/** A block whose left-channel RMS is at or below this passes through untouched. */
constexpr float silenceGateRms = 1e-4f;

/** The double nearest to 1 / 4294967295: added before the input gain, taken off before the
    output gain, in double precision. */
constexpr double K = 2.3283064370807974e-10;

/** The reverb's shortest all-pass line holds rate * 225 / 44100 samples: at least one. */
constexpr double minimumReverbSampleRate = 196.0;

/** Above this rate the reverb's line lengths would overflow their integer arithmetic. */
constexpr double maximumReverbSampleRate = 1.0e6;

/** The start-up mute stops looking once its counter has reached this. */
constexpr int startupMuteLimit = 10000;

/** The boost term and the cut path are held within plus and minus this before the output. */
constexpr float attackLimit = 5.0f;

/** Make-up of the attack-cut path: the float two units in the last place below 0.3f. */
constexpr float attackCutMakeUp = 0x1.33333p-2f;
static_assert (attackCutMakeUp == 0.3f - 2.0f * 0x1p-25f, "0.3f less two of its units in the last place (2^-25)");

/** Scale of the sustain cut's parameter 5: one unit in the last place above 0.6. */
constexpr double sustainCutReleaseScale = 0.6000000000000001;

/** The sustain cut shapes the output this many times in a row. */
constexpr int sustainCutPasses = 3;

/** Gives block its class's fixed parameter set, index by index. */
template <typename Block>
void applyDefaultSet (Block& block)
{
    for (int i = 0; i < TransientShaperCore::numParameters; ++i)
        block.setMyParameter (i, Block::defaultSet[(size_t) i]);
}

inline float addOffset (float x) noexcept { return (float) ((double) x + K); }
inline float removeOffset (float x) noexcept { return (float) ((double) x - K); }

/** The host's rate truncated toward zero; rates that are not positive numbers count as 0. */
inline int truncatedSampleRate (double rate) noexcept
{
    if (! (rate > 0.0))
        return 0;

    return rate >= (double) std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : (int) rate;
}

/** One channel's input stage: x kept in dry as it came, then x = (IG + IG) * (x + K) in place
    and in each of the five work copies. One pass rather than six copies and a gain loop: at
    small host blocks the copies' calls cost more than the copying. */
void gainAndSpread (float* __restrict x, float* __restrict dry, float* __restrict w0, float* __restrict w1,
                    float* __restrict w2, float* __restrict w3, float* __restrict w4, int n, float IG) noexcept
{
    const float gain = IG + IG;

    for (int i = 0; i < n; ++i)
    {
        dry[i] = x[i];
        const float gained = gain * addOffset (x[i]);
        x[i] = w0[i] = w1[i] = w2[i] = w3[i] = w4[i] = gained;
    }
}

/** The attack-boost path scaled by 1 + its transient weight. */
inline float boostWeighted (float t, float W) noexcept { return (W + 1.0f) * t; }

/** The attack-cut path divided down by its transient weight, then made up. */
inline float cutWeighted (float t, float W, float Hc) noexcept
{
    t = t / ((W * Hc) * 4.0f + 1.0f);
    t = ((W * t) * Hc) * -0.1f + t;
    return (Hc * 0.2f + 1.0f) * t;
}

void weightBoostPath (float* __restrict samples, const float* __restrict weights, int n) noexcept
{
    for (int i = 0; i < n; ++i)
        samples[i] = boostWeighted (samples[i], weights[i]);
}

void weightCutPath (float* __restrict samples, const float* __restrict weights, int n, float Hc) noexcept
{
    for (int i = 0; i < n; ++i)
        samples[i] = cutWeighted (samples[i], weights[i], Hc);
}

inline float limitAttack (float x) noexcept
{
    return x > attackLimit ? attackLimit : (x < -attackLimit ? -attackLimit : x);
}

/** out = (limit ((M * t) * boostScale) + out) * outScale. */
inline float attackBoostMix (float out, float t, float M, float boostScale, float outScale) noexcept
{
    const float b = limitAttack ((M * t) * boostScale);
    return (b + out) * outScale;
}

/** Parameter 0 of the attack-cut block: 0.5 - 0.2 * max (0, 1 - 2A), formed in double. */
inline float attackCutParameter (float A) noexcept
{
    const float x = (0.5f - A) * 2.0f;
    return (float) (0.5 + (! (x < 0.0f) ? (double) x * -0.2 : -0.0));
}

/** Hc: 0.5 - A for Attack up to 0.5, else 0. */
inline float attackCutAmount (float A) noexcept
{
    const float m = (A - 0.5f) * 2.0f;
    return m > 0.0f ? 0.0f : std::abs (m) * 0.5f;
}

/** g = ((Ls + Mp) / 4) + 0.5: the level whose loss the sustain make-up restores. */
inline float sustainMakeUpLevel (float Ls, float Mp) noexcept
{
    return ((Ls + Mp) * 0.5f) * 0.5f + 0.5f;
}

/** Q = -20 log10 (g) / 6, formed in double and rounded. */
inline float sustainMakeUp (float g) noexcept
{
    const double R = PortableMath::naturalLog (g);
    return (float) ((R * decibelsPerNeper + 6.0) / -6.0 + 1.0);
}

inline float sustainBoostMix (float out, float s, float v, float Mp, float Q, float Ls) noexcept
{
    out = out * Mp + (out * Q + Ls * s);
    return (Ls * v) * 0.18f + out;
}

inline float outputSample (float out, float d, float outGain, float DW, float dryShare, bool bypassed) noexcept
{
    out = removeOffset (out);
    out = outGain * out;
    out = DW * out + dryShare * d;
    return bypassed ? d : out;
}

} // namespace

juce::Reverb::Parameters QuenbrookAudioProcessor::ambienceReverbSettings()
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

    transBlock = std::make_unique<transientBlock>();
    tameTransBlock = std::make_unique<tameTransientBlock>();
    sustainTransBlock = std::make_unique<sustainTransientBlock>();

    restoreTransientBlocks();

    startupMuteCounter = 0;

    reverb = std::make_unique<AmbienceReverb>();
    reverb->setSampleRate (initialReverbSampleRate);
    reverb->reset();
    reverb->setParameters (ambienceReverbSettings());
}

QuenbrookAudioProcessor::~QuenbrookAudioProcessor()
{
    // No notice of this processor is delivered from here on, on any thread.
    changeNotices.stop();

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
    applyDefaultSet (*transBlock);
    applyDefaultSet (*tameTransBlock);
    applyDefaultSet (*sustainTransBlock);
}

void QuenbrookAudioProcessor::restoreTransientBlocks()
{
    sustainTransBlock->clearState();
    tameTransBlock->clearState();
    transBlock->clearState();
    setTransBlockParams();
}

//==============================================================================
void QuenbrookAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    const int largestBlock = std::max (0, maximumExpectedSamplesPerBlock);

    for (auto* slot : workBufferSlots())
    {
        slot->reset();
        *slot = std::make_unique<juce::AudioBuffer<float>> (workChannels, largestBlock);
    }

    preparedBlockSize = largestBlock;

    // A rate the reverb cannot be sized for (none, absurd, or not a number) keeps the last one.
    if (sampleRate >= minimumReverbSampleRate && sampleRate <= maximumReverbSampleRate)
        reverb->setSampleRate (sampleRate);

    reverb->reset();

    startupMuteCounter = 0;
    detector.restartHistoryAverage();

    restoreTransientBlocks();
}

std::array<std::unique_ptr<juce::AudioBuffer<float>>*, 6> QuenbrookAudioProcessor::workBufferSlots() noexcept
{
    return { &detectBuffer, &transientBuffer, &tameBuffer, &reverbBuffer, &dryBuffer, &sustainBuffer };
}

void QuenbrookAudioProcessor::releaseResources()
{
    detector.restartHistoryAverage();

    restoreTransientBlocks();

    for (auto* slot : workBufferSlots())
        slot->reset();

    preparedBlockSize = 0;
}

void QuenbrookAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const int n = buffer.getNumSamples();

    if (getTotalNumInputChannels() >= workChannels && buffer.getNumChannels() >= workChannels
        && hasWorkBuffersFor (n) && passesSilenceGate (buffer))
    {
        runSignalPath (buffer.getWritePointer (0), buffer.getWritePointer (1), n);
    }

    for (int ch = getTotalNumInputChannels(); ch < std::min (getTotalNumOutputChannels(), buffer.getNumChannels()); ++ch)
        buffer.clear (ch, 0, n);
}

bool QuenbrookAudioProcessor::hasWorkBuffersFor (int numSamples) const noexcept
{
    return dryBuffer != nullptr && numSamples <= preparedBlockSize;
}

bool QuenbrookAudioProcessor::passesSilenceGate (const juce::AudioBuffer<float>& buffer) const noexcept
{
    // A level that is not a number fails the comparison and so counts as silence.
    return buffer.getRMSLevel (0, 0, buffer.getNumSamples()) > silenceGateRms;
}

void QuenbrookAudioProcessor::runSignalPath (float* left, float* right, int n) noexcept
{
#ifdef HOLMDARVEN_HAS_WIDE_VECTORS
    if (VectorWidth::avx2())
        SignalPathForms::runForAvx2 ([&] { runStages (left, right, n); });
    else
#endif
        runStages (left, right, n);
}

void QuenbrookAudioProcessor::runStages (float* left, float* right, int n) noexcept
{
    // The parameters, read once for the whole block.
    const BlockParameters p = readBlockParameters();

    // The dry input kept, the input gain, and the gained input copied into the work buffers.
    applyInputGain (left, right, n, p.inGain);

    // The detector's coefficients for the current rate.
    detector.setSampleRate (truncatedSampleRate (getSampleRate()));

    // The attack-cut block's parameter and the sustain block's, for this block's Attack and Sustain.
    setShapingParameters (p.attack, p.sustain);

    // The shaping blocks' passes on their buffers: the attack boost, the attack cut and, when the
    // sustain is boosted, the sustain block's two passes, side by side. (A cut sustain's three
    // passes run on the output in the sustain stage.)
    runShapingBlockPasses (n, p.sustain);

    // The reverb ambience, on its buffer.
    reverb->processStereo (reverbBuffer->getWritePointer (0), reverbBuffer->getWritePointer (1), n);

    // The detector, and both attack paths weighted by its weights.
    detectAndWeight (n, attackCutAmount (p.attack));

    // On the output: the attack boost or cut, the sustain boost or cut, the start-up mute, and
    // the output stage (the offset taken off, output gain, dry/wet and bypass).
    mixAttack (left, right, n, p.attack);
    runSustainStage (left, right, n, p.attack, p.sustain);
    applyStartupMute (left, right, n);
    applyOutputStage (left, right, n, p);

    // Any unit a bad sample has left unusable starts again from rest, and the path with it.
    restartAfterBadState();
}

void QuenbrookAudioProcessor::applyInputGain (float* left, float* right, int n, float inGain) noexcept
{
    float* const channels[workChannels] = { left, right };

    for (int ch = 0; ch < workChannels; ++ch)
        gainAndSpread (channels[ch], dryBuffer->getWritePointer (ch), detectBuffer->getWritePointer (ch),
                       transientBuffer->getWritePointer (ch), tameBuffer->getWritePointer (ch),
                       reverbBuffer->getWritePointer (ch), sustainBuffer->getWritePointer (ch), n, inGain);
}

QuenbrookAudioProcessor::BlockParameters QuenbrookAudioProcessor::readBlockParameters() const noexcept
{
    // All six from one program, whatever program change comes meanwhile.
    const auto* live = liveValues();

    BlockParameters p;
    p.attack = live[ParameterLayout::attackParam].load (std::memory_order_relaxed);
    p.sustain = live[ParameterLayout::sustainParam].load (std::memory_order_relaxed);
    p.inGain = live[ParameterLayout::inGainParam].load (std::memory_order_relaxed);
    p.outGain = live[ParameterLayout::outGainParam].load (std::memory_order_relaxed);
    p.dryWet = live[ParameterLayout::dryWetMixParam].load (std::memory_order_relaxed);
    p.onOff = live[ParameterLayout::onOffParam].load (std::memory_order_relaxed);
    return p;
}

void QuenbrookAudioProcessor::setShapingParameters (float A, float S) noexcept
{
    tameTransBlock->setMyParameter (0, attackCutParameter (A));

    sustainTransBlock->setMyParameter (0, 0.5f);

    if (S >= 0.5f)
    {
        const float Ls = (S - 0.5f) * 2.0f;
        sustainTransBlock->setMyParameter (1, Ls * 0.4f + 0.5f);
        sustainTransBlock->setMyParameter (5, Ls * -0.1f + 0.2f);
    }
    else
    {
        const float Ln = (0.5f - S) * 2.0f;
        sustainTransBlock->setMyParameter (1, Ln * -0.4f + 0.5f);
        sustainTransBlock->setMyParameter (5, (float) ((double) Ln * sustainCutReleaseScale + 0.2));
    }
}

void QuenbrookAudioProcessor::runShapingBlockPasses (int n, float S) noexcept
{
    // Two passes each of the attack-boost block on its buffer, the attack-cut block on its own
    // and, when the sustain is boosted, the sustain block on the sustain buffer. The three paths
    // are independent of each other, so each pass runs them side by side.
    TransientShaperCore* const blocks[3] = { transBlock.get(), tameTransBlock.get(),
                                             S >= 0.5f ? sustainTransBlock.get() : nullptr };
    float* const lefts[3] = { transientBuffer->getWritePointer (0), tameBuffer->getWritePointer (0),
                              sustainBuffer->getWritePointer (0) };
    float* const rights[3] = { transientBuffer->getWritePointer (1), tameBuffer->getWritePointer (1),
                               sustainBuffer->getWritePointer (1) };

    TransientShaperCore::processSideBySide (blocks, lefts, rights, n);
    TransientShaperCore::processSideBySide (blocks, lefts, rights, n);
}

void QuenbrookAudioProcessor::detectAndWeight (int n, float Hc) noexcept
{
    // The detector's recursion runs alone, leaving each sample's weights in place of the
    // samples it looked at; the weighting, sample by sample independent, then runs in vectors.
    float* wL = detectBuffer->getWritePointer (0);
    float* wR = detectBuffer->getWritePointer (1);

    detector.detectInPlace (wL, wR, n);

    weightBoostPath (transientBuffer->getWritePointer (0), wL, n);
    weightBoostPath (transientBuffer->getWritePointer (1), wR, n);
    weightCutPath (tameBuffer->getWritePointer (0), wL, n, Hc);
    weightCutPath (tameBuffer->getWritePointer (1), wR, n, Hc);
}

void QuenbrookAudioProcessor::mixAttack (float* left, float* right, int n, float A) noexcept
{
    const float M = (A - 0.5f) * 2.0f;

    if (M >= 0.0f)
    {
        const float* tL = transientBuffer->getReadPointer (0);
        const float* tR = transientBuffer->getReadPointer (1);
        const float boostScale = M * -0.6f + 1.0f;
        const float outScale = M * -0.25f + 1.0f;

        for (int i = 0; i < n; ++i)
        {
            left[i] = attackBoostMix (left[i], tL[i], M, boostScale, outScale);
            right[i] = attackBoostMix (right[i], tR[i], M, boostScale, outScale);
        }
    }
    else
    {
        const float* cL = tameBuffer->getReadPointer (0);
        const float* cR = tameBuffer->getReadPointer (1);
        const float cutScale = (0.5f - A) * 2.0f * attackCutMakeUp + 1.0f;

        for (int i = 0; i < n; ++i)
        {
            left[i] = limitAttack (cL[i]) * cutScale;
            right[i] = limitAttack (cR[i]) * cutScale;
        }
    }
}

void QuenbrookAudioProcessor::runSustainStage (float* left, float* right, int n, float A, float S) noexcept
{
    if (S >= 0.5f)
    {
        const float Ls = (S - 0.5f) * 2.0f;
        const float Mp = std::max (0.0f, (A - 0.5f) * 2.0f);
        const float Q = sustainMakeUpOfLevel.get (sustainMakeUpLevel (Ls, Mp), sustainMakeUp);

        // The sustain block has shaped the sustain buffer alongside the attack paths.
        const float* sL = sustainBuffer->getReadPointer (0);
        const float* sR = sustainBuffer->getReadPointer (1);

        const float* vL = reverbBuffer->getReadPointer (0);
        const float* vR = reverbBuffer->getReadPointer (1);

        for (int i = 0; i < n; ++i)
        {
            left[i] = sustainBoostMix (left[i], sL[i], vL[i], Mp, Q, Ls);
            right[i] = sustainBoostMix (right[i], sR[i], vR[i], Mp, Q, Ls);
        }
    }
    else
    {
        const float Ln = (0.5f - S) * 2.0f;

        for (int pass = 0; pass < sustainCutPasses; ++pass)
            sustainTransBlock->processBlock (left, right, n);

        const float cutScale = Ln * 0.15f + 1.0f;

        for (int i = 0; i < n; ++i)
        {
            left[i] = left[i] * cutScale;
            right[i] = right[i] * cutScale;
        }
    }
}

void QuenbrookAudioProcessor::applyStartupMute (float* left, float* right, int n) noexcept
{
    if (startupMuteCounter >= startupMuteLimit)
        return;

    ++startupMuteCounter;

    // The first block longer than its own ordinal since preparation is muted, and only that one.
    if (startupMuteCounter < n)
    {
        startupMuteCounter = startupMuteLimit;
        std::fill (left, left + n, 0.0f);
        std::fill (right, right + n, 0.0f);
    }
}

void QuenbrookAudioProcessor::applyOutputStage (float* left, float* right, int n, const BlockParameters& p) noexcept
{
    const float* dL = dryBuffer->getReadPointer (0);
    const float* dR = dryBuffer->getReadPointer (1);
    const float outGain = p.outGain + p.outGain;
    const float dryShare = 1.0f - p.dryWet;
    const bool bypassed = p.onOff < 0.5f;

    for (int i = 0; i < n; ++i)
    {
        left[i] = outputSample (left[i], dL[i], outGain, p.dryWet, dryShare, bypassed);
        right[i] = outputSample (right[i], dR[i], outGain, p.dryWet, dryShare, bypassed);
    }
}

//==============================================================================
void QuenbrookAudioProcessor::restartAfterBadState() noexcept
{
    // A non-finite or absurd host sample leaves a unit's state unusable: an envelope NaN for
    // good (switching that detector channel off), a delay line recirculating infinities, or
    // values that overflow in a later block. The blocks and the reverb have already started
    // again from rest where that happened; then the whole path does, as after preparation
    // (the start-up mute and the history stay), so that from the next block on it sounds as a
    // fresh instance would, instead of carrying a mix of restarted and running units.

    // Every notice is taken, so that none is left over for a later block.
    const bool restarted[] = { ! detector.hasCarriableLevels(), transBlock->takeRestartNotice(),
                               tameTransBlock->takeRestartNotice(), sustainTransBlock->takeRestartNotice(),
                               reverb->takeRestartNotice() };

    if (std::find (std::begin (restarted), std::end (restarted), true) != std::end (restarted))
    {
        detector.clearLevels();
        reverb->reset();
        restoreTransientBlocks();
    }

    detector.keepHistorySumFinite();
}

void QuenbrookAudioProcessor::copyTransientHistory (float* destination) const noexcept
{
    detector.copyHistory (destination);
}

//==============================================================================
namespace
{
/** Channels are numbered from 1; counted in 64 bits so that the last int index has a number too. */
juce::String channelNumberText (int channelIndex)
{
    return juce::String ((juce::int64) channelIndex + 1);
}
} // namespace

const juce::String QuenbrookAudioProcessor::getInputChannelName (int channelIndex) const
{
    return channelNumberText (channelIndex);
}

const juce::String QuenbrookAudioProcessor::getOutputChannelName (int channelIndex) const
{
    return channelNumberText (channelIndex);
}

bool QuenbrookAudioProcessor::isInputChannelStereoPair (int) const { return true; }
bool QuenbrookAudioProcessor::isOutputChannelStereoPair (int) const { return true; }

//==============================================================================
const juce::String QuenbrookAudioProcessor::getParameterName (int index)
{
    return isParameterIndex (index) ? parameterDescriptors->getDescriptorName (index) : juce::String();
}

float QuenbrookAudioProcessor::getParameter (int index)
{
    return isParameterIndex (index) ? liveValues()[index].load (std::memory_order_relaxed) : 0.0f;
}

const juce::String QuenbrookAudioProcessor::getParameterText (int index)
{
    return isParameterIndex (index) ? formatTwoDecimals (liveValues()[index].load (std::memory_order_relaxed))
                                : juce::String();
}

void QuenbrookAudioProcessor::setParameter (int index, float newValue)
{
    if (! isParameterIndex (index))
        return;

    auto& live = liveValues()[index];

    // An exact float comparison: 0 and -0 are equal, and a NaN is always stored.
    if (live.load (std::memory_order_relaxed) == newValue)
        return;

    // One store: a program change on another thread meanwhile takes the value with the program
    // it was set in, and the program it makes current keeps its own.
    live.store (newValue, std::memory_order_relaxed);
    changeNotices.post();
}

//==============================================================================
int QuenbrookAudioProcessor::getNumPrograms()
{
    return programs->getNumberOfPrograms();
}

int QuenbrookAudioProcessor::getCurrentProgram()
{
    // Only reads: the current program's values are the live values already.
    return currentProgram.load (std::memory_order_relaxed);
}

void QuenbrookAudioProcessor::setCurrentProgram (int index)
{
    if (! isProgramIndex (index))
        return;

    // The one store makes the program's ten values live at once.
    currentProgram.store (index, std::memory_order_relaxed);
    changeNotices.post();
}

const juce::String QuenbrookAudioProcessor::getProgramName (int index)
{
    if (! isProgramIndex (index))
        return {};

    const std::lock_guard<std::mutex> lock (programNamesLock);
    return programs->getProgramName (index);
}

void QuenbrookAudioProcessor::changeProgramName (int index, const juce::String& newName)
{
    if (! isProgramIndex (index))
        return;

    const std::lock_guard<std::mutex> lock (programNamesLock);
    programs->setProgramName (index, newName);
}

std::atomic<float>* QuenbrookAudioProcessor::liveValues() const noexcept
{
    return programs->values[currentProgram.load (std::memory_order_relaxed)];
}

//==============================================================================
void QuenbrookAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // The table alone: the live values are the current program's in it.
    const std::lock_guard<std::mutex> lock (programNamesLock);
    SavedState::write (*programs, destData);
}

void QuenbrookAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    {
        const std::lock_guard<std::mutex> lock (programNamesLock);

        // The current program's values read in are the live values from here on.
        if (! SavedState::read (data, sizeInBytes, *programs))
            return;
    }

    changeNotices.post();
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new QuenbrookAudioProcessor();
}
