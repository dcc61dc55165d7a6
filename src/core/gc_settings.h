// The collector's switches, and what it reads of the game's run state.
//
// The switches are main-thread state set by the gc_* built-ins and the
// debug_event commands; the collector reads them between collection steps.
// Only the frame rate crosses to the collector thread, through an atomic copy
// that the main thread refreshes each step.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/global_object.h"  // GlobalObject, a root of generation 4

// Collect every frame; "-headless" clears it.
extern bool AutoCollect;
// gc_collect: the next frame's step collects generations 0 to 3 at once.
extern bool CollectRequest;
// The hand-over to the collector thread is in use for the collection in
// progress; CollectorThreadWanted takes over between collections.
extern bool CollectorThreadOn;
extern bool CollectorThreadWanted;
// Marking time per frame, microseconds (gc_target_frame_time).
extern int64_t GCBudgetMicroseconds;

// The debug_event commands "MultithreadGCOn" and "MultithreadGCOff"; true when
// the text was one of them.
bool GC_DebugEventCommand(const char* command);

// The game's frame rate as the collector thread sees it.
extern std::atomic<double> GCThreadFps;
// Refreshes GCThreadFps from the game's frame timer (main thread).
void GC_PublishFrameRate();

// ---- the game layer's run state, as the collector sees it ------------------
// "-headless": GC_FullCollect does nothing.
extern bool HeadlessMode;
// Whether a game is running; a struct's "@@Dispose@@" member is only looked up
// while one is. The game layer installs its query at start-up; without one no
// game runs.
void GC_SetGameRunningQuery(bool (*query)());
// The query set, null for none.
using GCGameRunningQuery = bool (*)();
GCGameRunningQuery GC_GameRunningQuery();
bool GC_GameRunning();
