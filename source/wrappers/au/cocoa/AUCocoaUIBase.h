#pragma once

#import "NSView.h"

#include "AudioUnitTypes.h"

/**
    What a host asks of an Audio Unit's Cocoa view factory, whose class it finds by the name
    the unit gives in its Cocoa view property (our own declaration of the protocol).
*/
@protocol AUCocoaUIBase

- (unsigned) interfaceVersion;
- (NSView*) uiViewForAudioUnit: (AudioUnit) inAudioUnit withSize: (NSSize) inPreferredSize;

@end
