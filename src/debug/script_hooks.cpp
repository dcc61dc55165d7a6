#include "debug/script_hooks.h"

#include "debug/debug_expression.h"
#include "debug/debug_stepping.h"
#include "debug/debugger_link.h"
#include "debug/profiler.h"
#include "game/run_state.h"
#include "vm/script_debug_hooks.h"

namespace {

// The link is serviced only while the game runs, and at most once per ping
// interval.
void ServiceLinkWhenDue()
{
    if (GameRunning && Debug_Now() - g_DebugLink.lastTickTime > kDebugPingInterval) Debug_Tick();
}

// The error waits in the paused loop, with any step cancelled, until the
// debugger lets the game go on.
bool ShowErrorToDebugger(const char* framedText)
{
    if (!Debug_IsConnected()) return false;
    DebugErrorText = framedText;
    DebugStepMode = kDebugStepNone;
    Debug_PausedLoop();
    DebugErrorText = nullptr;
    return true;
}

}  // namespace

void Debug_InstallScriptHooks()
{
    ScriptDebugServices& s = g_ScriptDebugServices;
    s.profileBegin = Profiler_Begin;
    s.profileEnd = Profiler_End;
    s.profilePause = [] { Profiler_SetPaused(true); };
    s.link = &g_DebugLink.link;
    s.serviceLink = ServiceLinkWhenDue;
    s.stepEndsHere = Debug_StepEndsHere;
    s.pausedLoop = [] { Debug_PausedLoop(); };
    s.showError = ShowErrorToDebugger;
    s.evalBreakCondition = Debug_EvalBreakCondition;
    s.stringText = Debug_StringTableText;
}
