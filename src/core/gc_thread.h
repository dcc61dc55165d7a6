// The collector thread: frees what the sweep handed over while the game runs.
//
// Hand-over protocol (single producer, single consumer, two counters):
//   main thread: fills the list, sets the published count, then raises
//                `requested` (release);
//   collector:   sees done < requested (acquire), frees the published entries
//                into the free context and the pending pool lists, then raises
//                `done` (release);
//   main thread: touches the list, the context and the pending lists again only
//                after it has seen done == requested (acquire), and completes
//                the pass with GC_ProcessDeferredFrees.
// The thread never changes a string or array count and never touches a free
// pool or MemberBlockFreeList: those changes wait in the free context.
//
// When no thread is running (not started yet, or stopped), the main thread runs
// a published pass itself when it waits for it, so nothing handed over is lost.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/gc_generations.h"

struct Thread;

struct HandoverList {
    QvObjectBase** items = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;  // doubles from 1
    int32_t published = 0;
    std::atomic<int32_t> requested{0};
    std::atomic<int32_t> done{0};
};
extern HandoverList GCHandover;
extern GCFreeContext GCThreadFreeContext;

// Objects freed by the thread, waiting to join their tag's free pool.
struct PendingPoolList {
    QvObjectBase* head = nullptr;
    QvObjectBase* tail = nullptr;
};
extern PendingPoolList GCPendingPools[kObjectKindTagCount];

// Microseconds of the thread's last pass (gc_get_stats "collection_time").
extern std::atomic<int32_t> GCLastPassTime;

// ---- main thread --------------------------------------------------------------
// Doubles the list's capacity (from 1).
void GC_HandoverGrow();
// Inline: the sweep appends every object it hands over.
inline void GC_HandoverAppend(QvObjectBase* object) {
    HandoverList& h = GCHandover;
    if (h.count == h.capacity) [[unlikely]]
        GC_HandoverGrow();
    h.items[h.count++] = object;
}
// End of a sweep: publishes a non-empty list, or zeroes the last pass time.
void GC_PublishHandover();
bool GC_ThreadPassFinished();
// Returns once done == requested; runs the pass itself when no thread runs.
void GC_WaitForThreadPass();
// Completes a finished pass: pools, deferred releases, arrays, member blocks.
void GC_ProcessDeferredFrees();

void StartGCThread();
// Stops and joins the thread (a pass in progress is finished first).
void GC_StopThread();
bool GC_ThreadRunning();

void GC_FullCollect();
void GC_PreShutdown();
// Clears the roots, so that the following full collection frees every
// object: the global object, the root container and whatever the owners above
// the core registered with GC_AddShutdownReset.
void GC_Shutdown();
void GC_ClearGenerations();

// Owners above the core that keep collected objects in globals of their own
// (the object model's prototypes, the instance prototype) register a reset
// once at start-up. GC_Shutdown runs each, in the order registered, before it
// clears the global object, so that no cached pointer outlives the last full
// collection and the next start-up never builds on a freed object.
// Registering the same function again changes nothing.
using GCShutdownReset = void (*)();
void GC_AddShutdownReset(GCShutdownReset reset);
// Runs every registered reset (GC_Shutdown's first step); for a harness that
// drops its objects without a shutdown and must not leave cached pointers.
void GC_RunShutdownResets();

// ---- collector thread -----------------------------------------------------------
uint32_t GCThreadProc(Thread* thread);
void GC_FreeDeferredObject(QvObjectBase* object, bool keep, GCFreeContext* context);
// The end of GC_FreeDeferredObject for a pooled tag (read before the free):
// the object goes to the head of the tag's pending list. Inline: the pass
// does it for every dead struct.
inline void GC_PendPooledObject(QvObjectBase* object, int32_t tag) {
    PendingPoolList& p = GCPendingPools[tag];
    object->poolPrev = nullptr;
    object->poolNext = p.head;
    if (p.head != nullptr) p.head->poolPrev = object;
    else p.tail = object;
    p.head = object;
}

// The wait between two passes: the frame period (1,000,000 / fps, fps
// truncated, 1 below 2), or the time since the last pass when there is work
// and that is shorter; never above 40,000.
int64_t GC_ThreadWait(double fps, bool hasWork, int64_t elapsed);
// The thread's sleep after a pass, smoothed towards 0.7 of the time left to
// its deadline: 0 the first time, then cut to 0.7 x remaining when above it,
// else moved 2 % of the way to remaining; never negative.
struct GCThreadSleep {
    bool computed = false;
    int64_t sleep = 0;
};
int64_t GC_ThreadNextSleep(GCThreadSleep* state, int64_t remaining);
// The sleep of a thread with no work: until the next hand-over, whatever the
// game speed.
constexpr int64_t kSleepUntilWork = -1;
// The sleep the thread takes: the smoothed one while work waits, else
// kSleepUntilWork.
int64_t GC_ThreadIdleSleep(int64_t sleep, bool hasWork);
