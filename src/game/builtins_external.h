// external_define, external_call and external_free: the script side of the
// external-function table (net/external_functions.h). Registered by the
// miscellaneous built-ins, only outside Steam mode.
#pragma once

#include <cstdint>

#include "core/value.h"

class CInstance;

void F_ExternalDefine(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_ExternalCall(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_ExternalFree(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
