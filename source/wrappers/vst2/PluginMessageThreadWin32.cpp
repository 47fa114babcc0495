// The Windows form of PluginMessageThread (CMake picks it for Windows builds). There the thread
// that opens the first instance, the host's GUI thread, makes the framework's message window,
// and the host's own message loop delivers everything posted to it: change notices, timers,
// repaints. The plug-in runs no message thread of its own, so this one is never started.

#include "wrappers/vst2/PluginMessageThread.h"

PluginMessageThread::PluginMessageThread() : juce::Thread ("HOLMDARVEN message thread")
{
}

PluginMessageThread::~PluginMessageThread() = default;

void PluginMessageThread::start()
{
}

void PluginMessageThread::stop()
{
}

void PluginMessageThread::run()
{
}
