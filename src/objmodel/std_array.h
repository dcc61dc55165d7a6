// The Array object: element stores, the length accessor, the hooks and the
// prototype methods.
#pragma once

#include <cstdint>

#include "core/value.h"

class CInstance;

// out = a new Array object with room for capacity elements and length 0.
void NewArrayObject(RValue* out, CInstance* self, CInstance* other, int32_t capacity);
