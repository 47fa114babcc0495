/*
 * Supplies the plug-in's createPluginFilter for the Cocoa view tests, steered by a file-wide mode.
 * With noProcessor it returns null. With givesNoEditor it gives a processor without an editor.
 * With makesEditor it gives a processor whose editors count how many were made and how many are
 * still alive. reset sets the mode and zeroes the made count, and the tests then read both counts
 * through editorsMade and editorsAlive.
 */
#include "CocoaViewTestProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace CocoaViewTestProcessor
{
namespace
{
// mode is read again at each createPluginFilter, hasEditor and createEditor call, so a reset made
// between opens changes only the later ones.
Mode mode = Mode::makesEditor;
// reset zeroes only made; alive falls back only as editors are destroyed, so an editor left alive
// by an earlier test still shows in the count.
int made = 0, alive = 0;

class CountedEditor final : public juce::AudioProcessorEditor
{
public:
    explicit CountedEditor (juce::AudioProcessor& p) : juce::AudioProcessorEditor (p)
    {
        ++made;
        ++alive;
        setSize (editorWidth, editorHeight);
    }

    ~CountedEditor() override { --alive; }
};

class ViewTestProcessor final : public juce::AudioProcessor
{
public:
    const juce::String getName() const override { return "ViewTest"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    bool hasEditor() const override { return mode == Mode::makesEditor; }
    juce::AudioProcessorEditor* createEditor() override
    {
        return mode == Mode::makesEditor ? new CountedEditor (*this) : nullptr;
    }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}
};
} // namespace

void reset (Mode newMode)
{
    mode = newMode;
    made = 0;
}

int editorsMade() { return made; }
int editorsAlive() { return alive; }

// The void* must point to a juce::AudioProcessor; the cast is unchecked.
juce::AudioProcessorEditor* activeEditorOf (void* processor)
{
    return static_cast<juce::AudioProcessor*> (processor)->getActiveEditor();
}

juce::AudioProcessor* makeProcessor()
{
    return mode == Mode::noProcessor ? nullptr : new ViewTestProcessor();
}
} // namespace CocoaViewTestProcessor

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return CocoaViewTestProcessor::makeProcessor();
}
