// Boolean and the error family (Error, EvalError, RangeError, ReferenceError,
// SyntaxError, TypeError, URIError).
#pragma once

#include <cstdint>

#include "core/object_base.h"
#include "core/value.h"

extern QvObjectBase* g_BooleanPrototype;

// A Boolean object holding the primitive (the wrapper F_JS_ToObject uses).
QvObjectBase* NewBooleanObject(bool primitive);

void ResetBooleanErrorObjects();
