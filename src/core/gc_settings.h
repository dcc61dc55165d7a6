// The collector's switches, and what it reads of the game's run state.
//
// The switches are main-thread state set by the gc_* built-ins and the
// debug_event commands; the collector reads them between collection steps.
// Only the frame rate crosses to the collector thread, through an atomic copy
// that the main thread refreshes each step.
#pragma once

#include <atomic>
#include <cstdint>

#include "game/global_object.h"  // GlobalObject, a root of generation 4

class QvObjectBase;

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

// ---- the game layer's run state ---------------------------------------------
// "-headless" (set from the command line): GC_FullCollect does nothing.
extern bool HeadlessMode;
// The service objects that each slice marks as forced roots while a room is
// running (camera manager, the layers' scratch instance, the debugger's watch
// instance). Minimal: none of the three exists yet, so there are none.
int32_t GC_RoomServiceRoots(QvObjectBase* out[3]);
