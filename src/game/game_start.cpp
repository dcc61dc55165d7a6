#include "game/game_start.h"

#include "audio/voices.h"
#include "core/gc_collect.h"
#include "core/memory_manager.h"
#include "game/game_end_code.h"
#include "game/game_loop_state.h"
#include "game/instance_tree.h"
#include "game/object_definitions.h"
#include "net/extension_packages.h"
#include "game/room_transitions.h"
#include "game/run_state.h"
#include "gfx/gpu_state.h"
#include "gfx/game_window.h"
#include "gfx/shutdown_steps.h"
#include "room/room_instances.h"
#include "room/room_table.h"
#include "sprite/text_layout.h"
#include "vm/runtime_error.h"
#include "vm/unhandled_exception.h"

namespace {

bool g_started = false;

// The request for the room to enter; false when the game is ending already
// (a global initialiser called game_end): then no room is entered and the
// frame loop ends the game.
bool FirstRoomRequest(int32_t* room)
{
    if (RoomChangeRequest == kRoomChangeNone || RoomChangeRequest == kRoomChangeRestart)
        RoomChangeRequest = Room_First();
    *room = RoomChangeRequest;
    return RoomChangeRequest >= 0;
}

}  // namespace

bool GameStarted() { return g_started; }

void StartGame()
{
    // A restart keeps the game-end codes spent; a new run has them all.
    if (RoomChangeRequest != kRoomChangeRestart) GameEndCode_Reset();
    GPUState_Pop();
    GPUState_Push();
    Object_BuildEventLists();
    if (!Extension_RunInitFunctions()) return;

    KeptRooms_Reset(Room_Count());
    TravellingInstances_Clear();
    g_started = true;

    int32_t first = -1;
    if (!WaitForDebugger && FirstRoomRequest(&first)) {
        StartRoom(first, true);
        if (RoomChangeRequest >= 0) {
            const int32_t next = RoomChangeRequest;
            RoomSwitch_Announce(first, next);
            EndRoom(false);
            StartRoom(next, false);
        }
    }
    MemoryManager::DumpUsage(nullptr, nullptr);
}

void EndGame()
{
    if (!g_started) return;
    g_started = false;
    try {
        EndRoom(true);
        KeptRooms_Free();
        SetCurrentRoom(nullptr);
        if (!Extension_RunFinalFunctions()) return;
        Window_SetCursor(0);
        Audio_StopAll(true);
        Text_ResetState();
        GPUState_SetDefaults();
        InstanceTree_Reset();
        // Without the collector's root container there is nothing to collect.
        if (RoomInstances_CollectorEnabled()) GC_Collect(4);
    } catch (const QvZSLException& e) {
        HandleUnhandledException(e);
    }
}
