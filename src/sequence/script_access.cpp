/*
 * Shared plumbing for script property accessors: it decodes the optional array index, raises
 * script errors for index misuse, and writes reals, objects and arrays into result values. List
 * getters test for an index first, then return either one element or a fresh array of the whole
 * list. Class set-up attaches accessor rows to the prototype kept in the caller's holder.
 */
#include "sequence/script_access.h"

#include "core/array_ref.h"
#include "core/gc_thread.h"
#include "core/memory_manager.h"
#include "core/object_container.h"
#include "core/script_services.h"
#include "core/text_buffer.h"
#include "sequence/sequence_asset.h"
#include "vm/array_access.h"
#include "vm/runtime_error.h"

namespace seqaccess {

bool Indexed(int32_t argc, RValue** args, int32_t position, int64_t* index)
{
    // The test is against 1 and not against position, because a setter's index is not counted in
    // argc; args must therefore have a slot at position whenever argc is at least 1.
    if (argc < 1 || args == nullptr || args[position] == nullptr) return false;
    *index = args[position]->i64;
    return *index != kNoArrayIndex;
}

const RValue* SetterValue(int32_t argc, RValue** args) { return argc > 0 && args != nullptr ? args[0] : nullptr; }

void ReturnReal(RValue* result, double value)
{
    result->kind = VALUE_REAL;
    result->flags = 0;
    result->real = value;
}

void ReturnObject(RValue* result, QvObjectBase* object)
{
    if (object == nullptr) {
        ReturnReal(result, -1.0);
        return;
    }
    result->kind = VALUE_OBJECT;
    result->flags = 0;
    result->obj = object;
}

bool RefuseIndex(int32_t argc, RValue** args, int32_t position)
{
    int64_t index;
    if (!Indexed(argc, args, position, &index)) return false;
    RaiseRuntimeError("trying to index a property which is not an array");
    return true;
}

bool RefuseElementWrite(int32_t argc, RValue** args, const char* property)
{
    int64_t index;
    if (!Indexed(argc, args, 1, &index)) return false;
    RaiseRuntimeError("Can't currently set an individual element of the %s property", property);
    return true;
}

void GetObjectList(RValue* result, QvObjectBase* const* items, int32_t count, int32_t argc, RValue** args,
                   const char* outside)
{
    int64_t index;
    if (!Indexed(argc, args, 0, &index)) {
        MakeObjectArrayValue(result, items, count);
        return;
    }
    // Checked at 64 bits, before the narrowing done for the message: 4294967296 is refused here,
    // where a narrowed copy would pass as 0.
    if (index < 0 || index >= count) {
        RaiseRuntimeError(outside, int32_t(index), count);
        return;
    }
    ReturnObject(result, items[index]);
}

void GetColourComponents(RValue* result, const double whole[4], const double byIndex[4], int32_t argc,
                         RValue** args)
{
    GetRealElements(result, whole, byIndex, 4, argc, args);
}

void GetRealElements(RValue* result, const double* whole, const double* byIndex, int32_t count, int32_t argc,
                     RValue** args)
{
    int64_t index;
    if (Indexed(argc, args, 0, &index)) {
        // One unsigned comparison covers both ends: -1 becomes 2^64 - 1, which is above any count.
        if (uint64_t(index) >= uint64_t(count)) {
            RaiseRuntimeError("trying to access index %d from an array with %d elements", int32_t(index), count);
            return;
        }
        ReturnReal(result, byIndex[index]);
        return;
    }
    MakeRealArray(result, whole, count);
}

void MakeRealArray(RValue* result, const double* values, int32_t count)
{
    RefDynamicArrayOfRValue* array = NewArrayObject();
    Array_AllocItems(array, count);
    array->length = count;
    for (int32_t i = 0; i < count; ++i) ReturnReal(&array->items[i], values[i]);
    result->kind = VALUE_ARRAY;
    result->flags = 0;
    result->arr = array;
}

char* ValueText(const RValue& value)
{
    TextBuffer text;
    Script_AppendValueText(text, value);
    // The text is copied before the buffer holding it is freed; a null base gives an empty string.
    char* copy = Sequence_CopyText(text.base != nullptr ? text.base : "");
    TextBuffer_Free(text);
    return copy;
}

void SetupClass(QvObjectBase* object, QvObjectBase** holder, const char* className, const char* prototypeName,
                const PropertyRow* rows, size_t rowCount, void (*reset)())
{
    // With no root container to keep a new prototype, a null holder is passed and no rows are
    // added. A holder filled earlier skips this branch and goes on being used.
    if (RootObjectContainer == nullptr && *holder == nullptr) {
        QvObjectBase::SetupNativeClass(object, nullptr, className, prototypeName, nullptr, 0);
        return;
    }
    // Must be read before the call below, which fills an empty holder; afterwards a first object
    // would look like a later one and the rows would never be added.
    const bool first = *holder == nullptr;
    QvObjectBase::SetupNativeClass(object, holder, className, prototypeName, nullptr, 0);
    if (!first) return;
    GC_AddShutdownReset(reset);
    for (size_t i = 0; i < rowCount; ++i)
        (*holder)->AddObjectMember(rows[i].name, NewPropertyObject(nullptr, rows[i].getter, rows[i].setter), 0);
}

}  // namespace seqaccess
