/*
 * Builds script arrays from engine data, both builders appending one item at a time through
 * Array_Push. The value owns the new array's count, while pushed items are copied in, so the
 * caller keeps its own reference.
 */
#include "vm/array_values.h"

#include "core/array_ref.h"
#include "core/gc_generations.h"
#include "core/memory_manager.h"
#include "vm/array_access.h"
#include "vm/string_values.h"

namespace {

// The value takes over the new array's one count.
RefDynamicArrayOfRValue* MakeArrayValue(RValue* value)
{
    ReleaseValue(value);
    RefDynamicArrayOfRValue* array = NewArrayObject();
    value->arr = array;
    value->flags = 0;
    value->kind = VALUE_ARRAY;
    return array;
}

}  // namespace

void NewArrayValue(RValue* value, int32_t n, const double* reals)
{
    RefDynamicArrayOfRValue* array = MakeArrayValue(value);
    for (int32_t i = 0; i < n; ++i) {
        RValue item{};
        item.real = reals[i];
        item.kind = VALUE_REAL;
        Array_Push(array, item);
    }
}

void NewArrayValueMixed(RValue* value, int32_t n, const MixedArrayItem* items)
{
    RefDynamicArrayOfRValue* array = MakeArrayValue(value);
    for (int32_t i = 0; i < n; ++i) {
        RValue item{};
        item.kind = VALUE_REAL;
        if (items[i].text) {
            NewStringRecord(&item, items[i].text);
        } else {
            item.real = items[i].real;
        }
        Array_Push(array, item);
        // The array holds its own copy by now, so the local reference to a string is given up
        // here.
        ReleaseValue(&item);
    }
}

void Array_PushValue(RValue* value, const RValue& item)
{
    if (value && value->Kind() == VALUE_ARRAY && value->arr) Array_Push(value->arr, item);
}

void Array_Push(RefDynamicArrayOfRValue* array, const RValue& item)
{
    if (!array) return;
    Array_CheckGrowth(int64_t{array->length} + 1);
    Array_Reserve(array, array->length + 1);
    RValue* slot = &array->items[array->length];
    *slot = RValue{};
    // Reserved memory may hold stale bits; the slot becomes a valid undefined value before the
    // length covers it and CopyValue writes to it.
    slot->kind = VALUE_UNDEFINED;
    ++array->length;
    // The array stays on the context stack just for the copy; push and pop must stay paired.
    ContextStackPush(array);
    CopyValue(slot, &item);
    ContextStackPop(1);
}
