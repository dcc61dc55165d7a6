// The exception value of a runtime error, the question whether a script try
// block will catch, the end of the process for an exception nobody catches,
// and the script call-stack texts (GetCallstackText, debug_get_callstack).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/value.h"

class CInstance;
class QvZSLException;

// Builds the exception struct ("message", "longMessage", "script", "line",
// "stacktrace") into result. Each stack text is a tracked block; they are
// freed and their entries cleared.
void CreateExceptionObject(RValue* result, CInstance* self, CInstance* other, const char* message,
                           const char* longMessage, const char* script, int32_t line, char** stackTexts,
                           int32_t stackCount);

// Reads the catch and finally offsets (-1 each for none) of a try record at
// the head of a frame's try list. The object model's try records install it;
// while it is null no record can catch.
extern void (*TryRecord_ReadOffsets)(const void* record, int32_t* catchOffset, int32_t* finallyOffset);

// True when a script try record of some running context can catch.
bool HasActiveTryHandler();

// The game's unhandled-exception handler (exception_unhandled_handler keeps
// it here); undefined while none is set.
extern RValue UnhandledExceptionHandler;
void SetUnhandledExceptionHandler(const RValue& handler);

// Calls the game's handler or shows the framed report, then ends the process
// with the handler's result (or 1) as exit code. Never returns.
[[noreturn]] void HandleUnhandledException(const QvZSLException& exception);
// The report HandleUnhandledException shows for a value when the game has no
// handler: the framed long message and stack lines of an exception struct,
// else the value's text and a line end.
std::string UnhandledExceptionReport(const RValue& value);

// One "name:line\n" per position of the script call stack (line -1 without a
// line table); "allocated_outside_vm:-1" outside the interpreter. A tracked
// block the caller frees.
char* GetCallstackText();
// The entries debug_get_callstack returns, at most maxEntries: "name:line"
// where a line table exists, else the bare name.
std::vector<std::string> Script_CallStackTexts(int32_t maxEntries = 100);
// The name of the built-in the interpreter is running, null when none.
const char* Script_CurrentFunctionName();

// debug_get_callstack ([maximum entries]): registered with the Misc family.
void F_DebugGetCallstack(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
