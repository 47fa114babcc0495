#include "wrappers/vst2/HostDrivenEventLoop.h"

#include "processor/ChangeNoticeRelay.h"
#include "wrappers/vst2/JuceInternals.h"
#include "wrappers/shared/MessageLoopLock.h"

HostDrivenEventLoop::HostDrivenEventLoop()
{
    // Not under the lock: the plug-in's thread may be waiting for it to deliver one more message.
    messageThread->stop();

    const MessageLoopLock lock;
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
    // Another host thread may be making or deleting an editor meanwhile; this waits for it.
    const MessageLoopLock lock;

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
