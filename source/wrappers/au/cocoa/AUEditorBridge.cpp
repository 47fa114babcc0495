/*
 * Implements the editor bridge in plain C++. The Objective-C++ view code holds an editor only
 * through an EditorHandle, whose SafePointer turns null once the editor is deleted elsewhere. The
 * view code makes the editor with createEditorIfNeeded, wraps it with makeHandle, reads it with
 * editorOf and ends with deleteEditorAndHandle.
 */
#include "AUEditorBridge.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace AUEditorBridge
{
struct EditorHandle
{
    // The SafePointer means JuceAU::deleteActiveEditor can delete the editor first without leaving
    // this pointer dangling.
    juce::Component::SafePointer<juce::AudioProcessorEditor> editor;
};

juce::AudioProcessorEditor* createEditorIfNeeded (juce::AudioProcessor& processor)
{
    return processor.createEditorIfNeeded();
}

int widthOf (const juce::AudioProcessorEditor& editor) { return editor.getWidth(); }
int heightOf (const juce::AudioProcessorEditor& editor) { return editor.getHeight(); }

EditorHandle* makeHandle (juce::AudioProcessorEditor* editor)
{
    return new EditorHandle { editor };
}

juce::AudioProcessorEditor* editorOf (const EditorHandle* handle)
{
    return handle != nullptr ? handle->editor.getComponent() : nullptr;
}

void deleteEditorAndHandle (EditorHandle* handle, juce::AudioProcessor* processor)
{
    if (handle == nullptr)
        return;

    // An editor that still exists still has its processor: the Audio Unit deletes the editor
    // before the processor.
    if (auto* editor = handle->editor.getComponent())
    {
        // A null processor still lets the editor be deleted.
        if (processor != nullptr)
            processor->editorBeingDeleted (editor);

        delete editor;
    }

    // The handle is freed whether or not its editor still existed.
    delete handle;
}
} // namespace AUEditorBridge
