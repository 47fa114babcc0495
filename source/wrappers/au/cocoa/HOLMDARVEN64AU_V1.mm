#import "HOLMDARVEN64AU_V1.h"
#import "JuceUIViewClass_2_0_HOLMDARVEN64AU.h"

#include "AUEditorBridge.h"
#include "AudioUnitCalls.h"

namespace
{
/** The wrapper's private property with the processor and wrapper pointers (see JuceAU). */
constexpr AudioUnitPropertyID juceFilterObjectPropertyID = 0x1A45FFE9;
} // namespace

@implementation HOLMDARVEN64AU_V1

- (id) init
{
    return [super init];
}

- (void) dealloc
{
    [super dealloc];
}

- (unsigned) interfaceVersion
{
    return 0;
}

- (NSString*) description
{
    return [NSString stringWithString: @"HOLMDARVEN64"];
}

- (NSView*) uiViewForAudioUnit: (AudioUnit) inAudioUnit withSize: (NSSize) inPreferredSize
{
    (void) inPreferredSize;  // the editor has its own size

    void* pointers[2] = { nullptr, nullptr };
    std::uint32_t propertySize = sizeof (pointers);

    if (AudioUnitGetProperty (inAudioUnit, juceFilterObjectPropertyID, kAudioUnitScope_Global, 0,
                              pointers, &propertySize) != noErr
        || propertySize != sizeof (pointers))
        return nil;

    auto* filter = static_cast<juce::AudioProcessor*> (pointers[0]);
    auto* au = static_cast<JuceAU*> (pointers[1]);

    if (filter == nullptr)
        return nil;

    juce::AudioProcessorEditor* editor = AUEditorBridge::createEditorIfNeeded (*filter);

    if (editor == nullptr)
        return nil;

    return [[[JuceUIViewClass_2_0_HOLMDARVEN64AU alloc] initWithFilter: filter
                                                                  withAU: au
                                                           withComponent: editor] autorelease];
}

@end
