/*
 * Holds the stepping flags and the callback table, and forwards the engine's calls through that
 * table. Each forwarder tests its own pointer at every call, so the callbacks can be filled in any
 * order, and an empty one makes the call do nothing or return false or null.
 */
#include "vm/script_debug_hooks.h"

int32_t DebugStepMode = kDebugStepNone;
bool DebugBreakNext = false;
bool DebugSingleStep = false;
ScriptDebugServices g_ScriptDebugServices;

void Script_ProfileBegin(int32_t kind, int32_t index)
{
    if (g_ScriptDebugServices.profileBegin) g_ScriptDebugServices.profileBegin(kind, index);
}

void Script_ProfileEnd()
{
    if (g_ScriptDebugServices.profileEnd) g_ScriptDebugServices.profileEnd();
}

void Script_ProfilePause()
{
    if (g_ScriptDebugServices.profilePause) g_ScriptDebugServices.profilePause();
}

void Script_ServiceDebugger()
{
    if (g_ScriptDebugServices.serviceLink) g_ScriptDebugServices.serviceLink();
}

bool Script_StepEndsHere(const VMExecContext* context, uint32_t word)
{
    return g_ScriptDebugServices.stepEndsHere && g_ScriptDebugServices.stepEndsHere(context, word);
}

void Script_DebuggerPausedLoop()
{
    if (g_ScriptDebugServices.pausedLoop) g_ScriptDebugServices.pausedLoop();
}

bool Script_DebuggerShowsError(const char* framedText)
{
    // False also covers an empty callback, so the caller learns that nobody showed the text.
    return g_ScriptDebugServices.showError && g_ScriptDebugServices.showError(framedText);
}

void Script_EvalBreakCondition(RValue* result, const uint8_t* code, int32_t size)
{
    // With no callback, result is not written; the caller must set it beforehand.
    if (g_ScriptDebugServices.evalBreakCondition) g_ScriptDebugServices.evalBreakCondition(result, code, size);
}

const char* Script_DebugStringText(int32_t index)
{
    return g_ScriptDebugServices.stringText ? g_ScriptDebugServices.stringText(index) : nullptr;
}

void Script_CodeDebugInfo(int32_t codeIndex, const char** source, const uint8_t** lineTable)
{
    *source = nullptr;
    *lineTable = nullptr;
    if (g_ScriptDebugServices.codeDebugInfo) g_ScriptDebugServices.codeDebugInfo(codeIndex, source, lineTable);
}
