// The wrapper in-process: what each host call turns into on the processor, and back.

#include "processor/QuenbrookAudioProcessor.h"
#include "wrappers/vst2/JuceVSTWrapper.h"

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

namespace
{
/** A processor that writes down what the wrapper asks of it. */
class RecordingProcessor final : public juce::AudioProcessor
{
public:
    // Declares an enabled stereo input and stereo output bus, so prepareToPlay logs "2x2" unless
    // the wrapper changes the layout.
    RecordingProcessor()
        : juce::AudioProcessor (BusesProperties()
                                    .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                    .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    {
    }

    // Holds each processor call the wrapper makes, in order; tests read and clear it through
    // WrapperTest::takeLog.
    std::vector<std::string> log;
    // Eleven bytes, the literal without its terminator, which is why the chunk test expects a size
    // of 11.
    juce::MemoryBlock stateToGive { "state-bytes", 11 };
    // Written on every processBlock and false until the first block runs.
    bool lockWasHeldDuringProcess = false;

    const juce::String getName() const override { return "recorder"; }

    void prepareToPlay (double rate, int block) override
    {
        // Gives, for example, "prepare 48000 256 2x2": the rate cut to an int, the block size,
        // then total input by output channels.
        log.push_back ("prepare " + std::to_string ((int) rate) + " " + std::to_string (block) + " "
                       + std::to_string (getTotalNumInputChannels()) + "x" + std::to_string (getTotalNumOutputChannels()));
    }

    void releaseResources() override { log.push_back ("release"); }

    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override
    {
        // Another thread can't take the callback lock while the wrapper holds it.
        lockWasHeldDuringProcess = ! std::async (std::launch::async, [this] {
                                         // tryEnter on the processing thread itself would succeed
                                         // even under the wrapper's lock, because a
                                         // juce::CriticalSection can be re-entered by its holder,
                                         // so the probe runs on a second thread. get() waits for
                                         // its answer before any sample is touched.
                                         const bool got = getCallbackLock().tryEnter();
                                         // The probe releases at once, so it never keeps the lock
                                         // from the wrapper's next call.
                                         if (got)
                                             getCallbackLock().exit();
                                         return got;
                                     }).get();

        // Swaps the two channels and doubles them, so that routing mistakes show.
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            // The left sample is kept before channel 0 is overwritten. With left 3 and right 103,
            // channel 0 becomes 206 and channel 1 becomes 6. Both channels exist because the buses
            // are stereo.
            const float left = buffer.getSample (0, i);
            buffer.setSample (0, i, 2.0f * buffer.getSample (1, i));
            buffer.setSample (1, i, 2.0f * left);
        }
    }

    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    // No editor unless a test offers one.
    bool offersEditor = false, editorAvailable = false;
    // Defined after PlainEditor because it constructs one.
    juce::AudioProcessorEditor* createEditor() override;
    // hasEditor and createEditor are steered by separate flags, so a test can claim an editor yet
    // get null from createEditor.
    bool hasEditor() const override { return offersEditor; }

    // The count is 10, but name, text and value answer any index. Tests can therefore see whether
    // the wrapper passes out-of-range indices through. getParameter gives index / 100, so 25 gives
    // 0.25.
    int getNumParameters() override { return 10; }
    const juce::String getParameterName (int index) override { return "name" + juce::String (index); }
    const juce::String getParameterText (int index) override { return "text" + juce::String (index); }
    float getParameter (int index) override { return (float) index / 100.0f; }
    // juce::String formats 0.5f as "0.5", which is what the test compares.
    void setParameter (int index, float value) override { log.push_back ("setParameter " + std::to_string (index) + " " + juce::String (value).toStdString()); }

    int getNumPrograms() override { return 10; }
    // Fixed at 4, so effGetProgram, effGetProgramName and a rename all land on program 4.
    int getCurrentProgram() override { return 4; }
    void setCurrentProgram (int index) override { log.push_back ("setCurrentProgram " + std::to_string (index)); }
    const juce::String getProgramName (int index) override { return "program" + juce::String (index); }
    void changeProgramName (int index, const juce::String& name) override
    {
        log.push_back ("changeProgramName " + std::to_string (index) + " " + name.toStdString());
    }

    // Both getters hand back the same bytes, so only the log tells the whole-state path from the
    // program path.
    void getStateInformation (juce::MemoryBlock& data) override { log.push_back ("getState"); data = stateToGive; }
    void getCurrentProgramStateInformation (juce::MemoryBlock& data) override { log.push_back ("getProgramState"); data = stateToGive; }
    void setStateInformation (const void* data, int size) override
    {
        // Takes exactly size bytes, so the log shows how many the wrapper passed: size 3 of
        // "abcdef" logs "abc".
        log.push_back ("setState " + std::string (static_cast<const char*> (data), (size_t) size));
    }
    void setCurrentProgramStateInformation (const void* data, int size) override
    {
        log.push_back ("setProgramState " + std::string (static_cast<const char*> (data), (size_t) size));
    }
};

struct PlainEditor final : juce::AudioProcessorEditor
{
    // A fixed 120 by 80 size gives effEditGetRect a rectangle to report.
    explicit PlainEditor (juce::AudioProcessor& p) : juce::AudioProcessorEditor (p) { setSize (120, 80); }
};

juce::AudioProcessorEditor* RecordingProcessor::createEditor()
{
    // Returns null whenever editorAvailable is false, even while hasEditor says true.
    return editorAvailable ? new PlainEditor (*this) : nullptr;
}

// Records one call into the host callback; the value and pointer arguments are dropped.
struct HostCall
{
    std::int32_t opcode, index;
    float opt;
};

// A global, because the host callback is a plain function with no context. Each test clears it
// before creating a wrapper.
std::vector<HostCall> hostCalls;
// The answer recordingHost gives to audioMasterVersion. WrapperEntry sets it to 0 to make the host
// refuse, then restores it.
vst2::IntPtr versionAnswer = 2400;

vst2::IntPtr recordingHost (vst2::AEffect*, std::int32_t opcode, std::int32_t index, vst2::IntPtr, void*, float opt)
{
    hostCalls.push_back ({ opcode, index, opt });
    // Every other host opcode is answered with 0.
    return opcode == vst2::audioMasterVersion ? versionAnswer : 0;
}

class WrapperTest : public testing::Test
{
protected:
    WrapperTest()
    {
        // Cleared first, so calls made while the wrapper is constructed are recorded for this test
        // only.
        hostCalls.clear();
        // The raw pointer is taken before the unique_ptr moves into the wrapper, so tests can
        // reach the processor it owns. The wrapper is not deleted here; the destructor sends
        // effClose instead.
        auto owned = std::make_unique<RecordingProcessor>();
        processor = owned.get();
        effect = (new JuceVSTWrapper (recordingHost, std::move (owned)))->getAEffect();
    }

    ~WrapperTest() override { dispatch (vst2::effClose); }

    vst2::IntPtr dispatch (std::int32_t opcode, std::int32_t index = 0, vst2::IntPtr value = 0, void* ptr = nullptr, float opt = 0)
    {
        return effect->dispatcher (effect, opcode, index, value, ptr, opt);
    }

    std::vector<std::string> takeLog()
    {
        // Copies and then clears, so each expectation sees only the calls since the previous
        // takeLog.
        auto log = processor->log;
        processor->log.clear();
        return log;
    }

    RecordingProcessor* processor = nullptr;
    vst2::AEffect* effect = nullptr;
};

using Log = std::vector<std::string>;
} // namespace

TEST_F (WrapperTest, ProgramAndParameterCallsReachTheProcessorUnchanged)
{
    char text[64] = {};

    // Host indices go to the processor as they come, however wrong; the processor guards them.
    for (const vst2::IntPtr program : { (vst2::IntPtr) 3, (vst2::IntPtr) 10, (vst2::IntPtr) -1 })
        dispatch (vst2::effSetProgram, 0, program);
    dispatch (vst2::effSetProgram, 0, (vst2::IntPtr) 1 << 40); // beyond int: reaches no program
    EXPECT_EQ (takeLog(), (Log { "setCurrentProgram 3", "setCurrentProgram 10", "setCurrentProgram -1", "setCurrentProgram -1" }));

    // The 4 comes from getCurrentProgram.
    EXPECT_EQ (dispatch (vst2::effGetProgram), 4);
    dispatch (vst2::effGetProgramName, 0, 0, text);
    EXPECT_STREQ (text, "program4");
    // Returns 1 with a name for a valid index. Index 10 equals getNumPrograms, so it gets 0.
    EXPECT_EQ (dispatch (vst2::effGetProgramNameIndexed, 7, 0, text), 1);
    EXPECT_STREQ (text, "program7");
    EXPECT_EQ (dispatch (vst2::effGetProgramNameIndexed, 10, 0, text), 0);

    char newName[] = "drums";
    // Renames the current program, 4, as the log shows.
    dispatch (vst2::effSetProgramName, 0, 0, newName);
    EXPECT_EQ (takeLog(), (Log { "changeProgramName 4 drums" }));

    // Index 12 is past the count of 10, yet the name still comes back, so the wrapper does not
    // bound this index.
    dispatch (vst2::effGetParamName, 12, 0, text);
    EXPECT_STREQ (text, "name12");
    dispatch (vst2::effGetParamDisplay, 3, 0, text);
    EXPECT_STREQ (text, "text3");
    EXPECT_EQ (dispatch (vst2::effCanBeAutomated, 3), 1);
    // 25 / 100 gives 0.25.
    EXPECT_EQ (effect->getParameter (effect, 25), 0.25f);
    effect->setParameter (effect, 11, 0.5f);
    EXPECT_EQ (takeLog(), (Log { "setParameter 11 0.5" }));

    // The host's own changes are not echoed back to it.
    for (const auto& call : hostCalls)
        EXPECT_NE (call.opcode, vst2::audioMasterAutomate);
}

TEST_F (WrapperTest, ChunksPassTheProcessorsStateBothWays)
{
    // Index 0 asks for the whole state and 1 for the current program's, matching the logged order.
    for (const int isProgram : { 0, 1 })
    {
        void* data = nullptr;
        // The wrapper stores a pointer to the chunk in data and returns its length.
        const auto size = dispatch (vst2::effGetChunk, isProgram, 0, &data);
        ASSERT_EQ (size, 11);
        EXPECT_EQ (std::string (static_cast<const char*> (data), (size_t) size), "state-bytes");
    }
    EXPECT_EQ (takeLog(), (Log { "getState", "getProgramState" }));

    char bytes[] = "abcdef";
    // The value argument is the byte count: 3 and 4 bytes of "abcdef" reach setState and
    // setProgramState.
    dispatch (vst2::effSetChunk, 0, 3, bytes);
    dispatch (vst2::effSetChunk, 1, 4, bytes);
    EXPECT_EQ (takeLog(), (Log { "setState abc", "setProgramState abcd" }));

    // Empty, negative or missing chunks are not passed on.
    dispatch (vst2::effSetChunk, 0, 0, bytes);
    // A negative length.
    dispatch (vst2::effSetChunk, 1, -8, bytes);
    dispatch (vst2::effSetChunk, 0, 6, nullptr);
    EXPECT_TRUE (takeLog().empty());
}

TEST_F (WrapperTest, HasEditorFlagFollowsWhetherTheProcessorGaveAnEditor)
{
    // The tests treat the lowest bit of AEffect::flags as the has-editor flag.
    constexpr std::int32_t hasEditorFlag = 1;
    auto askForEditor = [this] {
        vst2::ERect* rect = nullptr;
        // True only when the wrapper answers 1 and also fills in the rectangle pointer.
        return dispatch (vst2::effEditGetRect, 0, 0, &rect) == 1 && rect != nullptr;
    };

    // Read before any editor request, so it reflects the processor at construction, when
    // offersEditor was false.
    EXPECT_EQ (effect->flags & hasEditorFlag, 0) << "the processor had no editor when the record was filled";

    processor->offersEditor = true;
    // createEditor needs both flags to make an editor.
    processor->editorAvailable = true;
    EXPECT_TRUE (askForEditor());
    EXPECT_EQ (effect->flags & hasEditorFlag, hasEditorFlag);
    dispatch (vst2::effEditClose);

    // hasEditor still says true, but createEditor now returns null. The flag follows the editor
    // actually made, not the claim.
    processor->editorAvailable = false;
    EXPECT_FALSE (askForEditor());
    EXPECT_EQ (effect->flags & hasEditorFlag, 0);

    // Opening without a window asks the processor for nothing: the flag stays as it was.
    EXPECT_EQ (dispatch (vst2::effEditOpen, 0, 0, nullptr), 0);
    EXPECT_EQ (effect->flags & hasEditorFlag, 0);

    processor->editorAvailable = true;
    EXPECT_TRUE (askForEditor());
    EXPECT_EQ (effect->flags & hasEditorFlag, hasEditorFlag);
    // Masks out the editor bit, so only the remaining flags are compared.
    EXPECT_EQ (effect->flags & ~hasEditorFlag, 0x30) << "the other flags stay";
    dispatch (vst2::effEditClose);
}

TEST_F (WrapperTest, SuspendAndResumeDriveReleaseAndPrepare)
{
    // The sample rate travels in the float argument and the block size in the value argument.
    dispatch (vst2::effSetSampleRate, 0, 0, nullptr, 48000.0f);
    dispatch (vst2::effSetBlockSize, 0, 256);
    dispatch (vst2::effMainsChanged, 0, 1);
    dispatch (vst2::effMainsChanged, 0, 0);

    vst2::VstSpeakerArrangement stereo {};
    stereo.numChannels = 2;
    // The same arrangement goes in both value and ptr. The answer 1 accepts stereo, and the next
    // resume prepares 2x2 again.
    EXPECT_EQ (dispatch (vst2::effSetSpeakerArrangement, 0, reinterpret_cast<vst2::IntPtr> (&stereo), &stereo), 1);
    dispatch (vst2::effMainsChanged, 0, 1);

    // Only three entries: setting the rate, block size and speaker arrangement logs nothing.
    EXPECT_EQ (takeLog(), (Log { "prepare 48000 256 2x2", "release", "prepare 48000 256 2x2" }));
}

TEST_F (WrapperTest, ProcessesUnderTheCallbackLockWhateverTheHostsBufferLayout)
{
    constexpr int n = 8;
    float left[n], right[n], outLeft[n], outRight[n];

    auto fill = [&] {
        for (int i = 0; i < n; ++i)
        {
            // Left ramps 0..7 and right 100..107, so the swapped, doubled result is 200..214 on
            // the left and 0..14 on the right.
            left[i] = (float) i;
            right[i] = 100.0f + (float) i;
        }
    };

    auto expectSwappedAndDoubled = [&] (const float* l, const float* r, const char* layout) {
        for (int i = 0; i < n; ++i)
        {
            // An ASSERT inside the lambda returns only from the lambda.
            ASSERT_EQ (l[i], 2.0f * (100.0f + (float) i)) << layout;
            ASSERT_EQ (r[i], 2.0f * (float) i) << layout;
        }
    };

    // No resume: the first process call prepares the processor itself.
    fill();
    float* ins[] = { left, right };
    float* outs[] = { outLeft, outRight };
    effect->processReplacing (effect, ins, outs, n);
    // With no resume and nothing from the host, the logged rate and block size are the ones the
    // wrapper already holds.
    EXPECT_EQ (takeLog(), (Log { "prepare 44100 1024 2x2" }));
    EXPECT_TRUE (processor->lockWasHeldDuringProcess);
    expectSwappedAndDoubled (outLeft, outRight, "separate buffers");

    fill();
    // In place: the output pointers are the input arrays.
    effect->processReplacing (effect, ins, ins, n);
    expectSwappedAndDoubled (left, right, "in place");

    fill();
    // Each output is the other channel's input array. A wrapper that wrote outputs while still
    // reading inputs would mix channels.
    float* crossed[] = { right, left };
    effect->processReplacing (effect, ins, crossed, n);
    expectSwappedAndDoubled (right, left, "outputs on each other's inputs");

    // The old accumulating call adds to what the outputs hold.
    fill();
    // Prefilled with 1, so accumulation shows: for i = 0 the sum is 1 + 200 = 201.
    std::fill (outLeft, outLeft + n, 1.0f);
    std::fill (outRight, outRight + n, 1.0f);
    effect->process (effect, ins, outs, n);
    for (int i = 0; i < n; ++i)
        ASSERT_EQ (outLeft[i], 1.0f + 2.0f * (100.0f + (float) i));

    // Suspended: silence, and the processor isn't called.
    dispatch (vst2::effMainsChanged, 0, 0);
    fill();
    effect->processReplacing (effect, ins, outs, n);
    // Zero, although the previous call left 201 there.
    EXPECT_EQ (outLeft[0], 0.0f);
    // Only the suspend's release is logged; this process call prepares nothing.
    EXPECT_EQ (takeLog(), (Log { "release" }));
}

TEST (WrapperAutomation, ProcessorParameterChangesReachTheHost)
{
    hostCalls.clear();
    // The real processor, so indices and counts come from QuenbrookAudioProcessor.
    auto owned = std::make_unique<QuenbrookAudioProcessor>();
    auto* processor = owned.get();
    auto* effect = (new JuceVSTWrapper (recordingHost, std::move (owned)))->getAEffect();

    processor->setParameterNotifyingHost (ParameterLayout::outGainParam, 0.25f);
    // numParams is one past the last index, so nothing reaches the host.
    processor->setParameterNotifyingHost (QuenbrookAudioProcessor::numParams, 0.5f); // no such parameter

    // Exactly one call, which also shows that constructing the wrapper made no host calls.
    ASSERT_EQ (hostCalls.size(), 1u);
    EXPECT_EQ (hostCalls[0].opcode, vst2::audioMasterAutomate);
    EXPECT_EQ (hostCalls[0].index, ParameterLayout::outGainParam);
    EXPECT_EQ (hostCalls[0].opt, 0.25f);
    EXPECT_EQ (effect->getParameter (effect, ParameterLayout::outGainParam), 0.25f);

    // Closed by hand, since this test has no fixture.
    effect->dispatcher (effect, vst2::effClose, 0, 0, nullptr, 0);
}

TEST (WrapperEntry, HostAnsweringZeroGetsNothingCreated)
{
    hostCalls.clear();
    versionAnswer = 0;
    EXPECT_EQ (JuceVSTWrapper::createEffect (recordingHost), nullptr);
    // Restored right away, so the create below and later tests get a nonzero answer.
    versionAnswer = 2400;

    ASSERT_EQ (hostCalls.size(), 1u);
    EXPECT_EQ (hostCalls[0].opcode, vst2::audioMasterVersion);
    // A null host callback also yields no effect.
    EXPECT_EQ (JuceVSTWrapper::createEffect (nullptr), nullptr);

    auto* effect = JuceVSTWrapper::createEffect (recordingHost);
    ASSERT_NE (effect, nullptr);
    EXPECT_EQ (effect->numParams, QuenbrookAudioProcessor::numParams);
    // effClose answers 1.
    EXPECT_EQ (effect->dispatcher (effect, vst2::effClose, 0, 0, nullptr, 0), 1);
}
