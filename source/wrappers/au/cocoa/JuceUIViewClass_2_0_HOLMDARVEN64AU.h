#pragma once

#import "NSView.h"

#include "AUEditorBridge.h"

class JuceAU;

/**
    The view that carries the plug-in's editor into an Audio Unit host. It owns the editor: when
    the view goes, the editor goes with it, unless the Audio Unit has already deleted it.
*/
@interface JuceUIViewClass_2_0_HOLMDARVEN64AU : NSView
{
    juce::AudioProcessor* filter;
    JuceAU* au;
    AUEditorBridge::EditorHandle* editorHandle;
}

- (id) initWithFilter: (juce::AudioProcessor*) filter
                withAU: (JuceAU*) au
         withComponent: (juce::AudioProcessorEditor*) editor;

- (juce::AudioProcessor*) filter;
- (JuceAU*) audioUnit;
/** The editor, or null once it has been deleted. */
- (juce::AudioProcessorEditor*) editor;

@end
