#pragma once

#include "wrappers/vst2/HostDrivenEventLoop.h"
#include "wrappers/vst2/VstBinaryInterface.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

/**
    The host's side of one instance's editor: it creates the processor's editor when the host
    asks for its size or opens it, places it in the host's window (an X11 window on Linux, an
    HWND on Windows), and deletes it, telling the processor first, when the host closes the
    window or the instance. All on the host's thread, which is the message thread while the
    editor lives. A host may make and close other instances' editors on other threads meanwhile
    (a scanner, a preset preview): making and deleting an editor holds the MessageLoopLock, as
    every delivery of the framework's messages that the plug-in runs itself does, so no timer or
    notice meets one half-made or half-deleted.
*/
class PluginEditorWindow final
{
public:
    explicit PluginEditorWindow (juce::AudioProcessor& processor);
    ~PluginEditorWindow();

    /** The editor's rectangle, for the host to size its window; null when there is no editor. */
    vst2::ERect* getRect();

    /** Opens the editor inside the host's window (an X11 window id or an HWND); false without
        an editor. */
    bool open (void* hostWindow);

    /** Deletes the editor, if one is open. */
    void close();

    /** Runs the framework's pending messages: the editor draws, animates and answers. */
    void idle();

    juce::AudioProcessorEditor* getEditor() const noexcept { return editor; }

private:
    bool createEditorIfNeeded();

    /** Makes the editor's window a child of the host's. Each platform has its own form. */
    void attachToHostWindow (void* hostWindow);

    /** Readies the editor's window, if it has one, to go with the editor. Each platform has its
        own form. */
    void detachFromHostWindow();

    juce::AudioProcessor& processor;
    juce::AudioProcessorEditor* editor = nullptr;

    // Keeps the host's thread the message thread for as long as the editor lives.
    std::unique_ptr<juce::SharedResourcePointer<HostDrivenEventLoop>> editorEventLoop;

    vst2::ERect rect {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginEditorWindow)
};
