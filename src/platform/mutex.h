// Re-entrant locks.
//
// `Mutex` wraps one operating-system lock that the same thread may take again
// while it holds it. Its storage comes from the plain C heap, never from the
// tracked allocator, because the allocator's own lock is a `Mutex`.
//
// Globals use `GlobalMutex`: a pointer that stays null until the first
// operation needs the lock, so it can be used during static start-up before
// any constructor of ours has run.
#pragma once

#include <atomic>

struct MutexImpl;

class Mutex {
public:
    explicit Mutex(const char* label = nullptr);
    ~Mutex();
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    // Construction in place; the label has no effect.
    static Mutex* Init(void* storage, const char* label);

    bool Lock();  // always true
    void Unlock();

private:
    MutexImpl* impl_;
};

// A lazily created global lock; constant-initialised, safe from any thread.
class GlobalMutex {
public:
    constexpr explicit GlobalMutex(const char* label) : label_(label) {}
    Mutex& Get();
    bool Lock() { return Get().Lock(); }
    void Unlock() { Get().Unlock(); }

private:
    std::atomic<Mutex*> mutex_{nullptr};
    const char* label_;
};

// Scoped holder for either kind.
template <class M>
class MutexLock {
public:
    explicit MutexLock(M& m) : m_(m) { m_.Lock(); }
    ~MutexLock() { m_.Unlock(); }
    MutexLock(const MutexLock&) = delete;
    MutexLock& operator=(const MutexLock&) = delete;

private:
    M& m_;
};
