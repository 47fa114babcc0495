#pragma once

#include "NoticeCounter.h"
#include "processor/QuenbrookAudioProcessor.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

/** A new processor with JUCE's message side running, and a count of the change notices that
    reach the message thread from it. */
class ProcessorTest : public ::testing::Test
{
protected:
    ProcessorTest() { processor.addChangeListener (&notices); }
    ~ProcessorTest() override { processor.removeChangeListener (&notices); }

    /** The notices delivered since the last call, after a short run of the message loop. */
    int deliveredNotices() { return notices.delivered(); }

    juce::ScopedJuceInitialiser_GUI gui;
    QuenbrookAudioProcessor processor;
    NoticeCounter notices;
};
