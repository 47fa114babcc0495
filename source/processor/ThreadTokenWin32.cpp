// The Windows form of ThreadToken (CMake picks it for Windows builds): a number of the library's
// own in a thread-local slot of the system's, which reads as 0 on every thread until the thread
// takes one. Reading the slot reads the thread's own block, without entering the kernel.

#include "processor/ThreadToken.h"

#include <windows.h>

#include <atomic>

namespace
{
/** The slot, taken when the library is loaded and given back when it is unloaded: the system
    then clears it on every thread, so that a later load's tokens meet none of this one's. */
struct TokenSlot
{
    const DWORD index = TlsAlloc();

    ~TokenSlot()
    {
        if (index != TLS_OUT_OF_INDEXES)
            TlsFree (index);
    }
};

const TokenSlot slot;

/** The last token given; tokens count up from 1 and are never given twice. */
std::atomic<ThreadToken::Value> lastToken { 0 };
} // namespace

ThreadToken::Value ThreadToken::current() noexcept
{
    // Without a slot (all the system's are taken) no thread has a token: nothing passes for another.
    if (slot.index == TLS_OUT_OF_INDEXES)
        return 0;

    return reinterpret_cast<Value> (TlsGetValue (slot.index));
}

ThreadToken::Value ThreadToken::take() noexcept
{
    auto token = current();

    if (token == 0 && slot.index != TLS_OUT_OF_INDEXES)
    {
        token = ++lastToken;
        TlsSetValue (slot.index, reinterpret_cast<void*> (token));
    }

    return token;
}
