#include "ProcessorTest.h"
#include "processor/ParameterText.h"
#include "processor/QuenbrookAudioProcessor.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <climits>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

TEST_F (ProcessorTest, NewProcessorAnswers)
{
    EXPECT_EQ (processor.getName(), "HOLMDARVEN64");
    EXPECT_EQ (processor.getNumParameters(), 10);
    EXPECT_EQ (processor.getNumPrograms(), 10);
    EXPECT_EQ (processor.getCurrentProgram(), 0);

    const char* names[] = { "Attack", "Sustain", "InGain", "OutGain", "DryWetMix", "OnOff",
                            "not-used", "not-used", "not-used", "not-used" };
    const float values[] = { 0.5f, 0.5f, 0.5f, 0.5f, 1.0f, 1.0f, 0.5f, 0.5f, 0.5f, 0.5f };

    for (int i = 0; i < 10; ++i)
    {
        EXPECT_EQ (processor.getParameterName (i), names[i]);
        EXPECT_LE (processor.getParameterName (i).length(), 9);
        EXPECT_EQ (processor.getParameter (i), values[i]);
        EXPECT_EQ (processor.getParameterText (i), values[i] == 1.0f ? "1.00" : "0.50");
        EXPECT_EQ (processor.getProgramName (i), "user" + juce::String (i + 1));
    }

    EXPECT_EQ (processor.getInputChannelName (0), "1");
    EXPECT_EQ (processor.getOutputChannelName (1), "2");
    EXPECT_TRUE (processor.isInputChannelStereoPair (7));
    EXPECT_TRUE (processor.isOutputChannelStereoPair (0));
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_EQ (processor.getTotalNumInputChannels(), 2);
    EXPECT_EQ (processor.getTotalNumOutputChannels(), 2);
    EXPECT_EQ (deliveredNotices(), 0);
}

TEST_F (ProcessorTest, SetParameterWritesThroughAndNotifiesOnChangeOnly)
{
    processor.setParameter (0, 0.5f);
    EXPECT_EQ (deliveredNotices(), 0);

    // 0 and -0 compare equal: the second call is no change.
    processor.setParameter (6, 0.0f);
    EXPECT_EQ (deliveredNotices(), 1);
    processor.setParameter (6, -0.0f);
    EXPECT_EQ (deliveredNotices(), 0);

    processor.setParameter (0, 0.7f);
    EXPECT_EQ (deliveredNotices(), 1);
    EXPECT_EQ (processor.getParameter (0), 0.7f);

    processor.setParameter (1, 1.5f);
    EXPECT_EQ (processor.getParameter (1), 1.5f);
    EXPECT_EQ (deliveredNotices(), 1);

    // A NaN never equals the stored value, so it is stored (and announced) each time.
    processor.setParameter (3, std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE (std::isnan (processor.getParameter (3)));
    EXPECT_EQ (deliveredNotices(), 1);

    // The values reached program 0: switching away and back brings them again.
    processor.setCurrentProgram (4);
    EXPECT_EQ (processor.getParameter (0), 0.5f);
    processor.setCurrentProgram (0);
    EXPECT_EQ (processor.getParameter (0), 0.7f);
    EXPECT_EQ (processor.getParameter (1), 1.5f);
}

TEST_F (ProcessorTest, ProgramsKeepTheirOwnValues)
{
    processor.setCurrentProgram (3);
    processor.setParameter (0, 0.9f);
    processor.setCurrentProgram (5);
    EXPECT_EQ (processor.getParameter (0), 0.5f);
    processor.setCurrentProgram (3);
    EXPECT_EQ (processor.getParameter (0), 0.9f);
    EXPECT_EQ (processor.getCurrentProgram(), 3);

    // One notice per program call, also for the program that is already current.
    EXPECT_EQ (deliveredNotices(), 1); // notices pending together reach the listener as one
    processor.setCurrentProgram (3);
    EXPECT_EQ (deliveredNotices(), 1);

    processor.setCurrentProgram (7);
    EXPECT_EQ (processor.getCurrentProgram(), 7);
    EXPECT_EQ (processor.getParameter (4), 1.0f);
}

// One write from the host changes one value of one program: every other value of every
// program, and every name, reads as before.
TEST_F (ProcessorTest, OneWriteChangesOneValueOfOneProgram)
{
    const float defaults[] = { 0.5f, 0.5f, 0.5f, 0.5f, 1.0f, 1.0f, 0.5f, 0.5f, 0.5f, 0.5f };
    const int writtenProgram = 2, writtenParameter = 4;
    const float written = 0.75f;

    processor.setCurrentProgram (writtenProgram);
    processor.setParameter (writtenParameter, written);

    for (int p = 0; p < 10; ++p)
    {
        processor.setCurrentProgram (p);
        ASSERT_EQ (processor.getCurrentProgram(), p);
        EXPECT_EQ (processor.getProgramName (p), "user" + juce::String (p + 1));

        for (int k = 0; k < 10; ++k)
            EXPECT_EQ (processor.getParameter (k), p == writtenProgram && k == writtenParameter ? written : defaults[k])
                << p << "/" << k;
    }
}

TEST_F (ProcessorTest, ChangesFromAnotherThreadReachListenersOnTheMessageThreadAsOne)
{
    // Host automation from a thread that is not the message thread: the notices wait for the
    // message thread, and all that come before it looks reach each listener as one callback.
    struct Recorder final : juce::ChangeListener
    {
        explicit Recorder (QuenbrookAudioProcessor& p) : owner (p) {}

        void changeListenerCallback (juce::ChangeBroadcaster*) override
        {
            threads.push_back (std::this_thread::get_id());
            attackSeen = owner.getParameter (ParameterLayout::attackParam);
        }

        QuenbrookAudioProcessor& owner;
        std::vector<std::thread::id> threads;
        float attackSeen = -1.0f;
    } recorder (processor);

    processor.addChangeListener (&recorder);

    std::thread hostThread ([this] {
        for (int i = 1; i <= 100; ++i)
            processor.setParameter (ParameterLayout::attackParam, (float) i / 128.0f);
    });
    hostThread.join();

    for (int waitedMs = 0; recorder.threads.empty() && waitedMs < 5000; waitedMs += 10)
        deliverMessagesFor (10);
    deliverMessagesFor (100);

    ASSERT_EQ (recorder.threads.size(), 1u);
    EXPECT_EQ (recorder.threads[0], std::this_thread::get_id());
    EXPECT_EQ (recorder.attackSeen, 100.0f / 128.0f);
    EXPECT_EQ (processor.getParameter (ParameterLayout::attackParam), 100.0f / 128.0f);

    processor.removeChangeListener (&recorder);
}

TEST_F (ProcessorTest, NoticesFromTheMessageThreadArriveHoweverLateTheTestsLoopFirstLooks)
{
    // On a loaded machine the tests' message loop may first look at the clock when the time it
    // was given is up already (here, none at all): what was posted before it ran still arrives.
    processor.setParameter (ParameterLayout::attackParam, 0.25f);
    deliverMessagesFor (0);
    EXPECT_EQ (notices.count, 1);
}

TEST_F (ProcessorTest, RenamingChangesOnlyTheNameAndSendsNothing)
{
    processor.changeProgramName (2, "Drums & Bass");
    EXPECT_EQ (processor.getProgramName (2), "Drums & Bass");
    EXPECT_EQ (processor.getProgramName (1), "user2");
    EXPECT_EQ (deliveredNotices(), 0);
}

TEST_F (ProcessorTest, IndicesOutsideTheTablesReadAndWriteNothing)
{
    for (int index : { -1, 10, INT_MIN, INT_MAX })
    {
        EXPECT_EQ (processor.getParameter (index), 0.0f) << index;
        EXPECT_TRUE (processor.getParameterName (index).isEmpty()) << index;
        EXPECT_TRUE (processor.getParameterText (index).isEmpty()) << index;
        EXPECT_TRUE (processor.getProgramName (index).isEmpty()) << index;

        processor.setParameter (index, 0.25f);
        processor.setCurrentProgram (index);
        processor.changeProgramName (index, "x");
    }

    EXPECT_EQ (processor.getCurrentProgram(), 0);
    for (int i = 0; i < 10; ++i)
    {
        EXPECT_NE (processor.getParameter (i), 0.25f);
        EXPECT_EQ (processor.getProgramName (i), "user" + juce::String (i + 1));
    }
    EXPECT_EQ (deliveredNotices(), 0);
}

TEST_F (ProcessorTest, ChannelNamesNumberAnyIndexFromOne)
{
    const struct { int index; const char* name; } cases[] = {
        { 0, "1" }, { 1, "2" }, { 7, "8" }, { -1, "0" },
        { INT_MAX, "2147483648" }, { INT_MIN, "-2147483647" },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (processor.getInputChannelName (c.index), c.name) << c.index;
        EXPECT_EQ (processor.getOutputChannelName (c.index), c.name) << c.index;
    }
}

TEST (ParameterText, TwoDecimalsRoundHalvesAwayFromZero)
{
    const struct
    {
        float value;
        const char* text;
    } cases[] = {
        { 0.5f, "0.50" }, { 1.0f, "1.00" }, { 0.0f, "0.00" }, { -0.0f, "0.00" },
        { 0.125f, "0.13" }, { 0.625f, "0.63" }, { 0.001f, "0.00" }, { -0.001f, "-0.00" },
        { 0.999f, "1.00" }, { 1.5f, "1.50" }, { -2.25f, "-2.25" }, { 123.456f, "123.46" },
        // Large enough that a hundred times the value no longer fits a 64-bit integer.
        { 1.0e17f, "99999998430674944.00" }, { -5.0e17f, "-499999992153374720.00" },
        { 2.0e16f, "20000000545128448.00" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (formatTwoDecimals (c.value), c.text) << c.value;
}
