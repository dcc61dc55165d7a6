// The getters (GV_) and setters (SV_) of the rows that read the script
// engine's own state: the running call's arguments, the value constants and
// the last runtime error (builtin_vars_script.cpp). The subsystems declare
// their rows' functions in their own headers.
#pragma once

#include <cstdint>

#include "vm/builtin_variables.h"

// ---- script arguments, value constants and the last error ---------------
KV_BVAR_BOTH(Argument)
template <int N>
bool GV_ArgumentN(CInstance* self, int32_t index, RValue* out);  // argument0..15
template <int N>
bool SV_ArgumentN(CInstance* self, int32_t index, RValue* value);
KV_BVAR_GET(ArgumentCount)
KV_BVAR_GET(PointerInvalid)
KV_BVAR_GET(PointerNull)
KV_BVAR_GET(Undefined)
KV_BVAR_GET(NaN)
KV_BVAR_GET(Infinity)
KV_BVAR_BOTH(ErrorOccurred)
KV_BVAR_BOTH(ErrorLast)
