#pragma once

#import "AUCocoaUIBase.h"

/**
    The Cocoa view factory of the plug-in's Audio Unit: a host that reads the unit's Cocoa view
    property finds this class by name and asks it for the editor view.
*/
@interface HOLMDARVEN64AU_V1 : NSObject <AUCocoaUIBase>
{
}

- (id) init;
- (void) dealloc;
- (unsigned) interfaceVersion;
- (NSString*) description;
- (NSView*) uiViewForAudioUnit: (AudioUnit) inAudioUnit withSize: (NSSize) inPreferredSize;

@end
