// The Function prototype ("toString", "apply", "call", "bind") and the
// Function constructor.
//
// A bound function is a function object that runs its target: it takes the
// target's script or native entries, its bound self is the bound this (or the
// target's own bound self when the target is bound already) and its
// "[[BoundArgs]]" Array holds the bound arguments (the target's first), which
// the call paths put before the call's own arguments.
#pragma once

#include <cstdint>

#include "core/object_base.h"
#include "core/value.h"

// The this-object of "apply", "call" and "bind": an object value itself, a
// primitive's wrapper, else the global object.
QvObjectBase* FunctionThisObject(const RValue& thisArg);

void FunctionToString(QvObjectBase* self, QvObjectBase* other, RValue* result, int32_t argc, RValue** args);
void FunctionApply(QvObjectBase* self, QvObjectBase* other, RValue* result, int32_t argc, RValue** args);
void FunctionCall(QvObjectBase* self, QvObjectBase* other, RValue* result, int32_t argc, RValue** args);
void FunctionBind(QvObjectBase* self, QvObjectBase* other, RValue* result, int32_t argc, RValue** args);
