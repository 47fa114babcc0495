// Framework calls for AudioUnitCocoaViewRealProcessorTests.mm, which can't include the framework.
#include <juce_audio_processors/juce_audio_processors.h>

juce::AudioProcessorEditor* activeEditorOf (void* processor)
{
    return static_cast<juce::AudioProcessor*> (processor)->getActiveEditor();
}

int widthOf (juce::AudioProcessorEditor* editor) { return editor->getWidth(); }
int heightOf (juce::AudioProcessorEditor* editor) { return editor->getHeight(); }
