// The Windows form of placing the editor in the host's window (CMake picks it for Windows
// builds). The host hands its window as an HWND, and given a native parent the framework makes
// the editor's window a child of it.

#include "wrappers/vst2/PluginEditorWindow.h"

#include <juce_gui_basics/juce_gui_basics.h>

void PluginEditorWindow::attachToHostWindow (void* hostWindow)
{
    editor->addToDesktop (0, hostWindow);
}
