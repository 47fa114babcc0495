#import "NSView.h"

@implementation NSView

- (id) initWithFrame: (NSRect) frame
{
    self = [super init];

    if (self != nil)
        viewFrame = frame;

    return self;
}

- (NSRect) frame
{
    return viewFrame;
}

- (void) setFrame: (NSRect) frame
{
    viewFrame = frame;
}

@end
