#include "game/frame_step.h"

#include <algorithm>
#include <bit>
#include <vector>

#include "core/gc_collect.h"
#include "core/timing.h"
#include "debug/overlay_timing.h"
#include "debug/profiler.h"
#include "game/async_queue.h"
#include "game/collision_pass.h"
#include "game/event_dispatch.h"
#include "game/event_passes.h"
#include "game/event_types.h"
#include "game/frame_stats.h"
#include "game/game_save.h"
#include "game/game_loop_state.h"
#include "game/header_flags.h"
#include "game/instance.h"
#include "game/instance_access.h"
#include "game/instance_motion.h"
#include "game/instance_pass_notes.h"
#include "game/main_loop.h"
#include "game/main_window.h"
#include "game/object_definitions.h"
#include "game/options.h"
#include "game/run_state.h"
#include "game/sprite_animation.h"
#include "gfx/effects_manager.h"
#include "gfx/gpu_state.h"
#include "input/input_event_passes.h"
#include "input/dinput_pads.h"
#include "input/io_state.h"
#include "net/platform_update.h"
#include "net/socket_table.h"
#include "net/steam.h"
#include "physics/particle_layers.h"
#include "physics/particle_update.h"
#include "physics/physics_world.h"
#include "room/room_draw.h"
#include "room/layer_operations.h"
#include "room/room.h"
#include "sequence/sequence_events.h"
#include "sequence/sequence_update.h"

int32_t FrameStepCounter = 0;
InstancePassNotes g_InstancePassNotes;

namespace {

int64_t s_stepClock = 0;
std::vector<int32_t> s_particleRebuilds;

void ApplyObjectChanges(CRoom* room)
{
    // The count is read again each time: entries appended meanwhile count too.
    // The activation changes were applied first, keeping the instance in the
    // lists of its previous object (CInstance::ListedObject); one the room
    // holds deactivated is in no object's lists and joins its new object's
    // when it is reactivated.
    for (int32_t k = 0; k < ObjectChangeQueue.count; ++k) {
        CInstance* i = ObjectChangeQueue.items[k];
        if (!(i->flags & kInstInDeactivatedList)) {
            if (i->previousObject) Object_RemoveInstance(i->previousObject, i);
            if (i->object) Object_AddInstance(i->object, i);
        }
        i->previousObject = nullptr;
        if (room && !(i->flags & kInstDeactivated) && room->UnlinkActiveInstance(i)) room->InsertActiveInstance(i);
        i->flags &= ~kInstObjectChangeQueued;
    }
    ObjectChangeQueue.count = 0;
}

// Settles after a pass; true when a room change ends the step.
bool Settle()
{
    ProcessPendingChanges();
    return RoomChangeRequest != kRoomChangeNone;
}

// Per instance: previous positions and the image step; notes what later
// passes need. Whether any object has an animation-end event is asked once:
// nothing in this pass can change the event lists unless such an event runs.
// With the motion note down no instance of the list has a path (a path start
// raises it). The image step of an instance without a sprite, when no object
// has the animation-end event, is the advance of its index alone (it has no
// frames to wrap at); it tells the instances with a sprite index from those
// without, and a sprite set by an event of this walk raises the note itself.
//
// The walk follows the list's links, one instance's line after another's:
// it waits for each. The instances the walk met last time, in its order,
// guess those it meets next, whose lines are fetched that far ahead. A guess
// is only fetched, never read: one the list no longer holds (freed since,
// or moved) costs a fetch and changes nothing.
std::vector<CInstance*> s_walkOrder;
constexpr size_t kWalkFetchAhead = 16;

[[gnu::noinline]] void NoteWalkOrderPast(CInstance* i) { s_walkOrder.push_back(i); }

// Fetches the line of the instance met kWalkFetchAhead steps after the k-th
// last time and notes i as the k-th this time.
[[gnu::always_inline]] inline void NoteWalkOrder(size_t k, CInstance* i)
{
    std::vector<CInstance*>& order = s_walkOrder;
    if (k + kWalkFetchAhead < order.size()) [[likely]]
        Instance_FetchFrameLine(order[k + kWalkFetchAhead]);
    if (k < order.size()) [[likely]]
        order[k] = i;
    else
        NoteWalkOrderPast(i);
}

template <bool kAnimationEndListed, bool kPaths>
void PrepareInstancesWalk(CRoom* room, bool* anyTimeline, bool* anyPath)
{
    uint32_t flagsSeen = 0;
    bool spriteSeen = false;
    g_InstancePassNotes.sprites = false;
    size_t k = 0;
    for (CInstance* i = room->active.head; i; ++k) {
        CInstance* next = i->roomNext;
        NoteWalkOrder(k, i);
        i->i_xprevious = i->i_x;
        i->i_yprevious = i->i_y;
        if constexpr (kPaths) {
            PathTimelineState* p = i->pathTimeline;
            if (p && p->pathIndex >= 0) {
                p->pathPositionPrevious = p->pathPosition;
                *anyPath = true;
            }
        }
        flagsSeen |= i->flags;
        if (!kAnimationEndListed && i->i_spriteindex < 0) {
            i->i_imageindex += i->i_imagespeed;
        } else {
            spriteSeen |= i->i_spriteindex >= 0;
            UpdateSpriteAnimation(i);
        }
        i = next;
    }
    if (k < s_walkOrder.size()) s_walkOrder.resize(k);
    if (flagsSeen & kInstTimelineRunning) *anyTimeline = true;
    if (spriteSeen) g_InstancePassNotes.sprites = true;
}

// Scripts run in this walk only by the animation-end event: without one the
// motion note cannot rise in the walk, so its state at the start holds.
void PrepareInstances(CRoom* room, bool* anyTimeline, bool* anyPath)
{
    if (SpriteAnimation_EndEventListed()) PrepareInstancesWalk<true, true>(room, anyTimeline, anyPath);
    else if (g_InstancePassNotes.motion) PrepareInstancesWalk<false, true>(room, anyTimeline, anyPath);
    else PrepareInstancesWalk<false, false>(room, anyTimeline, anyPath);
}

// Whether the move pass has anything to do for the instance: friction,
// gravity or a speed other than 0 (of either sign; a NaN counts), a path or
// a skeleton.
inline bool MayMove(const CInstance* i)
{
    const uint32_t bits =
        std::bit_cast<uint32_t>(i->i_friction) | std::bit_cast<uint32_t>(i->i_gravity) |
        std::bit_cast<uint32_t>(i->i_hspeed) | std::bit_cast<uint32_t>(i->i_vspeed);
    const PathTimelineState* p = i->pathTimeline;
    return (bits << 1) != 0 || (p && p->pathIndex >= 0) || i->skeleton;
}

// Each step is skipped where it can change nothing: friction and gravity
// when both are 0, the path step without a path, and the move when the
// position stays (the setter would return at once; a skeleton instance
// always goes through it). When no instance of the list can move (the note
// is down) the walk is skipped as a whole.
void MoveInstances(CRoom* room, bool anyPath)
{
    ProfileMarkerScope marker(kProfileMarkerInstanceMovement);
    if (room->physicsWorld) {
        const int32_t rate = GameVersion2Flag ? static_cast<int32_t>(GameFrameTimer.GetFps()) : room->speed;
        StepPhysicsWorld(room, rate, anyPath);
        return;
    }
    const uint64_t pass = EventPassCounter++;
    if (!g_InstancePassNotes.motion) return;
    g_InstancePassNotes.motion = false;
    for (CInstance* i = room->active.head; i;) {
        CInstance* next = i->roomNext;
        if (MayMove(i)) [[unlikely]] {
            if (i->i_friction != 0.0f || i->i_gravity != 0.0f) Instance_ApplyFrictionGravity(i);
            const PathTimelineState* p = i->pathTimeline;
            if (p && p->pathIndex >= 0 && Instance_AdvancePath(i) && i->creationStamp <= pass)
                PerformEventSafe(i, i, kEventOther, kOtherEndOfPath);
            const float x = i->i_x + i->i_hspeed, y = i->i_y + i->i_vspeed;
            if (x != i->i_x || y != i->i_y || i->skeleton) i->Instance_SetPosition(x, y);
            if (MayMove(i)) g_InstancePassNotes.motion = true;
        }
        i = next;
    }
}

// The passes from the begin step to the end step; false when a room change
// ended the step.
bool RunEventPasses(CRoom* room, bool anyTimeline, bool anyPath)
{
    Sequence_PerformEventAll(room, kEventStep, kStepBegin);
    HandleStepEvents(kStepBegin);
    if (Settle()) return false;
    Network_Update();
    Steam_Update();
    if (Settle()) return false;
    if (anyTimeline) {
        HandleTimelines();
        if (Settle()) return false;
    }
    HandleAlarmEvents();
    if (Settle()) return false;
    HandleKeyboardEvents();
    if (Settle()) return false;
    HandleJoystickEvents();
    if (Settle()) return false;
    HandleMouseEvents();
    if (Settle()) return false;
    EffectsManager::StepLayerEffects();
    SequenceManager_UpdateAll(room);
    Sequence_PerformEventAll(room, kEventStep, kStepNormal);
    HandleStepEvents(kStepNormal);
    if (Settle()) return false;
    Sequence_PostSpriteEvents();
    Sequence_ClearEventQueue();
    MoveInstances(room, anyPath);
    if (Settle()) return false;
    HandleOtherEvents();
    if (Settle()) return false;
    HandleHttpResults();
    if (Settle()) return false;
    if (!room->physicsWorld) {
        HandleCollisionEvents();
        if (Settle()) return false;
    }
    Sequence_PerformEventAll(room, kEventStep, kStepEnd);
    HandleStepEvents(kStepEnd);
    return !Settle();
}

}  // namespace

void MainLoop_Step()
{
    const int64_t now = MainLoop_Clock().now();
    DeltaTimeMicroseconds = now - s_stepClock;
    s_stepClock = now;

    TimingBar_Begin(kBarCollector, "Garbage Collector");
    TimingBar_End();
    GPUState_Flush();
    ApplyQueuedGameLoad();
    TimingBar_Begin(kBarIO, "IO&Pellix");
    IO_Update();
    Platform_Update();
    TimingBar_End();
    if (g_Options.pauseWhenUnfocused && !MainWindow_HasFocus()) return;

    CRoom* room = g_RunState.currentRoom;
    if (room) {
        TimingBar_Begin(kBarUpdate, "Update");
        bool anyTimeline = false, anyPath = false;
        PrepareInstances(room, &anyTimeline, &anyPath);
        UpdateRoomLayers(room);
        if (!RunEventPasses(room, anyTimeline, anyPath)) {
            // A room change stops the step here; its section ends with it.
            TimingBar_End();
            return;
        }
        Particles_UpdateAll();
        TimingBar_End();

        TimingBar_Begin(kBarDraw, "Draw");
        room->RemoveDestroyedInstances();
        if (g_RunState.drawEventEnabled) {
            Room_Draw(room);
            ProcessPendingChanges();
        }
        TimingBar_End();
        TimingBar_Begin(kBarScroll, "Scroll");
        room->ScrollBackgrounds();
        ProcessPendingChanges();
        ++FrameStepCounter;
        ++g_RunState.cursorFrame;
        TimingBar_End();
    }
    TimingBar_Begin(kBarCollector, "Garbage Collector");
    GC_Collect(-1);
    TimingBar_End();
}

void ProcessPendingChanges()
{
    ProfileMarkerScope marker(kProfileMarkerUpdateActiveLists);
    CRoom* room = g_RunState.currentRoom;
    if (ActivationQueue.count > 0) {
        if (room) room->ApplyActivationChanges();
        ActivationQueue_Clear();
    }
    if (ObjectChangeQueue.count > 0) ApplyObjectChanges(room);
    if (DepthResortQueue.count > 0) ApplyDepthChanges();
    if (!s_particleRebuilds.empty()) {
        for (size_t k = 0; k < s_particleRebuilds.size(); ++k) ParticleSystem_RebuildLayerElement(s_particleRebuilds[k]);
        s_particleRebuilds.clear();
    }
}

void ApplyDepthChanges()
{
    CRoom* room = g_RunState.currentRoom;
    InstanceQueue& queue = DepthResortQueue;
    if (room && GameVersion2Flag) {
        for (int32_t k = 0; k < queue.count; ++k) UpdateInstanceLayerDepth(room, queue.items[k]);
    } else if (room) {
        // All out first, then each back in: the re-inserted ones sort among
        // the unchanged instances only, in queue order (equal depths: newest last).
        const int32_t n = queue.count;
        std::vector<CInstance*> moved;
        moved.reserve(static_cast<size_t>(n));
        for (int32_t k = 0; k < n; ++k) {
            CInstance* i = queue.items[k];
            if (!(i->flags & kInstDeactivated) && room->UnlinkActiveInstance(i)) moved.push_back(i);
        }
        for (CInstance* i : moved) room->InsertActiveInstance(i);
    }
    queue.count = 0;
}

int32_t PendingList_Remove(InstanceQueue* queue, CInstance* instance)
{
    InstanceQueue_Remove(queue, instance);
    return queue->count;
}

void ForgetPendingInstance(CInstance* instance)
{
    // While activations are pending the instance may sit in either of the
    // room's lists: take it out of whichever holds it.
    if (ActivationQueue.count > 0) {
        if (CRoom* room = g_RunState.currentRoom) room->UnlinkInstance(instance);
    }
    InstanceQueues_Forget(instance);
}

void ResortRoomInstances()
{
    if (CRoom* room = g_RunState.currentRoom) room->ApplyActivationChanges();
    ActivationQueue_Clear();
}

void ClearPendingLists()
{
    ObjectChangeQueue.count = 0;
    DepthResortQueue.count = 0;
}

void FrameStep_ResetCounter() { FrameStepCounter = 0; }
void FrameStep_SetStepClock(int64_t now) { s_stepClock = now; }

void ParticleRebuildQueue_Append(int32_t systemId)
{
    // Each system is listed once however often its depth changes in a pass.
    if (std::find(s_particleRebuilds.begin(), s_particleRebuilds.end(), systemId) == s_particleRebuilds.end())
        s_particleRebuilds.push_back(systemId);
}
int32_t ParticleRebuildQueue_Count() { return static_cast<int32_t>(s_particleRebuilds.size()); }
