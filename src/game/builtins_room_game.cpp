/*
 * Handles room moves, game end and restart, saving and loading, and sleeping for scripts. Room and
 * game changes are not carried out here: they are left in RoomChangeRequest, which holds either a
 * room index or one of the kRoomChange codes, and a later write replaces an earlier one. The next,
 * previous and restart moves pass through RoomGoto, so its checks hold for them too. The remaining
 * handlers convert their arguments and forward them.
 */
#include "game/builtins_room_game.h"

#include "core/console.h"
#include "core/timing.h"
#include "debug/debug_event_log.h"
#include "debug/debug_stepping.h"
#include "game/builtins_misc.h"
#include "game/data_file.h"
#include "game/entry.h"
#include "game/game_end_code.h"
#include "game/game_loop_state.h"
#include "game/game_save.h"
#include "game/header_flags.h"
#include "game/run_state.h"
#include "platform/scheduler.h"
#include "room/room_table.h"
#include "vm/arg_getters.h"
#include "vm/builtin_registry.h"
#include "vm/runtime_error.h"

namespace {

// A pending restart does not count as ending, so RoomGoto still replaces it, while an abort or an
// end is kept.
bool GameIsEnding() { return RoomChangeRequest == kRoomChangeAbort || RoomChangeRequest == kRoomChangeEndGame; }

// A refused move past the end of the order: the error, or with errors
// suppressed the abort of the game.
void RaiseOrAbort(const char* message)
{
    RaiseRuntimeError("%s", message);
    RoomChangeRequest = kRoomChangeAbort;
}

}  // namespace

void RoomGoto(int32_t index)
{
    if (GameIsEnding()) {
        DebugConsole->Output("Unable to change room when exiting the game\n");
        return;
    }
    RoomChangeRequest = index;
    g_RunState.transitionKind = 0;
    if (Room_Exists(index)) return;
    RaiseRuntimeError("Unexisting room number: %d", index);
    // Reached when the raise returns: the index of the missing room must not stay behind as the
    // request, so the abort takes its place.
    RoomChangeRequest = kRoomChangeAbort;
}

void RoomGotoNext()
{
    const int32_t current = g_RunState.currentRoomIndex;
    // The end of the order is tested before Room_Next is asked. The neighbour comes from the room
    // order and not from current + 1, so indices need not be consecutive.
    if (current == Room_Last()) RaiseOrAbort("Moving to next room after the last room.");
    else RoomGoto(Room_Next(current));
}

void RoomGotoPrevious()
{
    const int32_t current = g_RunState.currentRoomIndex;
    if (current == Room_First()) RaiseOrAbort("Moving to previous room before the first room.");
    else RoomGoto(Room_Previous(current));
}

// Going to the room that is already current is the restart, so it is refused in the same way once
// the game is ending.
void RoomRestart() { RoomGoto(g_RunState.currentRoomIndex); }

void GameEnd()
{
    // A restart from the debugger is under way.
    if (DebugSingleStep) return;
    // Raised before the code runs, so that a game_end called from within that code finds it set in
    // F_GameEnd and does not start a second run.
    GameEndRunning = 1;
    // Cleared even when a code's error escapes into a script's catch.
    struct ClearRunning {
        // A destructor runs on a normal return and also when an exception unwinds the function,
        // which a plain assignment after the run would miss.
        ~ClearRunning() { GameEndRunning = 0; }
    } clear;
    GameEndCode_Run();
    // Written after the code has run, so a room_goto made by that code is overridden by the end.
    // If an error escapes from the code, this line is skipped and no end is requested.
    RoomChangeRequest = kRoomChangeEndGame;
}

void RequestGameRestart()
{
    RoomChangeRequest = kRoomChangeRestart;
    // Only the log entry depends on the game version and the debugger; the restart is requested in
    // any case.
    if (GameVersion2Flag && !g_GameData.debuggerDisabled) Debug_LogEvent(2, "Game restarted");
}

void F_RoomGoto(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (NeedArgs(argc, 1)) RoomGoto(GetArgInt32(args, 0));
}

void F_RoomGotoNext(RValue&, CInstance*, CInstance*, int32_t, RValue*) { RoomGotoNext(); }
void F_RoomGotoPrevious(RValue&, CInstance*, CInstance*, int32_t, RValue*) { RoomGotoPrevious(); }
void F_RoomRestart(RValue&, CInstance*, CInstance*, int32_t, RValue*) { RoomRestart(); }

void F_RoomNext(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 1)) return;
    const int32_t index = GetArgInt32(args, 0);
    // Existence is tested first, so Room_Next sees only a real room that is not the last. Both
    // refusals answer -1 and raise nothing, unlike RoomGotoNext, which treats the last room as an
    // error.
    SetReal(result, Room_Exists(index) && index != Room_Last() ? Room_Next(index) : -1);
}

void F_RoomPrevious(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 1)) return;
    const int32_t index = GetArgInt32(args, 0);
    SetReal(result, Room_Exists(index) && index != Room_First() ? Room_Previous(index) : -1);
}

void F_GameEnd(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    // Stored before the running check, so game_end(3) called from the game end code still changes
    // the exit code, although it does not run that code again.
    if (argc >= 1) ExitCode = GetArgInt32(args, 0);
    if (!GameEndRunning) GameEnd();
}

void F_GameRestart(RValue&, CInstance*, CInstance*, int32_t, RValue*) { RequestGameRestart(); }

void F_SchedulerResolutionGet(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    SetReal(result, GetSchedulerResolution());
}

void F_SchedulerResolutionSet(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (NeedArgs(argc, 1)) SetSchedulerResolution(GetArgInt32(args, 0));
}

// The argument is widened to 64 bits before it is multiplied: 3000000 * 1000 is 3000000000, which
// is more than an int32 can hold.
void F_Sleep(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    // Timing_Sleep cuts the wait at 3 seconds.
    if (NeedArgs(argc, 1)) Timing_Sleep(static_cast<int64_t>(GetArgInt32(args, 0)) * 1000, false);
}

void F_GameSave(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (NeedArgs(argc, 1)) SaveGame(GetArgString(args, 0));
}

void F_GameSaveBuffer(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (NeedArgs(argc, 1)) SaveGameToBuffer(GetArgInt32(args, 0));
}

// The load is only queued here, whereas F_GameSave calls SaveGame directly.
void F_GameLoad(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (NeedArgs(argc, 1)) QueueGameLoad(GetArgString(args, 0));
}

void F_GameLoadBuffer(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (NeedArgs(argc, 1)) QueueGameLoadFromBuffer(GetArgInt32(args, 0));
}

// Both transition built-ins ignore their arguments and answer -1, so scripts that call them keep
// running.
void F_TransitionDefine(RValue& result, CInstance*, CInstance*, int32_t, RValue*) { SetReal(result, -1); }
void F_TransitionExists(RValue& result, CInstance*, CInstance*, int32_t, RValue*) { SetReal(result, -1); }

namespace {

// game_end is the one row with a count of -1, which goes with its optional exit code; its handler
// looks at argc itself.
struct RoomGameRow {
    const char* name;
    BuiltinFunctionHandler handler;
    int32_t argumentCount;
};

const RoomGameRow kRoomGameFunctions[] = {
    {"room_goto", F_RoomGoto, 1},
    {"room_goto_previous", F_RoomGotoPrevious, 0},
    {"room_goto_next", F_RoomGotoNext, 0},
    {"room_previous", F_RoomPrevious, 1},
    {"room_next", F_RoomNext, 1},
    {"room_restart", F_RoomRestart, 0},
    {"game_end", F_GameEnd, -1},
    {"game_restart", F_GameRestart, 0},
    {"game_save", F_GameSave, 1},
    {"game_save_buffer", F_GameSaveBuffer, 1},
    {"game_load", F_GameLoad, 1},
    {"game_load_buffer", F_GameLoadBuffer, 1},
    {"scheduler_resolution_get", F_SchedulerResolutionGet, 0},
    {"scheduler_resolution_set", F_SchedulerResolutionSet, 1},
    {"sleep", F_Sleep, 1},
    {"transition_define", F_TransitionDefine, 2},
    {"transition_exists", F_TransitionExists, 1},
};

}  // namespace

void InitRoomGameFunctions()
{
    // Registered in table order, which also sets the function indices, so new rows shift those
    // that come after them.
    for (const RoomGameRow& row : kRoomGameFunctions)
        RegisterBuiltinFunction(row.name, row.handler, row.argumentCount, 0);
}
