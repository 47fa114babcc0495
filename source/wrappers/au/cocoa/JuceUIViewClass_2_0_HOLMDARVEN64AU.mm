#import "JuceUIViewClass_2_0_HOLMDARVEN64AU.h"

@implementation JuceUIViewClass_2_0_HOLMDARVEN64AU

- (id) initWithFilter: (juce::AudioProcessor*) filterToUse
                withAU: (JuceAU*) auToUse
         withComponent: (juce::AudioProcessorEditor*) editorToUse
{
    const NSRect frame = editorToUse != nullptr
                           ? NSMakeRect (0, 0, AUEditorBridge::widthOf (*editorToUse),
                                         AUEditorBridge::heightOf (*editorToUse))
                           : NSMakeRect (0, 0, 0, 0);
    self = [super initWithFrame: frame];

    if (self != nil)
    {
        filter = filterToUse;
        au = auToUse;
        editorHandle = AUEditorBridge::makeHandle (editorToUse);
    }

    return self;
}

- (void) dealloc
{
    AUEditorBridge::deleteEditorAndHandle (editorHandle, filter);
    editorHandle = nullptr;
    [super dealloc];
}

- (juce::AudioProcessor*) filter
{
    return filter;
}

- (JuceAU*) audioUnit
{
    return au;
}

- (juce::AudioProcessorEditor*) editor
{
    return AUEditorBridge::editorOf (editorHandle);
}

@end
