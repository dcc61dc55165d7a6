/*
 * Forwards the error report's questions and requests to function pointers held in one global
 * struct, so the script engine needs no direct link to the game. Each wrapper tests its pointer at
 * the time of the call, so the pointers may be filled in later or only in part. A missing name
 * service yields an empty string and a missing action does nothing.
 */
#include "vm/script_error_services.h"

ScriptErrorServices g_ScriptErrorServices;

namespace {

// A service that is installed may still return null; mapping it to "" lets callers format the name
// without a check.
const char* NameOrEmpty(const char* name) { return name ? name : ""; }

}  // namespace

const char* Script_EventName(int32_t type, int32_t subtype)
{
    return g_ScriptErrorServices.eventName ? NameOrEmpty(g_ScriptErrorServices.eventName(type, subtype)) : "";
}

const char* Script_ObjectName(int32_t objectIndex)
{
    return g_ScriptErrorServices.objectName ? NameOrEmpty(g_ScriptErrorServices.objectName(objectIndex)) : "";
}

const char* Script_TimelineName(int32_t timelineIndex)
{
    return g_ScriptErrorServices.timelineName ? NameOrEmpty(g_ScriptErrorServices.timelineName(timelineIndex)) : "";
}

const char* Script_CurrentRoomName()
{
    return g_ScriptErrorServices.currentRoomName ? NameOrEmpty(g_ScriptErrorServices.currentRoomName()) : "";
}

void Script_PrepareForDialog()
{
    if (g_ScriptErrorServices.prepareForDialog) g_ScriptErrorServices.prepareForDialog();
}

int32_t Script_ShowErrorDialog(const char* framedText, bool offerAbort)
{
    return g_ScriptErrorServices.showDialog ? g_ScriptErrorServices.showDialog(framedText, offerAbort) : 0;
}

void Script_ClearInput()
{
    if (g_ScriptErrorServices.clearInput) g_ScriptErrorServices.clearInput();
}

void Script_AbortGame()
{
    if (g_ScriptErrorServices.abortGame) g_ScriptErrorServices.abortGame();
}

void Script_EndProcess(int32_t exitCode)
{
    if (g_ScriptErrorServices.endProcess) g_ScriptErrorServices.endProcess(exitCode);
}
