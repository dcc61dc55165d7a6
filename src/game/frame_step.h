// The frame step: one game frame's event passes in their fixed order, the
// motion of instances, the room draw and one collector step.
//
// Event code never changes a list under a running pass: activations, object
// changes, depth changes and particle-layer rebuilds are queued and applied
// by ProcessPendingChanges after every pass ("settling"). A pass that leaves
// a room change pending ends the step right after its settle, so nothing
// later in the frame (end step, draw, scroll, the step counter) runs.
//
// The activation, object-change and depth queues are the instance layer's
// (ActivationQueue, ObjectChangeQueue, DepthResortQueue); the particle queue
// lives here. Main thread only, inside the frame mutex.
#pragma once

#include <cstdint>

class CInstance;
struct InstanceQueue;

// Completed frame steps (the room draw reads it; saved games store it).
extern int32_t FrameStepCounter;

void MainLoop_Step();
void ProcessPendingChanges();
void ApplyDepthChanges();
// Removes every occurrence of the instance, keeping the others' order; the
// new count.
int32_t PendingList_Remove(InstanceQueue* queue, CInstance* instance);
// An instance that goes away leaves the activation, depth and object-change
// queues; while activations are pending it also leaves the room's lists.
void ForgetPendingInstance(CInstance* instance);
// Applies and empties the activation queue (room end).
void ResortRoomInstances();
// Empties the object-change and depth queues (start-up).
void ClearPendingLists();
void FrameStep_ResetCounter();
// Sets the reference time delta_time is measured from.
void FrameStep_SetStepClock(int64_t now);

// Particle systems whose depth or layer changed; rebuilt at the next settle.
void ParticleRebuildQueue_Append(int32_t systemId);
int32_t ParticleRebuildQueue_Count();
