#include "wrappers/vst2/PluginEditorWindow.h"

#include "wrappers/shared/MessageLoopLock.h"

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

    editorEventLoop = std::make_unique<juce::SharedResourcePointer<HostDrivenEventLoop>>();
    editor = processor.createEditorIfNeeded();

    if (editor == nullptr)
    {
        editorEventLoop.reset();
        return false;
    }

    // The editor paints its whole area: the window needs no transparency.
    editor->setOpaque (true);
    return true;
}

vst2::ERect* PluginEditorWindow::getRect()
{
    // The loop first: taking it over waits for the plug-in's message thread, which needs the lock.
    const juce::SharedResourcePointer<HostDrivenEventLoop> eventLoop;
    const MessageLoopLock lock;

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
    const juce::SharedResourcePointer<HostDrivenEventLoop> eventLoop;
    const MessageLoopLock lock;

    // Every opening gets a new editor, its animation at its first frame: one made earlier to
    // answer the host's size request, or left open by an open without a close, goes first.
    close();

    if (hostWindow == nullptr || ! createEditorIfNeeded())
        return false;

    editor->setVisible (false);
    attachToHostWindow (hostWindow);
    editor->setVisible (true);
    return true;
}

void PluginEditorWindow::close()
{
    if (editor == nullptr)
        return;

    // Handing the loop back, when this editor was its last holder, waits for the plug-in's
    // message thread, which needs the lock: the loop goes after the lock is let go.
    const juce::SharedResourcePointer<HostDrivenEventLoop> eventLoop;
    const MessageLoopLock lock;

    juce::PopupMenu::dismissAllActiveMenus();
    detachFromHostWindow();

    // The processor forgets its editor before the editor goes.
    processor.editorBeingDeleted (editor);
    delete editor;
    editor = nullptr;

    editorEventLoop.reset();
}

void PluginEditorWindow::idle()
{
    // Without an open editor the plug-in's own message thread runs the loop.
    if (editor == nullptr)
        return;

    const juce::SharedResourcePointer<HostDrivenEventLoop> eventLoop;
    eventLoop->processPendingEvents();
}
