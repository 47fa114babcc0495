#include "wrappers/vst2/PluginMessageThread.h"

#include "processor/ChangeNoticeRelay.h"
#include "wrappers/shared/FloatingPointGuard.h"
#include "wrappers/vst2/JuceInternals.h"
#include "wrappers/shared/MessageLoopLock.h"

namespace
{
constexpr int startTimeoutMs = 10000;
constexpr int idleSleepMs = 1;
} // namespace

PluginMessageThread::PluginMessageThread() : juce::Thread ("HOLMDARVEN message thread")
{
    start();
}

PluginMessageThread::~PluginMessageThread()
{
    stop();
}

void PluginMessageThread::start()
{
    if (isThreadRunning())
        return;

    started.reset();
    startThread (juce::Thread::Priority::high);

    // The framework must know its message thread before the first instance opens.
    started.wait (startTimeoutMs);
}

void PluginMessageThread::stop()
{
    signalThreadShouldExit();
    stopThread (-1);
}

void PluginMessageThread::run()
{
    // A thread starts with its creator's floating-point state, which a host may have left with
    // exceptions unmasked: the messages it delivers run under the plug-in's.
    const FloatingPointGuard floatingPointGuard;

    {
        const MessageLoopLock lock;
        juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
    }

    started.signal();

    while (! threadShouldExit())
    {
        bool delivered = false;

        {
            // One message at a time, so that a host thread making an editor waits for one at most.
            const MessageLoopLock lock;
            delivered = juce::dispatchNextMessageOnSystemQueue (true);
        }

        if (! delivered)
            juce::Thread::sleep (idleSleepMs);
    }

    // The next thread may be given this one's id: it must not pass for the message thread.
    ChangeNoticeRelay::releaseDeliveringThread();
}
