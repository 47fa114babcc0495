// The Windows form of HostDrivenEventLoop (CMake picks it for Windows builds). The framework's
// messages wake only the thread whose message window it is, and the framework makes and destroys
// windows on its message thread, or has that thread do it and waits. The thread that made the
// first instance may be a host's loader thread that has ended since, or that never reads its
// messages; so the host's thread that opens or closes an editor's window becomes the message
// thread first, the framework moving its message window and everything queued for it there, and
// the host's message loop serves it from then on. A thread that only asks for an editor's size
// (a loader, a scanner) takes nothing over: that editor has no window, and such a thread may end
// or never read its messages.

#include "wrappers/vst2/HostDrivenEventLoop.h"

#include "wrappers/shared/GuardedWindowProcedure.h"
#include "wrappers/shared/MessageLoopLock.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <windows.h>

namespace
{
/** Whether the thread shows a window of the framework's (an editor's, in a host's window). */
bool showsFrameworkWindow (DWORD thread)
{
    auto& desktop = juce::Desktop::getInstance();

    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* peer = desktop.getComponent (i)->getPeer())
            if (GetWindowThreadProcessId (static_cast<HWND> (peer->getNativeHandle()), nullptr) == thread)
                return true;

    return false;
}
} // namespace

HostDrivenEventLoop::HostDrivenEventLoop() = default;

// The host's thread stays the message thread when its editors have closed: it goes on reading
// its messages, and the editors' windows were its own.
HostDrivenEventLoop::~HostDrivenEventLoop() = default;

void HostDrivenEventLoop::processPendingEvents()
{
    // The host's message loop delivers them. But a host may have opened and closed an editor on
    // another thread meanwhile, which has kept the message window and may have ended or stopped
    // reading its messages: the thread that idles an editor it shows takes it back then, unless
    // the message thread shows one too.
    const MessageLoopLock lock;
    const auto messageThread = juce::MessageManager::getInstance()->getCurrentMessageThread();

    if (showsFrameworkWindow (GetCurrentThreadId()) && ! showsFrameworkWindow ((DWORD) (juce::pointer_sized_int) messageThread))
        makeCallingThreadTheMessageThread();
}

void HostDrivenEventLoop::makeCallingThreadTheMessageThread()
{
    const MessageLoopLock lock;

    // The one place where the framework's message window becomes this thread's (the framework
    // makes the first one with the first instance, on the thread that makes it).
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();

    // A moved message window is a new window: its procedure goes under the guard again.
    GuardedWindowProcedure::installOnMessageWindow();
}
