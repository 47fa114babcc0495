#include "wrappers/vst2/HostDrivenEventLoop.h"

#include "processor/ChangeNoticeRelay.h"
#include "wrappers/vst2/JuceInternals.h"

HostDrivenEventLoop::HostDrivenEventLoop()
{
    messageThread->stop();
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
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
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();

    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
}
