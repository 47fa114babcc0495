// The processor's editor calls, made with the editor layer so that the processor's library holds
// no GUI component.

#include "editor/QuenbrookAudioProcessorEditor.h"
#include "processor/QuenbrookAudioProcessor.h"

juce::AudioProcessorEditor* QuenbrookAudioProcessor::createEditor()
{
    return new QuenbrookAudioProcessorEditor (this);
}

bool QuenbrookAudioProcessor::hasEditor() const { return true; }
