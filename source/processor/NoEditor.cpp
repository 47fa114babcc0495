// The processor's editor calls for a binary built without the editor layer.

#include "processor/QuenbrookAudioProcessor.h"

juce::AudioProcessorEditor* QuenbrookAudioProcessor::createEditor() { return nullptr; }

bool QuenbrookAudioProcessor::hasEditor() const { return false; }
