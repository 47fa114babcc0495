// The audio thread must neither allocate nor lock. This binary replaces the global allocation
// functions and interposes the mutex calls, and counts what the watched thread does while
// blocks are processed.
#include "SignalTestSupport.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <pthread.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <new>

extern "C" void* __libc_malloc (size_t);
extern "C" void* __libc_calloc (size_t, size_t);
extern "C" void* __libc_realloc (void*, size_t);
extern "C" void* __libc_memalign (size_t, size_t);
extern "C" void __libc_free (void*);

namespace
{
thread_local bool watching = false;
std::atomic<int> allocations { 0 }, locks { 0 };

inline void countAllocation() noexcept
{
    if (watching)
        allocations.fetch_add (1, std::memory_order_relaxed);
}

inline void countLock() noexcept
{
    if (watching)
        locks.fetch_add (1, std::memory_order_relaxed);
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

/** Counts allocations and lock calls made by this thread between construction and check. */
struct Watch
{
    Watch()
    {
        allocations = 0;
        locks = 0;
        watching = true;
    }

    ~Watch() { watching = false; }
};
} // namespace

extern "C"
{
void* malloc (size_t n) { countAllocation(); return __libc_malloc (n); }
void* calloc (size_t n, size_t size) { countAllocation(); return __libc_calloc (n, size); }
void* realloc (void* p, size_t n) { countAllocation(); return __libc_realloc (p, n); }
void* aligned_alloc (size_t alignment, size_t n) { countAllocation(); return __libc_memalign (alignment, n); }
void* memalign (size_t alignment, size_t n) { countAllocation(); return __libc_memalign (alignment, n); }
void free (void* p) { __libc_free (p); }

int posix_memalign (void** result, size_t alignment, size_t n)
{
    countAllocation();
    *result = __libc_memalign (alignment, n);
    return *result != nullptr ? 0 : ENOMEM;
}

int pthread_mutex_lock (pthread_mutex_t* m) { countLock(); return realLock (m); }
int pthread_mutex_trylock (pthread_mutex_t* m) { countLock(); return realTryLock (m); }
int pthread_cond_wait (pthread_cond_t* c, pthread_mutex_t* m) { countLock(); return realWait (c, m); }
}

void* operator new (size_t n)
{
    countAllocation();
    if (void* p = __libc_malloc (n == 0 ? 1 : n))
        return p;
    throw std::bad_alloc();
}

void* operator new[] (size_t n) { return operator new (n); }
void* operator new (size_t n, const std::nothrow_t&) noexcept { countAllocation(); return __libc_malloc (n == 0 ? 1 : n); }
void* operator new[] (size_t n, const std::nothrow_t&) noexcept { countAllocation(); return __libc_malloc (n == 0 ? 1 : n); }
void operator delete (void* p) noexcept { __libc_free (p); }
void operator delete[] (void* p) noexcept { __libc_free (p); }
void operator delete (void* p, size_t) noexcept { __libc_free (p); }
void operator delete[] (void* p, size_t) noexcept { __libc_free (p); }

TEST (RealTime, WatchSeesAllocationsAndLocks)
{
    std::mutex m;
    {
        Watch w;
        auto* v = new std::vector<int> (100);
        delete v;
        std::lock_guard<std::mutex> guard (m);
        EXPECT_GE (allocations.load(), 2);
        EXPECT_GE (locks.load(), 1);
    }
}

TEST (RealTime, ProcessBlockNeitherAllocatesNorLocks)
{
    using namespace signaltest;

    struct Setting
    {
        float attack, sustain, onOff;
    };

    constexpr int blockSize = 512;
    auto left = percussive (blockSize * 40, 0);
    auto right = percussive (blockSize * 40, 1);
    right[(size_t) blockSize * 20 + 5] = std::numeric_limits<float>::quiet_NaN(); // a recovery too

    for (const Setting s : { Setting { 0.5f, 0.5f, 1.0f }, Setting { 1.0f, 1.0f, 1.0f },
                             Setting { 0.0f, 0.0f, 1.0f }, Setting { 0.3f, 0.7f, 0.0f } })
    {
        QuenbrookAudioProcessor p;
        p.setParameter (QuenbrookAudioProcessor::attackParam, s.attack);
        p.setParameter (QuenbrookAudioProcessor::sustainParam, s.sustain);
        p.setParameter (QuenbrookAudioProcessor::onOffParam, s.onOff);
        prepare (p, blockSize);

        std::vector<float> l = left, r = right, quiet (blockSize, 0.0f), longer (blockSize + 1, 0.5f);
        float* quietChannels[] = { quiet.data(), r.data() };
        float* longChannels[] = { longer.data(), longer.data() };
        juce::AudioBuffer<float> quietBuffer (quietChannels, 2, blockSize), longBuffer (longChannels, 2, blockSize + 1);
        std::vector<juce::AudioBuffer<float>> blocks;
        for (size_t start = 0; start < l.size(); start += blockSize)
        {
            float* channels[] = { l.data() + start, r.data() + start };
            blocks.emplace_back (channels, 2, blockSize);
        }
        juce::MidiBuffer midi;

        {
            Watch w;
            p.processBlock (quietBuffer, midi);
            p.processBlock (longBuffer, midi);
            for (auto& b : blocks)
                p.processBlock (b, midi);

            EXPECT_EQ (allocations.load(), 0) << "Attack " << s.attack << ", Sustain " << s.sustain;
            EXPECT_EQ (locks.load(), 0) << "Attack " << s.attack << ", Sustain " << s.sustain;
        }
    }
}
