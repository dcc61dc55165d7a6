// What the script engine asks of the debugger and the profiler, which sit
// above it.
//
// The flags the interpreter tests on every call or instruction are plain
// variables here that the profiler and the debugger write: a test costs one
// load, as it did when they were the owners' own. What runs only once a flag
// is set (a measurement, a step's end, a condition) goes through
// g_ScriptDebugServices, which the debugger, the profiler and the debug
// information file fill at start-up (Debug_InstallScriptHooks,
// DebugInfo_InstallScriptHook). Until then nothing is measured, no link
// exists, no step ends, a condition leaves its result undefined, the debugger
// string table is empty and a code has no source text or line table.
//
// Main thread (or the debugger thread while a modal dialog blocks it).
#pragma once

#include <cstdint>

#include "vm/entry_switches.h"

struct DbgServer;
struct RValue;
struct VMExecContext;

// ---- the profiler -----------------------------------------------------------

// ProfilerOn: vm/entry_switches.h.
// The kind of a measurement (the top 4 bits of the profiler's record id).
inline constexpr int32_t kProfileKindBuiltin = 0;
inline constexpr int32_t kProfileKindCode = 1;

// ---- the debugger's stepping state that the loops read ---------------------

// The step under way: -1 none, else how it ends.
extern int32_t DebugStepMode;
inline constexpr int32_t kDebugStepNone = -1, kDebugStepInto = 0, kDebugStepOver = 1, kDebugStepOut = 2;
// Stop before the next instruction.
extern bool DebugBreakNext;
// The break trap leaves the break words removed.
extern bool DebugSingleStep;
// The debugging loop services the link once per this many instructions.
inline constexpr int32_t kDebugServiceInstructions = 20000;

// The link slot of services that have no debugger.
inline DbgServer* const kNoDebuggerLink = nullptr;

struct ScriptDebugServices {
    // Opens a measurement of (kind, index); closes the innermost one.
    void (*profileBegin)(int32_t kind, int32_t index) = nullptr;
    void (*profileEnd)() = nullptr;
    // Pauses the profiler (the game stops at a breakpoint).
    void (*profilePause)() = nullptr;
    // Where the debugger keeps its link: while it holds one, runs take the
    // debugging loop. A pointer to read, not a call: every run asks. Never
    // null: without a debugger it points at an empty slot, so the ask is one
    // load and compare.
    DbgServer* const* link = &kNoDebuggerLink;
    // The debugging loop's call every kDebugServiceInstructions instructions
    // while a link exists: the debugger services its link when it is due.
    void (*serviceLink)() = nullptr;
    // Whether the step under way ends at the context's current instruction
    // (its word given).
    bool (*stepEndsHere)(const VMExecContext* context, uint32_t word) = nullptr;
    // Serves the link while the game is paused, until the debugger lets it go on.
    void (*pausedLoop)() = nullptr;
    // Shows an error text (framed) to a connected debugger, which holds the
    // game paused until it lets it go on; false when none is connected.
    bool (*showError)(const char* framedText) = nullptr;
    // Evaluates a breakpoint's condition (the compiled expression's bytes)
    // with errors suppressed into result; a raise sets SuppressedErrorRaised.
    void (*evalBreakCondition)(RValue* result, const uint8_t* code, int32_t size) = nullptr;
    // The text of an index of the debugger string table (push of type 7), or null.
    const char* (*stringText)(int32_t index) = nullptr;
    // From the debug information file: a CODE entry's source text and line
    // table (a count, then that many 32-bit words); null each when none.
    void (*codeDebugInfo)(int32_t codeIndex, const char** source, const uint8_t** lineTable) = nullptr;
};
extern ScriptDebugServices g_ScriptDebugServices;

// Callers test ProfilerOn first; out of line, so the hot paths keep one
// plain call behind the flag.
void Script_ProfileBegin(int32_t kind, int32_t index);
void Script_ProfileEnd();
void Script_ProfilePause();
// Asked by every run of code: inline.
inline bool Script_DebuggerLinked()
{
    return *g_ScriptDebugServices.link != nullptr;
}
void Script_ServiceDebugger();
bool Script_StepEndsHere(const VMExecContext* context, uint32_t word);
void Script_DebuggerPausedLoop();
bool Script_DebuggerShowsError(const char* framedText);
void Script_EvalBreakCondition(RValue* result, const uint8_t* code, int32_t size);
const char* Script_DebugStringText(int32_t index);
void Script_CodeDebugInfo(int32_t codeIndex, const char** source, const uint8_t** lineTable);
