#include "wrappers/shared/SerialisedJuceInitialiser.h"

#include <mutex>

namespace
{
std::mutex& initialiserLock()
{
    static std::mutex lock;
    return lock;
}
} // namespace

SerialisedJuceInitialiser::SerialisedJuceInitialiser()
{
    const std::lock_guard<std::mutex> lock (initialiserLock());
    initialiser.emplace();
}

SerialisedJuceInitialiser::~SerialisedJuceInitialiser()
{
    const std::lock_guard<std::mutex> lock (initialiserLock());
    initialiser.reset();
}
