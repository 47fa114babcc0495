// The Windows form of PluginEditorWindow (CMake picks it for Windows builds). The host hands
// its window as an HWND, the editor becomes a child window of it, and the host's GUI thread,
// which is the framework's message thread there, delivers the editor's messages through its
// own message loop: nothing is left for the idle calls to do.

#include "wrappers/vst2/PluginEditorWindow.h"

#include <juce_gui_basics/juce_gui_basics.h>

PluginEditorWindow::PluginEditorWindow (juce::AudioProcessor& p) : processor (p)
{
}

PluginEditorWindow::~PluginEditorWindow()
{
    close();
}

bool PluginEditorWindow::createEditorIfNeeded()
{
    if (editor != nullptr)
        return true;

    if (! processor.hasEditor())
        return false;

    editor = processor.createEditorIfNeeded();

    if (editor == nullptr)
        return false;

    // The editor paints its whole area: the window needs no transparency.
    editor->setOpaque (true);
    return true;
}

vst2::ERect* PluginEditorWindow::getRect()
{
    if (! createEditorIfNeeded())
        return nullptr;

    rect.top = 0;
    rect.left = 0;
    rect.bottom = (std::int16_t) editor->getHeight();
    rect.right = (std::int16_t) editor->getWidth();
    return &rect;
}

bool PluginEditorWindow::open (void* hostWindow)
{
    // Every opening gets a new editor, its animation at its first frame: one made earlier to
    // answer the host's size request, or left open by an open without a close, goes first.
    close();

    if (hostWindow == nullptr || ! createEditorIfNeeded())
        return false;

    // Given a native parent, the framework makes the editor's window a child of it.
    editor->setVisible (false);
    editor->addToDesktop (0, hostWindow);
    editor->setVisible (true);
    return true;
}

void PluginEditorWindow::close()
{
    if (editor == nullptr)
        return;

    juce::PopupMenu::dismissAllActiveMenus();

    // The processor forgets its editor before the editor goes.
    processor.editorBeingDeleted (editor);
    delete editor;
    editor = nullptr;
}

void PluginEditorWindow::idle()
{
}
