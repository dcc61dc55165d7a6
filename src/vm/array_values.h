// Making script arrays from engine code and appending to them.
#pragma once

#include <cstdint>

#include "core/value.h"

class RefDynamicArrayOfRValue;

// The value (released first) becomes a new array of n reals.
void NewArrayValue(RValue* value, int32_t n, const double* reals);
// One item of a mixed array: a string when text is not null, else the real.
struct MixedArrayItem {
    double real;
    const char* text;
};
void NewArrayValueMixed(RValue* value, int32_t n, const MixedArrayItem* items);
// Appends a copy of the item when the value holds an array.
void Array_PushValue(RValue* value, const RValue& item);
void Array_Push(RefDynamicArrayOfRValue* array, const RValue& item);
