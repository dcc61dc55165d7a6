// The handlers behind the internal built-ins, shared between the files that
// implement them and the registration table. Every handler has the built-in
// form; arguments beyond argc read as unset.
#pragma once

#include <cstdint>

#include "core/value.h"

class CInstance;

// The argument i, or an unset value when the call passed fewer.
const RValue& InternalArg(int32_t argc, const RValue* args, int32_t i);

// internal_builtins_construct.cpp: objects made by language constructs.
void F_Internal_New(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_Internal_InstanceOf(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_Internal_ScriptRef(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_Internal_NewZSLArray(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_Internal_NewArray(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_Internal_NewZSLObject(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_Internal_NewProperty(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_Internal_CopyStatic(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
