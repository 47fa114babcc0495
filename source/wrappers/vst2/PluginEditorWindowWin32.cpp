// The Windows form of placing the editor in the host's window (CMake picks it for Windows
// builds). The host hands its window as an HWND, and given a native parent the framework makes
// the editor's window a child of it, its procedure under the floating-point guard.

#include "wrappers/vst2/PluginEditorWindow.h"

#include "wrappers/shared/GuardedWindowProcedure.h"

#include <juce_gui_basics/juce_gui_basics.h>

void PluginEditorWindow::attachToHostWindow (void* hostWindow)
{
    // The editor's window is the host's thread's, as its parent is: the framework makes it on
    // its message thread. Another thread may have become that since this thread did (one that
    // asked for the editor's size while loading the plug-in, and never reads its messages).
    HostDrivenEventLoop::makeCallingThreadTheMessageThread();
    editor->addToDesktop (0, hostWindow);

    // The host's message loop paints the editor and passes it the mouse through its window
    // procedure, not through the plug-in's entries.
    GuardedWindowProcedure::install (editor->getWindowHandle());
}

void PluginEditorWindow::detachFromHostWindow()
{
    // The framework destroys the window on its message thread, or has that thread do it and
    // waits: that thread would wait in turn for this one's MessageLoopLock to deliver it. The
    // window is this thread's, as the host closes it where it opened it; another thread may have
    // become the message thread since (one that opened and closed an editor of its own).
    if (editor->isOnDesktop())
        HostDrivenEventLoop::makeCallingThreadTheMessageThread();
}
