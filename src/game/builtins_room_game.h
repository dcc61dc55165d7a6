// The room and game control built-ins and their back ends. None of them
// changes the room at once: they set the pending RoomChangeRequest, which the
// frame loop carries out after the frame step.
#pragma once

#include <cstdint>

#include "core/value.h"

class CInstance;

// Requests the room (also what assigning `room` does). While the game is
// ending (kRoomChangeEndGame, kRoomChangeAbort) it prints "Unable to change
// room when exiting the game\n" and changes nothing; a room that does not
// exist raises "Unexisting room number: <index>" and, with errors
// suppressed, aborts (kRoomChangeAbort).
void RoomGoto(int32_t index);
// The next (previous) room of the order; past either end a runtime error
// and, with errors suppressed, an abort.
void RoomGotoNext();
void RoomGotoPrevious();
// RoomGoto of the current room.
void RoomRestart();
// Runs the game-end codes (once) and requests the end of the game
// (kRoomChangeEndGame); nothing while the debugger is stepping.
void GameEnd();
// Requests a restart (kRoomChangeRestart) and tells the debugger.
void RequestGameRestart();

void F_RoomGoto(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_RoomGotoNext(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_RoomGotoPrevious(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_RoomRestart(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_RoomNext(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_RoomPrevious(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_GameEnd(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_GameRestart(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_SchedulerResolutionGet(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_SchedulerResolutionSet(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_Sleep(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
// game_save, game_save_buffer, game_load, game_load_buffer; no result.
void F_GameSave(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_GameSaveBuffer(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_GameLoad(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_GameLoadBuffer(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_TransitionDefine(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_TransitionExists(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);

// Registers the room and game control built-ins (part of the game family).
void InitRoomGameFunctions();
