#include "processor/ChangeNoticeRelay.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace
{
/** The editor refreshes at this period; a notice from another thread waits at most this long. */
constexpr int tickIntervalMs = 16;

/** The registry of the library's relays, and their deliveries on the message thread: at each
    tick of its timer, and at the loop's next turn when a notice is marked there. */
class RelayTicker final : private juce::Timer,
                          private juce::AsyncUpdater
{
public:
    static RelayTicker& getInstance()
    {
        // Lives until the library is unloaded, long after the framework has stopped its timer
        // thread: a tick may still be starting on the message thread when the last relay
        // goes on another thread.
        static RelayTicker instance;
        return instance;
    }

    void add (ChangeNoticeRelay& relay)
    {
        const std::lock_guard<std::mutex> lock (relaysLock);
        relays.push_back (&relay);

        // Without a message manager there is no loop to run the ticks; marks then wait.
        if (! isTimerRunning() && juce::MessageManager::getInstanceWithoutCreating() != nullptr)
            startTimer (tickIntervalMs);
    }

    void remove (ChangeNoticeRelay& relay)
    {
        const std::lock_guard<std::mutex> lock (relaysLock);
        relays.erase (std::remove (relays.begin(), relays.end(), &relay), relays.end());

        if (relays.empty())
        {
            stopTimer();
            // Asked for now, a delivery could go with the framework's queue if the framework
            // shuts down, and none could be asked for again.
            cancelPendingUpdate();
        }
    }

    void deliverSoon() { triggerAsyncUpdate(); }

    /** Calls function for every registered relay, under the registry's lock. */
    template <typename Function>
    void forEachRelay (Function&& function)
    {
        const std::lock_guard<std::mutex> lock (relaysLock);

        for (auto* relay : relays)
            function (*relay);
    }

private:
    RelayTicker() = default;

    void timerCallback() override { deliverAll(); }
    void handleAsyncUpdate() override { deliverAll(); }

    void deliverAll()
    {
        forEachRelay ([] (ChangeNoticeRelay& relay) { relay.deliverPending(); });
    }

    std::mutex relaysLock;
    std::vector<ChangeNoticeRelay*> relays;
};
} // namespace

ChangeNoticeRelay::ChangeNoticeRelay (juce::ChangeBroadcaster& b) : broadcaster (b)
{
    if (juce::MessageManager::existsAndIsCurrentThread())
        handOff.claimDeliveringThread();

    RelayTicker::getInstance().add (*this);
}

ChangeNoticeRelay::~ChangeNoticeRelay()
{
    stop();
}

void ChangeNoticeRelay::post()
{
    handOff.raise();

    if (handOff.isOnDeliveringThread())
        RelayTicker::getInstance().deliverSoon();
}

void ChangeNoticeRelay::deliverPending()
{
    if (handOff.take())
        broadcaster.sendSynchronousChangeMessage();
}

void ChangeNoticeRelay::stop()
{
    RelayTicker::getInstance().remove (*this);
}

void ChangeNoticeRelay::releaseDeliveringThread()
{
    RelayTicker::getInstance().forEachRelay ([] (ChangeNoticeRelay& relay) { relay.handOff.releaseDeliveringThread(); });
}
