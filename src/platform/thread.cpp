/*
 * Runs worker threads on POSIX threads and marks which thread is the main one. Thread::Start fills
 * the record and creates the thread, whose StartRoutine clears the main-thread mark, applies the
 * priority and name, then hands the record to the entry. The owner ends it through
 * Thread_StopAndDestroy, and the entry has to notice the request itself by polling StopRequested.
 * Tls_InitMainThreadSlot has to run on the main thread; until it does, Thread_IsMain answers false
 * everywhere.
 */
#include "platform/thread.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

// Owned by Thread::handle: made in Start, freed in Join, or in Start itself when creation fails.
struct ThreadHandle {
    pthread_t id;
    int priorityMode;
    char name[16];  // the system keeps 15 bytes of a thread's name
};

// -1 until a slot is allocated. Key 0 is a valid slot, so readers test for 0 or above.
static std::atomic<int> g_mainThreadSlot{-1};

static void ApplyPriority(int mode)
{
    // Linux threads carry their own nice value; "time critical" asks for a
    // real-time class, which an unprivileged process may be refused: then the
    // thread keeps the default, as for an unknown mode.
    pid_t tid = static_cast<pid_t>(syscall(SYS_gettid));
    if (mode == 0) {
        // Linux applies PRIO_PROCESS with a thread id to that one thread; a nice value of 5 yields
        // to threads at the default 0.
        setpriority(PRIO_PROCESS, static_cast<id_t>(tid), 5);
    } else if (mode == 2) {
        sched_param p{};
        p.sched_priority = sched_get_priority_max(SCHED_RR);
        pthread_setschedparam(pthread_self(), SCHED_RR, &p);
    }
}

static void* StartRoutine(void* param)
{
    auto* t = static_cast<Thread*>(param);
    int slot = g_mainThreadSlot.load(std::memory_order_acquire);
    if (slot >= 0) Tls_SetValue(slot, nullptr);
    ApplyPriority(t->handle->priorityMode);
    // Named for the process listing, debuggers and profilers.
    if (t->handle->name[0] != '\0') pthread_setname_np(pthread_self(), t->handle->name);
    uint32_t result = t->entry(t);
    t->running = 0;
    // Join passes no place for this result, so the entry's return value is dropped there.
    return reinterpret_cast<void*>(static_cast<uintptr_t>(result));
}

bool Thread::Start(Entry fn, void* arg, const char* name, int priorityMode)
{
    argument = arg;
    entry = fn;
    // Set before the thread exists: a short entry may finish and clear it before pthread_create
    // returns, and a later store of 1 would then stick.
    running = 1;
    handle = new ThreadHandle{};
    handle->priorityMode = priorityMode;
    // Cuts the name to 15 bytes and a terminator; pthread_setname_np refuses a longer one
    // outright.
    if (name != nullptr) std::snprintf(handle->name, sizeof handle->name, "%s", name);
    int err = pthread_create(&handle->id, nullptr, StartRoutine, this);
    if (err != 0) {
        // pthread_create returns its error code and does not set errno.
        lastError = static_cast<uint32_t>(err);
        running = 0;
        delete handle;
        handle = nullptr;
        return false;
    }
    return true;
}

// Waits without a time limit for the entry to return. A null handle makes it a no-op, so it may
// follow a failed Start or an earlier Join.
void Thread::Join()
{
    if (!handle) return;
    pthread_join(handle->id, nullptr);
    delete handle;
    handle = nullptr;
}

bool Thread::StopRequested()
{
    if (!stopMutex) return stopRequest != 0;
    MutexLock<Mutex> lock(*stopMutex);
    return stopRequest != 0;
}

void Thread::RequestStop()
{
    if (!stopMutex) {
        stopRequest = 1;
        return;
    }
    MutexLock<Mutex> lock(*stopMutex);
    stopRequest = 1;
}

// The join has to come before both deletes: until it returns, the body may still lock stopMutex
// and StartRoutine still writes to the record.
void Thread_StopAndDestroy(Thread* thread)
{
    if (!thread) return;
    thread->RequestStop();
    thread->Join();
    delete thread->stopMutex;
    thread->stopMutex = nullptr;
    delete thread;
}

// Returns -1 on failure. The key has no destructor, so a value left in a slot is not released when
// its thread ends.
int Tls_Alloc()
{
    pthread_key_t key;
    if (pthread_key_create(&key, nullptr) != 0) return -1;
    return static_cast<int>(key);
}

void* Tls_GetValue(int index)
{
    return pthread_getspecific(static_cast<pthread_key_t>(index));
}

bool Tls_SetValue(int index, void* value)
{
    return pthread_setspecific(static_cast<pthread_key_t>(index), value) == 0;
}

void Tls_Free(int index)
{
    pthread_key_delete(static_cast<pthread_key_t>(index));
}

void Tls_InitMainThreadSlot()
{
    int slot = g_mainThreadSlot.load(std::memory_order_acquire);
    if (slot < 0) {
        slot = Tls_Alloc();
        g_mainThreadSlot.store(slot, std::memory_order_release);
    }
    Tls_SetValue(slot, reinterpret_cast<void*>(uintptr_t{1}));
}

int Tls_MainThreadSlot()
{
    return g_mainThreadSlot.load(std::memory_order_acquire);
}

bool Thread_IsMain()
{
    int slot = g_mainThreadSlot.load(std::memory_order_acquire);
    return slot >= 0 && Tls_GetValue(slot) != nullptr;
}

void Platform_Sleep(uint32_t milliseconds)
{
    // 1500 ms becomes 1 s and 500,000,000 ns. When a signal interrupts the sleep, nanosleep stores
    // the remaining time back into ts, so the loop sleeps only the rest.
    timespec ts{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}
