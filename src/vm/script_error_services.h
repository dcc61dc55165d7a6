// What the runtime error report asks of the game above the script engine:
// the names its heading gives, the dialog that shows an error, and the end of
// the game or the process after one.
//
// The game fills g_ScriptErrorServices at start-up
// (ErrorReport_InstallGameServices). Until then names are "", nothing is
// prepared or cleared, the dialog answers "go on" (0), an abort only marks
// the game as aborting and ending the process is left to the caller.
// Main thread.
#pragma once

#include <cstdint>

struct ScriptErrorServices {
    // The display name of an event (type, subtype), of an object, of a
    // timeline, and of the current room.
    const char* (*eventName)(int32_t type, int32_t subtype) = nullptr;
    const char* (*objectName)(int32_t objectIndex) = nullptr;
    const char* (*timelineName)(int32_t timelineIndex) = nullptr;
    const char* (*currentRoomName)() = nullptr;
    // Before a dialog is shown (the graphics layer's preparation).
    void (*prepareForDialog)() = nullptr;
    // The modal error dialog with the framed text; 1 when the user chose to
    // abort (offered only with offerAbort).
    int32_t (*showDialog)(const char* framedText, bool offerAbort) = nullptr;
    // Forgets the input state (keys and buttons held while the dialog showed).
    void (*clearInput)() = nullptr;
    // Ends the game after an error: the abort room change and a quit message.
    void (*abortGame)() = nullptr;
    // The game's end of the process with this exit code (the caller then
    // exits if this returns).
    void (*endProcess)(int32_t exitCode) = nullptr;
};
extern ScriptErrorServices g_ScriptErrorServices;

const char* Script_EventName(int32_t type, int32_t subtype);
const char* Script_ObjectName(int32_t objectIndex);
const char* Script_TimelineName(int32_t timelineIndex);
const char* Script_CurrentRoomName();
void Script_PrepareForDialog();
int32_t Script_ShowErrorDialog(const char* framedText, bool offerAbort);
void Script_ClearInput();
void Script_AbortGame();
void Script_EndProcess(int32_t exitCode);
