#pragma once

#if ! defined (GNUSTEP)
 #import <AppKit/AppKit.h>
#else
 #import <Foundation/Foundation.h>

/**
    Our own stand-in for AppKit's view base class, which GNUstep's Foundation doesn't have: an
    object with a frame rectangle. The Audio Unit view classes derive from it.
*/
@interface NSView : NSObject
{
    NSRect viewFrame;
}

- (id) initWithFrame: (NSRect) frame;
- (NSRect) frame;
- (void) setFrame: (NSRect) frame;

@end
#endif
