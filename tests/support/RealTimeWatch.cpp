/*
 * Counts the heap allocations, mutex locks, condition waits and write calls made by threads that
 * have a RealTimeWatch alive, by defining those functions in the binary itself. Each replacement
 * bumps a shared atomic counter when its thread's watching flag is set, then passes the call
 * through unchanged. Allocations go straight to glibc's internal entry points, and the pthread and
 * write calls go to the next definitions, which are looked up once when the library loads.
 * Constructing a watch zeroes all counters and starts counting on that thread; destroying it stops
 * counting there.
 */
#include "RealTimeWatch.h"

#include <dlfcn.h>
#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <new>

#include <unistd.h>

// glibc's own allocator entry points, so the replacements below forward without looking anything
// up.
extern "C" void* __libc_malloc (size_t);
extern "C" void* __libc_calloc (size_t, size_t);
extern "C" void* __libc_realloc (void*, size_t);
extern "C" void* __libc_memalign (size_t, size_t);
extern "C" void __libc_free (void*);

namespace
{
// Per thread, so work on other threads is not counted while one thread watches.
thread_local bool watching = false;
std::atomic<int> allocationCount { 0 }, lockCount { 0 }, waitCount { 0 }, writeCount { 0 };

// Relaxed order is enough here, since the counts are only read after the watched work has
// finished.
inline void count (std::atomic<int>& counter) noexcept
{
    if (watching)
        counter.fetch_add (1, std::memory_order_relaxed);
}

using MutexCall = int (*) (pthread_mutex_t*);
using WaitCall = int (*) (pthread_cond_t*, pthread_mutex_t*);
using WriteCall = ssize_t (*) (int, const void*, size_t);
MutexCall realLock = nullptr, realTryLock = nullptr;
WaitCall realWait = nullptr;
WriteCall realWrite = nullptr;

// Runs at load time, before main, so the interposed calls never find a null pointer once the
// program is running.
__attribute__ ((constructor)) void findRealLockCalls()
{
    realLock = reinterpret_cast<MutexCall> (dlsym (RTLD_NEXT, "pthread_mutex_lock"));
    realTryLock = reinterpret_cast<MutexCall> (dlsym (RTLD_NEXT, "pthread_mutex_trylock"));
    // Names the symbol version explicitly, so the call reaches that version of the function.
    realWait = reinterpret_cast<WaitCall> (dlvsym (RTLD_NEXT, "pthread_cond_wait", "GLIBC_2.3.2"));
    realWrite = reinterpret_cast<WriteCall> (dlsym (RTLD_NEXT, "write"));
}
} // namespace

RealTimeWatch::RealTimeWatch()
{
    allocationCount = 0;
    lockCount = 0;
    waitCount = 0;
    writeCount = 0;
    // Set last, so the resets themselves happen before counting starts.
    watching = true;
}

RealTimeWatch::~RealTimeWatch() { watching = false; }

int RealTimeWatch::allocations() const noexcept { return allocationCount.load(); }
int RealTimeWatch::locks() const noexcept { return lockCount.load(); }
int RealTimeWatch::waits() const noexcept { return waitCount.load(); }
int RealTimeWatch::writes() const noexcept { return writeCount.load(); }

// Visible from the binary, so that plug-ins it loads with dlopen call these too.
#define WATCHED __attribute__ ((visibility ("default")))

extern "C"
{
WATCHED void* malloc (size_t n) { count (allocationCount); return __libc_malloc (n); }
WATCHED void* calloc (size_t n, size_t size) { count (allocationCount); return __libc_calloc (n, size); }
WATCHED void* realloc (void* p, size_t n) { count (allocationCount); return __libc_realloc (p, n); }
WATCHED void* aligned_alloc (size_t alignment, size_t n) { count (allocationCount); return __libc_memalign (alignment, n); }
WATCHED void* memalign (size_t alignment, size_t n) { count (allocationCount); return __libc_memalign (alignment, n); }
// Freeing is not counted; only acquiring memory is.
WATCHED void free (void* p) { __libc_free (p); }

WATCHED int posix_memalign (void** result, size_t alignment, size_t n)
{
    count (allocationCount);
    *result = __libc_memalign (alignment, n);
    return *result != nullptr ? 0 : ENOMEM;
}

WATCHED int pthread_mutex_lock (pthread_mutex_t* m) { count (lockCount); return realLock (m); }
WATCHED int pthread_mutex_trylock (pthread_mutex_t* m) { count (lockCount); return realTryLock (m); }
WATCHED int pthread_cond_wait (pthread_cond_t* c, pthread_mutex_t* m) { count (waitCount); return realWait (c, m); }
WATCHED ssize_t write (int fd, const void* data, size_t n) { count (writeCount); return realWrite (fd, data, n); }
}

void* operator new (size_t n)
{
    count (allocationCount);
    // A zero-byte request still gets a distinct non-null block, as operator new must return one:
    // new(0) becomes __libc_malloc(1).
    if (void* p = __libc_malloc (n == 0 ? 1 : n))
        return p;
    throw std::bad_alloc();
}

// Forwards, so each array allocation counts once.
void* operator new[] (size_t n) { return operator new (n); }
void* operator new (size_t n, const std::nothrow_t&) noexcept { count (allocationCount); return __libc_malloc (n == 0 ? 1 : n); }
void* operator new[] (size_t n, const std::nothrow_t&) noexcept { count (allocationCount); return __libc_malloc (n == 0 ? 1 : n); }
void operator delete (void* p) noexcept { __libc_free (p); }
void operator delete[] (void* p) noexcept { __libc_free (p); }
void operator delete (void* p, size_t) noexcept { __libc_free (p); }
void operator delete[] (void* p, size_t) noexcept { __libc_free (p); }
