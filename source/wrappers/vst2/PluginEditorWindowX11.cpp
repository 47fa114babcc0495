// The X11 form of placing the editor in the host's window (CMake picks it for Linux builds).

// The X11 declarations of the framework's window system, to attach to the host's window.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "wrappers/vst2/PluginEditorWindow.h"

#include <juce_gui_basics/juce_gui_basics.h>

void PluginEditorWindow::attachToHostWindow (void* hostWindow)
{
    const auto parent = (::Window) reinterpret_cast<juce::pointer_sized_uint> (hostWindow);

    editor->addToDesktop (0, hostWindow);

    // The host may move or resize its window right after this call: the X server must know
    // that the editor's window is its child by then.
    auto* x11 = juce::X11Symbols::getInstance();
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    x11->xReparentWindow (display, (::Window) reinterpret_cast<juce::pointer_sized_uint> (editor->getWindowHandle()), parent, 0, 0);
    x11->xFlush (display);
}

void PluginEditorWindow::detachFromHostWindow()
{
    // The closing thread holds the host-driven loop, which made it the message thread already.
}
