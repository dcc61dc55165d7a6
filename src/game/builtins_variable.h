// Variables by name: the variable_global_*, variable_instance_* and
// variable_struct_* built-ins. The instance and struct forms share one
// handler each; the target decides what is read or written.
#pragma once

#include <cstdint>

#include "core/value.h"

class CInstance;
class QvObjectBase;

void F_VariableGlobalExists(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_VariableGlobalGet(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_VariableGlobalSet(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_VariableExists(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_VariableGet(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_VariableSet(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_VariableStructSetPre(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_VariableStructSetPost(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_VariableGetNames(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_VariableNamesCount(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_VariableStructRemove(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);

// Removes a member from the object's member map and frees its block; nothing
// when the name has no id or the object has no such member.
void VariableStruct_Remove(QvObjectBase* object, const char* name);
