// The Windows form of HostDrivenEventLoop (CMake picks it for Windows builds). The framework's
// messages wake only the thread whose message window it is, and that is the thread that made
// the first instance: a host may make it on a loader thread that has ended since, or that never
// reads its messages, and then nothing would deliver them, and an editor window made from the
// host's GUI thread would wait for ever for that thread to make it. So the host's thread that
// calls the editor opcodes becomes the message thread, and the framework moves its message
// window and everything queued for it there; the host's message loop serves it from then on.

#include "wrappers/vst2/HostDrivenEventLoop.h"

#include "wrappers/shared/GuardedWindowProcedure.h"

HostDrivenEventLoop::HostDrivenEventLoop()
{
    makeCallingThreadTheMessageThread();
}

// The host's thread stays the message thread when its editors have closed: it goes on reading
// its messages, and the editors' windows were its own.
HostDrivenEventLoop::~HostDrivenEventLoop() = default;

void HostDrivenEventLoop::processPendingEvents()
{
    // The host's message loop delivers them. An idle call from another thread than the editors'
    // takes nothing over: their windows' messages (painting among them) still come to that thread.
}

void HostDrivenEventLoop::makeCallingThreadTheMessageThread()
{
    // The one place where the framework's message window becomes this thread's (the framework
    // makes the first one with the first instance, on the thread that makes it).
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();

    // A moved message window is a new window: its procedure goes under the guard again.
    GuardedWindowProcedure::installOnMessageWindow();
}
