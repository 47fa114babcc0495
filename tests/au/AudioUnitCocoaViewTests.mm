// The Cocoa view factory as a host uses it: found by the class name in the Audio Unit's Cocoa
// view property, asked for the editor view of an open unit.
#import "HOLMDARVEN64AU_V1.h"
#import "JuceUIViewClass_2_0_HOLMDARVEN64AU.h"

#include "AudioUnitTestHost.h"
#include "CocoaViewTestProcessor.h"

#include <string>

using CocoaViewTestProcessor::Mode;

namespace
{
class CocoaViewFactory : public AudioUnitTestHost
{
protected:
    void SetUp() override
    {
        pool = [[NSAutoreleasePool alloc] init];
        CocoaViewTestProcessor::reset (Mode::makesEditor);
        AudioUnitTestHost::SetUp();
    }

    void TearDown() override
    {
        AudioUnitTestHost::TearDown();
        [pool release];
    }

    /** The factory a host makes: the class named by the unit's Cocoa view property. */
    id<AUCocoaUIBase> makeFactory()
    {
        AudioUnitCocoaViewInfo info;
        EXPECT_EQ (getProperty (kAudioUnitProperty_CocoaUI, info), noErr);
        Class factoryClass = NSClassFromString ([NSString stringWithUTF8String: info.mCocoaAUViewClass.c_str()]);
        EXPECT_NE (factoryClass, Nil) << info.mCocoaAUViewClass;
        return [[[factoryClass alloc] init] autorelease];
    }

    /** Builds a view inside its own pool and hands it back retained. */
    JuceUIViewClass_2_0_HOLMDARVEN64AU* retainedView (AudioUnit target)
    {
        NSAutoreleasePool* inner = [[NSAutoreleasePool alloc] init];
        id<AUCocoaUIBase> factory = makeFactory();
        NSView* view = [factory uiViewForAudioUnit: target withSize: NSMakeSize (10, 10)];
        [view retain];
        [inner release];
        return (JuceUIViewClass_2_0_HOLMDARVEN64AU*) view;
    }

    NSAutoreleasePool* pool = nil;
};

std::string text (NSString* s) { return s != nil ? std::string ([s UTF8String]) : std::string ("(nil)"); }
} // namespace

TEST_F (CocoaViewFactory, IsAnNSObjectWithTheAudioUnitViewProtocolAndFixedAnswers)
{
    id factory = makeFactory();
    ASSERT_NE (factory, nil);
    EXPECT_TRUE ([factory isKindOfClass: [NSObject class]]);
    EXPECT_TRUE ([[factory class] conformsToProtocol: @protocol (AUCocoaUIBase)]);
    EXPECT_EQ ([factory interfaceVersion], 0u);

    NSString* first = [factory description];
    NSString* second = [factory description];
    EXPECT_EQ (text (first), "HOLMDARVEN64");
    EXPECT_EQ (text (second), "HOLMDARVEN64");
    EXPECT_NE (first, second) << "a new string on every call";
}

TEST_F (CocoaViewFactory, ViewCarriesTheProcessorTheWrapperAndTheEditorAtTheEditorsSize)
{
    const auto [processor, wrapper] = privatePointers();
    JuceUIViewClass_2_0_HOLMDARVEN64AU* view = retainedView (unit);

    ASSERT_NE (view, nil);
    EXPECT_EQ (text (NSStringFromClass ([view class])), "JuceUIViewClass_2_0_HOLMDARVEN64AU");
    EXPECT_TRUE ([view isKindOfClass: [NSView class]]);
    EXPECT_EQ ((void*) [view filter], processor);
    EXPECT_EQ ((void*) [view audioUnit], wrapper);
    EXPECT_EQ ([view editor], CocoaViewTestProcessor::activeEditorOf (processor));
    EXPECT_EQ ([view frame].size.width, CocoaViewTestProcessor::editorWidth) << "not the size the host asked for";
    EXPECT_EQ ([view frame].size.height, CocoaViewTestProcessor::editorHeight);
    EXPECT_EQ (CocoaViewTestProcessor::editorsAlive(), 1);

    // The view owns the editor.
    [view release];
    EXPECT_EQ (CocoaViewTestProcessor::editorsAlive(), 0);
    EXPECT_EQ (CocoaViewTestProcessor::activeEditorOf (processor), nullptr);
}

TEST_F (CocoaViewFactory, ASecondViewSharesTheProcessorsEditor)
{
    JuceUIViewClass_2_0_HOLMDARVEN64AU* first = retainedView (unit);
    JuceUIViewClass_2_0_HOLMDARVEN64AU* second = retainedView (unit);
    ASSERT_NE (first, nil);
    ASSERT_NE (second, nil);
    EXPECT_EQ (CocoaViewTestProcessor::editorsMade(), 1);
    EXPECT_EQ ([first editor], [second editor]);

    [first release];
    EXPECT_EQ ([second editor], nullptr) << "the editor went with the first view";
    [second release];
    EXPECT_EQ (CocoaViewTestProcessor::editorsAlive(), 0);
}

TEST_F (CocoaViewFactory, ClosingTheUnitBeforeTheViewDeletesTheEditorOnce)
{
    JuceUIViewClass_2_0_HOLMDARVEN64AU* view = retainedView (unit);
    ASSERT_NE (view, nil);

    closeUnit();
    EXPECT_EQ (CocoaViewTestProcessor::editorsAlive(), 0);
    EXPECT_EQ ([view editor], nullptr);
    [view release];
    EXPECT_EQ (CocoaViewTestProcessor::editorsAlive(), 0);
}

namespace
{
ComponentResult refusingEntry (ComponentParameters* params, void*)
{
    return params->what == kComponentOpenSelect ? noErr : kAudioUnitErr_InvalidProperty;
}
} // namespace

TEST_F (CocoaViewFactory, GivesNoViewWithoutAPropertyAProcessorOrAnEditor)
{
    ComponentInstanceRecord refusing { refusingEntry, nullptr, AudioUnitComponent::description };
    EXPECT_EQ (retainedView (&refusing), nil) << "the private property can't be read";
    EXPECT_EQ (retainedView (nullptr), nil) << "no unit at all";

    CocoaViewTestProcessor::reset (Mode::givesNoEditor);
    EXPECT_EQ (retainedView (unit), nil) << "no editor";

    closeUnit();
    CocoaViewTestProcessor::reset (Mode::noProcessor);
    ASSERT_EQ (OpenAComponent (HOLMDARVEN64AUEntry, AudioUnitComponent::description, &unit), noErr);
    EXPECT_EQ (retainedView (unit), nil) << "no processor";
    EXPECT_EQ (CocoaViewTestProcessor::editorsMade(), 0);
}
