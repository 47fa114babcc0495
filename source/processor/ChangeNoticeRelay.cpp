#include "processor/ChangeNoticeRelay.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace
{
/** The editor refreshes at this period; a notice from another thread waits at most this long. */
constexpr int tickIntervalMs = 16;

/** The one message-thread timer that delivers every relay's marked notices. */
class RelayTicker final : private juce::Timer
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
            stopTimer();
    }

private:
    RelayTicker() = default;

    void timerCallback() override
    {
        const std::lock_guard<std::mutex> lock (relaysLock);

        for (auto* relay : relays)
            relay->deliverPending();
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
    RelayTicker::getInstance().remove (*this);
}

void ChangeNoticeRelay::post()
{
    if (handOff.isOnDeliveringThread())
        broadcaster.sendChangeMessage();
    else
        handOff.raise();
}

void ChangeNoticeRelay::deliverPending()
{
    if (handOff.take())
        broadcaster.sendChangeMessage();
}
