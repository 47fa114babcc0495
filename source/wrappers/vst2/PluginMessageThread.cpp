#include "wrappers/vst2/PluginMessageThread.h"

#include "processor/ChangeNoticeRelay.h"
#include "wrappers/vst2/JuceInternals.h"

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
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
    started.signal();

    while (! threadShouldExit())
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (idleSleepMs);

    // The next thread may be given this one's id: it must not pass for the message thread.
    ChangeNoticeRelay::releaseDeliveringThread();
}
