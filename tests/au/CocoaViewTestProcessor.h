#pragma once

/*
    The processor behind the Cocoa view tests, reached from Objective-C++ without the framework's
    headers (see AUEditorBridge.h): its createPluginFilter makes a processor whose editor, if any,
    counts itself.
*/

namespace juce
{
class AudioProcessor;
class AudioProcessorEditor;
} // namespace juce

namespace CocoaViewTestProcessor
{
enum class Mode { makesEditor, givesNoEditor, noProcessor };

constexpr int editorWidth = 321, editorHeight = 123;

void reset (Mode mode);
int editorsMade();
int editorsAlive();
juce::AudioProcessorEditor* activeEditorOf (void* processor);
} // namespace CocoaViewTestProcessor
