#include "wrappers/shared/MessageLoopLock.h"

#include <mutex>

namespace
{
std::recursive_mutex& messageLoopMutex()
{
    // Lives until the library is unloaded: a host may close its last instance on any thread.
    static std::recursive_mutex mutex;
    return mutex;
}
} // namespace

MessageLoopLock::MessageLoopLock()
{
    messageLoopMutex().lock();
}

MessageLoopLock::~MessageLoopLock()
{
    messageLoopMutex().unlock();
}
