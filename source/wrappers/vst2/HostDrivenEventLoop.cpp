#include "wrappers/vst2/HostDrivenEventLoop.h"

#include "processor/ChangeNoticeRelay.h"

namespace juce
{
// Part of the framework's Linux messaging: delivers one pending message, if any.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

HostDrivenEventLoop::HostDrivenEventLoop()
{
    messageThread->stop();
    makeCallingThreadTheMessageThread();
}

HostDrivenEventLoop::~HostDrivenEventLoop()
{
    // The host's thread hands the loop back; it may end before the plug-in's thread delivers.
    ChangeNoticeRelay::releaseDeliveringThread();
    messageThread->start();
}

void HostDrivenEventLoop::processPendingEvents()
{
    // A host may idle its plug-ins from another thread than the one that opened them.
    makeCallingThreadTheMessageThread();

    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
}

void HostDrivenEventLoop::makeCallingThreadTheMessageThread()
{
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
}
