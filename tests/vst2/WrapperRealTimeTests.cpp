// The wrapper's audio path: no allocation, and no lock but the processor's callback lock,
// which the wrapper holds around every block. This binary replaces the global allocation
// functions and interposes the mutex calls, and counts what the watched thread does.

#include "processor/QuenbrookAudioProcessor.h"
#include "wrappers/vst2/JuceVSTWrapper.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <new>
#include <vector>

extern "C" void* __libc_malloc (size_t);
extern "C" void* __libc_calloc (size_t, size_t);
extern "C" void* __libc_realloc (void*, size_t);
extern "C" void* __libc_memalign (size_t, size_t);
extern "C" void __libc_free (void*);

namespace
{
thread_local bool watching = false;
std::atomic<int> allocations { 0 }, locks { 0 }, waits { 0 };

inline void count (std::atomic<int>& counter) noexcept
{
    if (watching)
        counter.fetch_add (1, std::memory_order_relaxed);
}

using MutexCall = int (*) (pthread_mutex_t*);
using WaitCall = int (*) (pthread_cond_t*, pthread_mutex_t*);
MutexCall realLock = nullptr, realTryLock = nullptr;
WaitCall realWait = nullptr;

__attribute__ ((constructor)) void findRealLockCalls()
{
    realLock = reinterpret_cast<MutexCall> (dlsym (RTLD_NEXT, "pthread_mutex_lock"));
    realTryLock = reinterpret_cast<MutexCall> (dlsym (RTLD_NEXT, "pthread_mutex_trylock"));
    realWait = reinterpret_cast<WaitCall> (dlvsym (RTLD_NEXT, "pthread_cond_wait", "GLIBC_2.3.2"));
}

struct Watch
{
    Watch()
    {
        allocations = 0;
        locks = 0;
        waits = 0;
        watching = true;
    }

    ~Watch() { watching = false; }
};

vst2::IntPtr quietHost (vst2::AEffect*, std::int32_t opcode, std::int32_t, vst2::IntPtr, void*, float)
{
    return opcode == vst2::audioMasterVersion ? vst2::vstVersion2400 : 0;
}
} // namespace

extern "C"
{
void* malloc (size_t n) { count (allocations); return __libc_malloc (n); }
void* calloc (size_t n, size_t size) { count (allocations); return __libc_calloc (n, size); }
void* realloc (void* p, size_t n) { count (allocations); return __libc_realloc (p, n); }
void* aligned_alloc (size_t alignment, size_t n) { count (allocations); return __libc_memalign (alignment, n); }
void* memalign (size_t alignment, size_t n) { count (allocations); return __libc_memalign (alignment, n); }
void free (void* p) { __libc_free (p); }

int posix_memalign (void** result, size_t alignment, size_t n)
{
    count (allocations);
    *result = __libc_memalign (alignment, n);
    return *result != nullptr ? 0 : ENOMEM;
}

int pthread_mutex_lock (pthread_mutex_t* m) { count (locks); return realLock (m); }
int pthread_mutex_trylock (pthread_mutex_t* m) { count (locks); return realTryLock (m); }
int pthread_cond_wait (pthread_cond_t* c, pthread_mutex_t* m) { count (waits); return realWait (c, m); }
}

void* operator new (size_t n)
{
    count (allocations);
    if (void* p = __libc_malloc (n == 0 ? 1 : n))
        return p;
    throw std::bad_alloc();
}

void* operator new[] (size_t n) { return operator new (n); }
void* operator new (size_t n, const std::nothrow_t&) noexcept { count (allocations); return __libc_malloc (n == 0 ? 1 : n); }
void* operator new[] (size_t n, const std::nothrow_t&) noexcept { count (allocations); return __libc_malloc (n == 0 ? 1 : n); }
void operator delete (void* p) noexcept { __libc_free (p); }
void operator delete[] (void* p) noexcept { __libc_free (p); }
void operator delete (void* p, size_t) noexcept { __libc_free (p); }
void operator delete[] (void* p, size_t) noexcept { __libc_free (p); }

TEST (WrapperRealTime, ProcessingTakesOnlyTheCallbackLockAndAllocatesNothing)
{
    constexpr int blockSize = 256, numBlocks = 40;
    auto* effect = JuceVSTWrapper::createEffect (quietHost);
    ASSERT_NE (effect, nullptr);

    effect->dispatcher (effect, vst2::effSetSampleRate, 0, 0, nullptr, 48000.0f);
    effect->dispatcher (effect, vst2::effSetBlockSize, 0, blockSize, nullptr, 0.0f);
    effect->dispatcher (effect, vst2::effMainsChanged, 0, 1, nullptr, 0.0f);

    juce::Random random (3);
    // Room for the longer-than-announced block at the end.
    std::vector<float> left (blockSize * (numBlocks + 3)), right (left.size()), outLeft (left.size()), outRight (left.size());
    for (size_t i = 0; i < left.size(); ++i)
    {
        left[i] = random.nextFloat() - 0.5f;
        right[i] = random.nextFloat() - 0.5f;
    }

    int calls = 0;
    {
        Watch w;

        for (size_t start = 0; start < (size_t) (blockSize * numBlocks); start += blockSize)
        {
            float* ins[] = { left.data() + start, right.data() + start };
            float* outs[] = { outLeft.data() + start, outRight.data() + start };
            effect->processReplacing (effect, ins, outs, blockSize);   // out of place
            effect->processReplacing (effect, outs, outs, blockSize);  // in place
            effect->process (effect, ins, outs, blockSize / 2);         // accumulating, shorter
            effect->processReplacing (effect, ins, outs, blockSize * 3); // longer than announced
            calls += 4;
        }

        EXPECT_EQ (allocations.load(), 0);
        EXPECT_EQ (locks.load(), calls); // the callback lock, once per call
        EXPECT_EQ (waits.load(), 0);
    }

    effect->dispatcher (effect, vst2::effClose, 0, 0, nullptr, 0.0f);
}
