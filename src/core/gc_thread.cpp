// The collector thread, the hand-over it serves, the main thread's completion
// of each pass, and the collector's part of shutdown.
//
// Memory ordering: `requested` is raised with release after the list and the
// published count are written, and read with acquire by the thread; `done` is
// raised with release after the pass has written the context and the pending
// lists, and read with acquire by the main thread. Nothing else is shared
// except the frame rate and the last pass time, both atomics.
#include "core/gc_thread.h"

#include <semaphore.h>

#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <ctime>
#include <mutex>

#include "core/array_ref.h"
#include "core/block_pools.h"
#include "core/console.h"
#include "core/gc_collect.h"
#include "core/gc_settings.h"
#include "core/memory_manager.h"
#include "core/object_container.h"
#include "core/timing.h"
#include "platform/thread.h"

HandoverList GCHandover;
GCFreeContext GCThreadFreeContext;
PendingPoolList GCPendingPools[kObjectKindTagCount];
std::atomic<int32_t> GCLastPassTime{0};

namespace {

constexpr int64_t kMaxThreadWait = 40000;

// Frees the published entries; runs on the collector thread, or on the main
// thread when no thread is running.
void RunPublishedPass() {
    const int32_t n = GCHandover.published;
    QvObjectBase::FreeHandedOver(GCHandover.items, n, &GCThreadFreeContext);
    GCHandover.done.fetch_add(1, std::memory_order_release);
}

bool HasWork() {
    return GCHandover.done.load(std::memory_order_relaxed) < GCHandover.requested.load(std::memory_order_acquire);
}

// The thread's timer wait and the main thread's wait for a pass. The thread
// sleeps on a semaphore, with a deadline or none: one system call a sleep,
// and no mutex to take back when it ends. The main thread posts it when it
// waits for a pass (hurry) or stops the thread, and on a hand-over while the
// thread waits for work (idle, below). The main thread's own wait is the
// condition variable, which the thread signals after each pass. Declared
// before ThreadState so that it outlives the thread's final join.
struct ThreadWake {
    ThreadWake() { sem_init(&sleep, 0, 0); }
    ~ThreadWake() { sem_destroy(&sleep); }
    sem_t sleep;
    std::mutex mutex;
    std::condition_variable doneCv;  // the main thread waits here for a pass
    std::atomic<bool> hurry{false};  // the main thread waits for the published pass
    std::atomic<bool> stop{false};
    std::atomic<bool> idle{false};   // the thread waits with no deadline, until work comes
};
ThreadWake Wake;

void PostWake() { sem_post(&Wake.sleep); }

void SignalPassDone() {
    std::lock_guard<std::mutex> lock(Wake.mutex);
    Wake.doneCv.notify_all();
}

void SignalStop() {
    Wake.stop.store(true, std::memory_order_seq_cst);
    PostWake();
}

// Sleeps until `microseconds` have passed or the wake condition holds; an
// idle sleep (kSleepUntilWork) has no deadline and ends with the next
// hand-over, a wait for a pass or the stop.
void ThreadSleep(int64_t microseconds) {
    const bool idle = microseconds == kSleepUntilWork;
    timespec at{};
    if (!idle) {
        clock_gettime(CLOCK_MONOTONIC, &at);
        const int64_t ns = int64_t(at.tv_nsec) + (microseconds % 1000000) * 1000;
        at.tv_sec += time_t(microseconds / 1000000 + ns / 1000000000);
        at.tv_nsec = long(ns % 1000000000);
    } else {
        Wake.idle.store(true, std::memory_order_seq_cst);
    }
    for (;;) {
        if (Wake.stop.load(std::memory_order_seq_cst)) break;
        if ((idle || Wake.hurry.load(std::memory_order_seq_cst)) &&
            GCHandover.done.load(std::memory_order_relaxed) < GCHandover.requested.load(std::memory_order_seq_cst))
            break;
        if (idle) {
            sem_wait(&Wake.sleep);  // a post or a signal: the conditions above decide
        } else if (sem_clockwait(&Wake.sleep, CLOCK_MONOTONIC, &at) != 0 && errno == ETIMEDOUT) {
            break;
        }
    }
    if (idle) Wake.idle.store(false, std::memory_order_relaxed);
}

// Owns the thread; stopping it at exit keeps it from running into the
// destruction of the globals it uses. The record itself is left to the
// process then: the allocator may already be gone.
struct GCThreadState {
    Thread* thread = nullptr;
    ~GCThreadState() {
        if (thread == nullptr) return;
        thread->RequestStop();
        SignalStop();
        thread->Join();
        thread = nullptr;
    }
};
GCThreadState ThreadState;

void CompleteIfThreadOn() {
    if (!CollectorThreadOn) return;
    GC_WaitForThreadPass();
    GC_ProcessDeferredFrees();
}

}  // namespace

// ---- main thread: hand-over ------------------------------------------------------

void GC_HandoverGrow() {
    HandoverList& h = GCHandover;
    const int32_t next = h.capacity == 0 ? 1 : h.capacity * 2;
    h.items = static_cast<QvObjectBase**>(KV_REALLOC(h.items, sizeof(QvObjectBase*) * size_t(next)));
    h.capacity = next;
}

void GC_PublishHandover() {
    if (GCHandover.count == 0) {
        GCLastPassTime.store(0, std::memory_order_relaxed);
        return;
    }
    GCHandover.published = GCHandover.count;
    // Ordered with the thread's idle flag: either it sees the work before
    // it sleeps or this sees it asleep and wakes it.
    GCHandover.requested.fetch_add(1, std::memory_order_seq_cst);
    if (Wake.idle.load(std::memory_order_seq_cst)) PostWake();
}

bool GC_ThreadPassFinished() {
    return GCHandover.done.load(std::memory_order_acquire) == GCHandover.requested.load(std::memory_order_relaxed);
}

void GC_WaitForThreadPass() {
    if (GC_ThreadPassFinished()) return;
    if (!GC_ThreadRunning()) {
        RunPublishedPass();
        return;
    }
    Wake.hurry.store(true, std::memory_order_seq_cst);
    PostWake();
    std::unique_lock<std::mutex> lock(Wake.mutex);
    Wake.doneCv.wait(lock, [] { return GC_ThreadPassFinished(); });
    Wake.hurry.store(false, std::memory_order_relaxed);
}

void GC_ProcessDeferredFrees() {
    // The context belongs to the thread until its pass is done.
    if (!GC_ThreadPassFinished()) return;
    GCFreeContext& c = GCThreadFreeContext;

    for (int32_t tag = 0; tag < kObjectKindTagCount; ++tag) {
        PendingPoolList& p = GCPendingPools[tag];
        if (p.head == nullptr) continue;
        ObjectFreePool& pool = ObjectFreePools[tag];
        p.tail->poolNext = pool.head;
        if (pool.head != nullptr) pool.head->poolPrev = p.tail;
        pool.head = p.head;
        p.head = nullptr;
        p.tail = nullptr;
    }

    // Values first: some point into the storage of the arrays destroyed below.
    for (int32_t i = c.deferredCount - 1; i >= 0; --i) {
        RValue* v = c.deferredValues[i];
        switch (v->Kind()) {
        case VALUE_ARRAY:
            if (v->arr != nullptr) Array_Release(v->arr);
            break;
        case VALUE_STRING:
            ReleaseValue(v);
            break;
        default:
            DebugConsole->Output("Invalid rval found in decref list\n");
            break;
        }
        v->i64 = 0;
        v->flags = 0;
        v->kind = VALUE_UNSET;
        if (c.deferredFlags[i] == 1) c.PushBlock(v);
    }

    for (int32_t i = c.arrayCount - 1; i >= 0; --i) {
        if (c.deferredArrays[i] == nullptr) {
            DebugConsole->Output("NULL array found in free list\n");
            continue;
        }
        delete c.deferredArrays[i];
    }

    // Slot arrays after the values they held.
    for (int32_t i = 0; i < c.bufferCount; ++i) KV_FREE(c.deferredBuffers[i]);

    if (c.blockHead != nullptr) {
        *static_cast<void**>(c.blockTail) = MemberBlockFreeList.head;
        MemberBlockFreeList.head = c.blockHead;
        MemberBlockFreeList.count += c.blockCount;
    }
    MemberMaps_AddKept(c.keptMemberMaps);

    c.blockHead = nullptr;
    c.blockTail = nullptr;
    c.blockCount = 0;
    c.keptMemberMaps = 0;
    c.deferredCount = 0;
    c.arrayCount = 0;
    c.bufferCount = 0;
    GCHandover.count = 0;
    GCHandover.published = 0;
}

// ---- the thread -----------------------------------------------------------------------

void StartGCThread() {
    if (ThreadState.thread != nullptr) return;
    GC_PublishFrameRate();
    Wake.stop.store(false, std::memory_order_relaxed);
    Wake.hurry.store(false, std::memory_order_relaxed);
    while (sem_trywait(&Wake.sleep) == 0) {
    }
    auto* t = new Thread();
    t->stopMutex = new Mutex("TermMutex");
    if (!t->Start(GCThreadProc, nullptr, "GC Thread", 1)) {
        // Without a thread the main thread runs each pass when it waits for it.
        delete t->stopMutex;
        delete t;
        return;
    }
    ThreadState.thread = t;
}

void GC_StopThread() {
    Thread* t = ThreadState.thread;
    if (t == nullptr) return;
    ThreadState.thread = nullptr;
    // Asked first, then woken: the thread sees the request when its wait ends.
    t->RequestStop();
    SignalStop();
    Thread_StopAndDestroy(t);
}

bool GC_ThreadRunning() { return ThreadState.thread != nullptr; }

int64_t GC_ThreadWait(double fps, bool hasWork, int64_t elapsed) {
    int64_t whole = int64_t(fps);
    if (fps < 2.0) whole = 1;
    const int64_t period = 1000000 / whole;
    const int64_t wait = hasWork && elapsed < period ? elapsed : period;
    return wait < kMaxThreadWait ? wait : kMaxThreadWait;
}

int64_t GC_ThreadNextSleep(GCThreadSleep* state, int64_t remaining) {
    int64_t& s = state->sleep;
    if (!state->computed) {
        s = 0;
        state->computed = true;
    } else if (double(s) > 0.7 * double(remaining)) {
        s = int64_t(0.7 * double(remaining));
    } else {
        s += int64_t(0.02 * double(remaining - s));
    }
    if (s < 0) s = 0;
    return s;
}

int64_t GC_ThreadIdleSleep(int64_t sleep, bool hasWork) { return hasWork ? sleep : kSleepUntilWork; }

uint32_t GCThreadProc(Thread* thread) {
    bool first = true;
    GCThreadSleep smoothing;
    int64_t previousStart = 0;
    while (!thread->StopRequested()) {
        const int64_t now = Timing_Microseconds();
        const bool work = HasWork();
        int64_t deadline = now;
        if (!first) {
            const double fps = GCThreadFps.load(std::memory_order_relaxed);
            deadline = now + GC_ThreadWait(fps, work, now - previousStart);
        }
        previousStart = now;

        if (work) {
            RunPublishedPass();
            SignalPassDone();
        }

        if (first) {
            first = false;
            continue;
        }
        const int64_t after = Timing_Microseconds();
        GCLastPassTime.store(int32_t(after - now), std::memory_order_relaxed);
        const int64_t sleep = GC_ThreadNextSleep(&smoothing, deadline - after);
        // A plain timer wait, cut short when the main thread waits for a pass
        // or stops the thread: the precise sleep's spin and counters belong
        // to the main thread. With nothing to free the thread waits for the
        // next hand-over instead: waking on the timer to find no work cost
        // an idle game a third of its time, and at game speeds of thousands
        // of frames a second the smoothed sleep stays 0 (its 2 % steps
        // truncate to nothing) and the thread would spin.
        const int64_t wait = GC_ThreadIdleSleep(sleep, HasWork());
        if (wait != 0) ThreadSleep(wait);
    }
    return 0;
}

void GC_FreeDeferredObject(QvObjectBase* object, bool keep, GCFreeContext* context) {
    // Read first: tags other than the pooled ones destroy themselves in slot 7.
    const int32_t tag = object->kindTag;
    if (tag != OBJECT_KIND_STRUCT && tag != OBJECT_KIND_ACCESSOR && tag != OBJECT_KIND_SCRIPTREF &&
        tag != OBJECT_KIND_PROPERTY) {
        object->FreeDeferred(keep, context);
        return;
    }
    // A struct, accessor or property object waits in its pool with its
    // emptied member map: neither this thread frees it nor the main thread
    // makes a new one for the object's next use.
    object->FreeDeferred(keep || tag != OBJECT_KIND_SCRIPTREF, context);
    GC_PendPooledObject(object, tag);
}

// ---- full collection and shutdown -------------------------------------------------------

void GC_FullCollect() {
    if (HeadlessMode) return;
    struct RestoreAutoCollect {
        bool saved = AutoCollect;
        ~RestoreAutoCollect() { AutoCollect = saved; }
    } restore;
    AutoCollect = true;
    GC_Collect(4);
    CompleteIfThreadOn();
}

void GC_PreShutdown() {}

namespace {

// Few owners register; a fixed table needs no allocation at start-up.
constexpr int kMaxShutdownResets = 16;
GCShutdownReset s_shutdownResets[kMaxShutdownResets] = {};
int s_shutdownResetCount = 0;

}  // namespace

void GC_AddShutdownReset(GCShutdownReset reset) {
    for (int i = 0; i < s_shutdownResetCount; ++i)
        if (s_shutdownResets[i] == reset) return;
    // More owners than the table holds is a wiring fault of this program.
    if (s_shutdownResetCount >= kMaxShutdownResets) std::abort();
    s_shutdownResets[s_shutdownResetCount++] = reset;
}

void GC_RunShutdownResets() {
    for (int i = 0; i < s_shutdownResetCount; ++i) s_shutdownResets[i]();
}

void GC_Shutdown() {
    CompleteIfThreadOn();
    GC_ForgetObject(GlobalObject);
    GC_RunShutdownResets();
    GlobalObject = nullptr;
    RootObjectContainer = nullptr;
}

void GC_ClearGenerations() {
    CompleteIfThreadOn();
    GC_AbandonCollection();
    GCNextGeneration = 0;
    GCFrame = 0;
    for (int32_t g = 0; g < kGCGenerationCount; ++g) GC_Generation(g).Reset();
    // The collector is closed: the thread stops here (StartGCThread starts it
    // again for the next game).
    GC_StopThread();
}
