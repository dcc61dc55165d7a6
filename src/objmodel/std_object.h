// The Object prototype, the Object constructor and its reflection functions.
//
// Descriptors: internally one RValue, the value (data) or an object value of
// an accessor object (accessor), with the attribute bits in its flags word.
#pragma once

#include <cstdint>

#include "core/object_base.h"
#include "core/value.h"

class CInstance;

// The Object constructor as an object value (undefined before set-up).
extern RValue g_ObjectConstructorValue;

// out (owned) = the descriptor the object value describes. 0 done, 1
// malformed, 2 a script exception is unwinding.
int ToPropertyDescriptor(RValue* out, const RValue& value);

void ObjectCall(QvObjectBase* self, QvObjectBase* other, RValue* result, int32_t argc, RValue** args);
void ObjectConstruct(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);

// "[object " + class name + "]".
void ObjectProtoToString(QvObjectBase* self, QvObjectBase* other, RValue* result, int32_t argc, RValue** args);

void ResetObjectObject();
