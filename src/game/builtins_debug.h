// Debug output and debug commands: show_debug_message, show_debug_overlay
// and debug_event.
#pragma once

#include <cstdint>

#include "core/value.h"

class CInstance;

// Set by debug_event("BreakOnError"); nothing clears it. Kept here until the
// debugger link that stops on it is built.
extern bool BreakOnErrorFlag;

// Writes the text on OutputConsole: at most 1,024 bytes as one line; a longer
// text in pieces of 1,023 bytes, the last one ending the line.
void DebugMessage_Write(const char* text, size_t length);

void F_ShowDebugMessage(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_ShowDebugOverlay(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_DebugEvent(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
