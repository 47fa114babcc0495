#pragma once

/*
    The framework calls of the Cocoa view classes, kept in plain C++: GCC's Objective-C++ front
    end can't take the framework's headers (it fails to encode their bit-fields in method
    types), so the .mm files see only these declarations and incomplete class types.
*/

namespace juce
{
class AudioProcessor;
class AudioProcessorEditor;
} // namespace juce

namespace AUEditorBridge
{
/** The processor's current editor, or a new one made by its createEditor; null if it has none. */
juce::AudioProcessorEditor* createEditorIfNeeded (juce::AudioProcessor& processor);

int widthOf (const juce::AudioProcessorEditor& editor);
int heightOf (const juce::AudioProcessorEditor& editor);

/** A weak reference to an editor: it answers null once the editor has been deleted. */
struct EditorHandle;

EditorHandle* makeHandle (juce::AudioProcessorEditor* editor);
juce::AudioProcessorEditor* editorOf (const EditorHandle* handle);

/** Deletes the editor if it still exists (telling its processor first), then the handle. */
void deleteEditorAndHandle (EditorHandle* handle, juce::AudioProcessor* processor);
} // namespace AUEditorBridge
