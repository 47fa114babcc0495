// The Windows form of HostDrivenEventLoop (CMake picks it for Windows builds). There the host's
// GUI thread, which opens the plug-in, is the framework's message thread from the start, and the
// host's own message loop delivers the editor's messages: nothing is left to take over or to
// run from the idle calls.

#include "wrappers/vst2/HostDrivenEventLoop.h"

HostDrivenEventLoop::HostDrivenEventLoop() = default;

HostDrivenEventLoop::~HostDrivenEventLoop() = default;

void HostDrivenEventLoop::processPendingEvents()
{
}
