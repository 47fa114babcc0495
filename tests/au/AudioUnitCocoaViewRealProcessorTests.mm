// The Cocoa view factory over the plug-in's real processor: a view exactly when the processor
// gives an editor, carrying that editor at its own size.
#import "HOLMDARVEN64AU_V1.h"
#import "JuceUIViewClass_2_0_HOLMDARVEN64AU.h"

#include "AudioUnitTestHost.h"

namespace juce { class AudioProcessorEditor; }
juce::AudioProcessorEditor* activeEditorOf (void* processor);
int widthOf (juce::AudioProcessorEditor* editor);
int heightOf (juce::AudioProcessorEditor* editor);

using CocoaViewOverRealProcessor = AudioUnitTestHost;

TEST_F (CocoaViewOverRealProcessor, ViewExactlyWhenTheProcessorGivesAnEditor)
{
    NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
    HOLMDARVEN64AU_V1* factory = [[[HOLMDARVEN64AU_V1 alloc] init] autorelease];
    NSView* view = [factory uiViewForAudioUnit: unit withSize: NSMakeSize (1, 1)];
    void* processor = privatePointers().first;
    juce::AudioProcessorEditor* editor = activeEditorOf (processor);

    EXPECT_EQ (view == nil, editor == nullptr);

    if (view != nil)
    {
        EXPECT_EQ ([(JuceUIViewClass_2_0_HOLMDARVEN64AU*) view editor], editor);
        EXPECT_EQ ([view frame].size.width, widthOf (editor));
        EXPECT_EQ ([view frame].size.height, heightOf (editor));
    }

    [pool release];
    EXPECT_EQ (activeEditorOf (processor), nullptr) << "the view took its editor with it";
}
