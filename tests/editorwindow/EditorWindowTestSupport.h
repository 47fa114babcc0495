/*
 * Builds the plug-in's editor over a real processor with no host, and records what the processor
 * reports to its listeners. The fixture's constructor adds the HostRecorder as a listener, and its
 * destructor removes it only after the editor is gone. So every parameter change the processor
 * announces while a test runs ends up in the recorder. openEditor replaces any editor already
 * open. The child lookups index the editor's children by EditorChild.
 */
#pragma once

#include "GuiTestSupport.h"
#include "MessageDelivery.h"

#include "editor/QuenbrookAudioProcessorEditor.h"
#include "editor/rotaryDial.h"
#include "processor/QuenbrookAudioProcessor.h"

#include <memory>
#include <utility>
#include <vector>

/** Records what the processor tells the host: every setParameterNotifyingHost call. */
struct HostRecorder final : public juce::AudioProcessorListener
{
    /* Holds (parameter index, value) pairs in call order; tests clear it after their setup, so
       only what follows is counted. */
    std::vector<std::pair<int, float>> changes;

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        changes.emplace_back (index, value);
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
};

/** Child order of the editor, back to front. */
enum EditorChild
{
    /* Dial and label enumerators share one parameter order, so dial(k) and valueLabel(k) refer to
       the same parameter; there are sixteen children in all. */
    attackDialChild, sustainDialChild, inGainDialChild, outGainDialChild, dryWetDialChild,
    attackLabelChild, sustainLabelChild, inGainLabelChild, outGainLabelChild, dryWetLabelChild,
    glowChild, onOffChild, aChild, bChild, transChild, historyChild,
    numEditorChildren
};

class EditorTest : public GuiTest
{
protected:
    QuenbrookAudioProcessor processor;
    HostRecorder host;
    std::unique_ptr<QuenbrookAudioProcessorEditor> editor;

    EditorTest() { processor.addListener (&host); }
    ~EditorTest() override
    {
        /* The editor is deleted first, while the processor it points at and the listener still
           exist. */
        editor.reset();
        processor.removeListener (&host);
    }

    void openEditor() { editor = std::make_unique<QuenbrookAudioProcessorEditor> (&processor); }

    /** Delivers every pending change message, slider update and click. */
    static void deliverMessages() { deliverMessagesFor (30); }

    template <typename Type>
    Type& child (int index)
    {
        auto* c = dynamic_cast<Type*> (editor->getChildComponent (index));
        EXPECT_NE (c, nullptr) << "child " << index;
        return *c;
    }

    /* k runs from 0 (attack) to 4 (dry/wet) and is added to the first dial or label index. */
    rotaryDial& dial (int k) { return child<rotaryDial> (attackDialChild + k); }
    juce::Label& valueLabel (int k) { return child<juce::Label> (attackLabelChild + k); }
    juce::ImageButton& button (int index) { return child<juce::ImageButton> (index); }

    std::vector<juce::String> labelTexts()
    {
        std::vector<juce::String> texts;
        for (int k = 0; k < 5; ++k)
            texts.push_back (valueLabel (k).getText());
        return texts;
    }
};
