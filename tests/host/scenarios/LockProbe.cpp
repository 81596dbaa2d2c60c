/*
 * Replaces the pthread lock functions with ones that bump a per-thread counter and then forward to
 * the next definition, so locking itself behaves as before. A probe points its thread's counter at
 * its own count while it lives; without one, the replacements only forward. Probes on a thread
 * must end in reverse order of creation, because each puts back the pointer it found.
 */
#include "host/scenarios/LockProbe.h"

#include <atomic>
#include <dlfcn.h>
#include <pthread.h>

#if defined(__SANITIZE_THREAD__)
 #define ORVANTA_LOCKS_INTERCEPTED_BY_SANITIZER 1
#elif defined(__has_feature)
 #if __has_feature(thread_sanitizer)
  #define ORVANTA_LOCKS_INTERCEPTED_BY_SANITIZER 1
 #endif
#endif

namespace
{
// The counter of the calling thread's probe, if one is counting.
thread_local int* counter = nullptr;

inline void counted() noexcept
{
    if (counter != nullptr)
        ++*counter;
}
} // namespace

#ifndef ORVANTA_LOCKS_INTERCEPTED_BY_SANITIZER
namespace
{
// The C library's function of that name (the next definition after this
// executable's), looked up once.
template <typename Function>
Function next (const char* name, std::atomic<Function>& cache) noexcept
{
    auto f = cache.load (std::memory_order_acquire);
    if (f == nullptr)
    {
        // Threads racing here at first use look up the same function and store the same pointer,
        // so no lock is needed, which matters inside a lock function.
        f = reinterpret_cast<Function> (dlsym (RTLD_NEXT, name));
        cache.store (f, std::memory_order_release);
    }
    return f;
}
} // namespace

 // Counts before forwarding, so a try-lock that fails counts too.
 #define ORVANTA_COUNTED_LOCK(name, type)                                  \
    extern "C" int name (type* lock)                                      \
    {                                                                     \
        static std::atomic<int (*) (type*)> real { nullptr };             \
        counted();                                                        \
        return next (#name, real) (lock);                                 \
    }

ORVANTA_COUNTED_LOCK (pthread_mutex_lock, pthread_mutex_t)
ORVANTA_COUNTED_LOCK (pthread_mutex_trylock, pthread_mutex_t)
ORVANTA_COUNTED_LOCK (pthread_rwlock_rdlock, pthread_rwlock_t)
ORVANTA_COUNTED_LOCK (pthread_rwlock_wrlock, pthread_rwlock_t)
ORVANTA_COUNTED_LOCK (pthread_rwlock_tryrdlock, pthread_rwlock_t)
ORVANTA_COUNTED_LOCK (pthread_rwlock_trywrlock, pthread_rwlock_t)
 #undef ORVANTA_COUNTED_LOCK
#endif

namespace orvanta::host::scenario
{
// While an inner probe lives, locks go to it alone; the outer count does not include them.
LockCount::LockCount() noexcept : outer (counter)
{
    counter = &count;
}

LockCount::~LockCount()
{
    counter = outer;
}

bool LockCount::isAvailable() noexcept
{
   #ifdef ORVANTA_LOCKS_INTERCEPTED_BY_SANITIZER
    return false;
   #else
    // Counted only when the replacement is the one the process calls.
    static const bool works = []
    {
        pthread_mutex_t m = PTHREAD_MUTEX_INITIALIZER;
        LockCount probe;
        // Unlocking is not counted, so this pair must yield exactly 1; 0 means the calls went
        // elsewhere.
        pthread_mutex_lock (&m);
        pthread_mutex_unlock (&m);
        return probe.taken() == 1;
    }();
    return works;
   #endif
}
} // namespace orvanta::host::scenario
