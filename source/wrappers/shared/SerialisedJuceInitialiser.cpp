#include "wrappers/shared/SerialisedJuceInitialiser.h"

#include "wrappers/shared/GuardedWindowProcedure.h"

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

    // On Windows the framework's message window now exists, and the host's loop calls it.
    GuardedWindowProcedure::installOnMessageWindow();
}

SerialisedJuceInitialiser::~SerialisedJuceInitialiser()
{
    const std::lock_guard<std::mutex> lock (initialiserLock());
    initialiser.reset();
}
