/*
 * Builds re-entrant locks on recursive pthread mutexes held in malloc memory, and creates global
 * locks on first use. GlobalMutex::Get publishes a single Mutex through an atomic pointer, and
 * locking then goes through that object's pthread mutex.
 */
#include "platform/mutex.h"

#include <pthread.h>

#include <cstdlib>
#include <new>

struct MutexImpl {
    pthread_mutex_t m;
};

static MutexImpl* NewRecursiveLock()
{
    auto* impl = static_cast<MutexImpl*>(std::malloc(sizeof(MutexImpl)));
    if (!impl) std::abort();
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(&impl->m, &attr);
    pthread_mutexattr_destroy(&attr);
    return impl;
}

Mutex::Mutex(const char*) : impl_(NewRecursiveLock()) {}

Mutex::~Mutex()
{
    pthread_mutex_destroy(&impl_->m);
    std::free(impl_);
}

Mutex* Mutex::Init(void* storage, const char* label)
{
    return new (storage) Mutex(label);
}

bool Mutex::Lock()
{
    pthread_mutex_lock(&impl_->m);
    return true;
}

void Mutex::Unlock()
{
    pthread_mutex_unlock(&impl_->m);
}

Mutex& GlobalMutex::Get()
{
    Mutex* m = mutex_.load(std::memory_order_acquire);
    if (m) return *m;
    // Built on the C heap: the tracked allocator may be what asked for it.
    void* storage = std::malloc(sizeof(Mutex));
    if (!storage) std::abort();
    Mutex* fresh = Mutex::Init(storage, label_);
    Mutex* expected = nullptr;
    // Two threads may both have built a lock by now, but only one exchange from null succeeds. The
    // loser destroys its own copy and returns the winner's, which the failed exchange wrote into
    // expected.
    if (mutex_.compare_exchange_strong(expected, fresh, std::memory_order_acq_rel)) return *fresh;
    fresh->~Mutex();
    std::free(storage);
    return *expected;
}
