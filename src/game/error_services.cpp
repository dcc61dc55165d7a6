/*
 * Fills the g_ScriptErrorServices table with the game's functions, so that the script layer's
 * error report reaches them through pointers; this has to happen before a report calls one of
 * them.
 */
#include "game/error_services.h"

#include "game/entry.h"
#include "game/error_dialog.h"
#include "game/event_names.h"
#include "game/game_loop_state.h"
#include "game/instance_access.h"
#include "game/run_state.h"
#include "game/timelines.h"
#include "gfx/dialog_prepare.h"
#include "input/io_state.h"
#include "room/room_table.h"
#include "vm/script_error_services.h"

void ErrorReport_InstallGameServices()
{
    ScriptErrorServices& s = g_ScriptErrorServices;
    s.eventName = Event_GetName;
    s.objectName = Object_GetName;
    s.timelineName = TimeLine_GetName;
    // The index is read at each call, so the heading names the room current when the report is
    // made.
    s.currentRoomName = [] { return Room_GetName(g_RunState.currentRoomIndex); };
    s.prepareForDialog = Graphics_PrepareForDialog;
    s.showDialog = [](const char* text, bool offerAbort) {
        return ErrorDialog_Show(ErrorDialogRecord{text, offerAbort});
    };
    s.clearInput = IO_Clear;
    s.abortGame = [] {
        RoomChangeRequest = kRoomChangeAbort;
        MainWindow_PostQuit();
    };
    s.endProcess = Entry_EndProcess;
}
