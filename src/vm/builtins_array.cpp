// Handlers of the array built-ins: check the arguments, work through the
// element operations (vm/array_access.h) and the array operations
// (vm/array_ops.h), make the result. RaiseRuntimeError returns only while
// errors are suppressed, so every raise is followed by a return.
//
// Element operations report a bad index through ArrayIndexErrorState; each
// handler clears it before the operation and turns it into its own message,
// clearing it again so that no stale report reaches the interpreter.
//
// A call with fewer arguments than a built-in reads is refused before any
// argument is touched ("<name> :: takes N arguments", the form the family
// already uses): the argument array holds only what the call passed.
//
// Indices passed on to the element layer stay below INT32_MAX, so that no
// growth to index + 1 can overflow.
#include "vm/builtins_array.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "core/array_ref.h"
#include "core/element_ref.h"
#include "core/gc_generations.h"
#include "core/object_base.h"
#include "core/value.h"
#include "objmodel/exceptions.h"  // ScriptExceptionUnwinding
#include "vm/arg_getters.h"
#include "vm/array_access.h"
#include "vm/array_ops.h"
#include "vm/builtin_registry.h"
#include "vm/builtins_math.h"  // MathEpsilon
#include "vm/calls.h"
#include "vm/runtime_error.h"
#include "vm/value_compare.h"
#include "vm/value_conversions.h"

namespace {

// A value released when the scope ends, also by an exception.
struct ScopedValue {
    RValue v{};
    ScopedValue() { v.kind = VALUE_UNDEFINED; }
    ~ScopedValue() { ReleaseValue(&v); }
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;
};

void SetBool(RValue& result, bool value) {
    ReleaseValue(&result);
    result.real = value ? 1.0 : 0.0;
    result.flags = 0;
    result.kind = VALUE_BOOL;
}

// The result takes over the array's one count.
void SetArray(RValue& result, RefDynamicArrayOfRValue* array) {
    ReleaseValue(&result);
    result.arr = array;
    result.flags = 0;
    result.kind = VALUE_ARRAY;
}

// The object the element layer calls property getters and setters for.
QvObjectBase* OwnerOf(CInstance* self) { return reinterpret_cast<QvObjectBase*>(self); }

bool IsArrayWithStorage(const RValue& value) { return ArrayOps_ArrayOf(&value) != nullptr; }

bool IsCallable(const RValue& value) {
    return value.Kind() == VALUE_OBJECT && value.obj != nullptr && value.obj->kindTag == OBJECT_KIND_SCRIPTREF;
}

// Raises "<prefix> [index] out of range [length]" when the last element
// operation reported a bad index.
bool IndexFailed(const char* prefix) {
    if (ArrayIndexErrorState.flag == 0) return false;
    const ArrayIndexError state = ArrayIndexErrorState;
    ArrayIndexErrorState_Clear();
    RaiseRuntimeError("%s [%d] out of range [%d]", prefix, state.index, state.length);
    return true;
}

bool RefuseImmutable(const RefDynamicArrayOfRValue* array) {
    if ((array->arrayFlags & kArrayImmutableFlag) == 0) return false;
    RaiseRuntimeError("Unable to resize an immutable array");
    return true;
}

// ---- creation and lengths ----------------------------------------------------

void F_ArrayCreate(RValue& result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    const int32_t size = argc >= 1 ? GetArgInt32(args, 0) : 0;
    RefDynamicArrayOfRValue* array = NewArrayObject();
    array->owner = CurrentArrayOwner;
    SetArray(result, array);
    if (size < 1) return;
    if (argc == 1) {
        RValue zero{};
        zero.kind = VALUE_REAL;
        ArrayStoreValue(&result, &zero, OwnerOf(self), size - 1);
        return;
    }
    for (int32_t i = size - 1; i >= 0; --i) ArrayStoreValue(&result, &args[1], OwnerOf(self), i);
}

void F_ArrayLength(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    if (argc >= 1 && IsArrayWithStorage(args[0])) SetReal(result, args[0].arr->length);
}

void F_ArrayHeight2D(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    SetReal(result, argc == 1 && IsArrayWithStorage(args[0]) ? args[0].arr->length : 0);
}

void F_ArrayLength2D(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    SetReal(result, 0);
    if (argc < 2) return;
    RefDynamicArrayOfRValue* array = ArrayOps_ArrayOf(&args[0]);
    const int32_t index = GetArgInt32(args, 1);
    if (array == nullptr || index < 0 || index >= array->length) return;
    if (RefDynamicArrayOfRValue* row = ArrayOps_ArrayOf(&array->items[index])) SetReal(result, row->length);
}

// ---- reads -----------------------------------------------------------------

void F_ArrayGet(RValue& result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    if (!NeedArgs(argc, 2, "array_get")) return;
    RValue* slot = ArrayOps_ResolveReference(&args[0]);
    if (slot == nullptr || slot->Kind() != VALUE_ARRAY) {
        const uint32_t kind = (slot != nullptr ? slot : &args[0])->Kind();
        RaiseRuntimeError("array_get :: argument 0 is not an array %d(%08x)", static_cast<int>(kind), kind);
        return;
    }
    if (slot->arr == nullptr) {
        RaiseRuntimeError("array_get :: takes 2 arguments");
        return;
    }
    const int32_t index = GetArgInt32(args, 1);
    const bool byReference = argc >= 3 && GetArgBool(args, 2);
    ArrayIndexErrorState_Clear();
    ArrayGetElement(&result, slot, OwnerOf(self), index, byReference, false);
    IndexFailed("array_get :: Index");
}

void F_ArrayGet2D(RValue& result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    RValue* slot = argc >= 1 ? ArrayOps_ResolveReference(&args[0]) : nullptr;
    if (slot == nullptr || slot->Kind() != VALUE_ARRAY) {
        RaiseRuntimeError("array_get_2D :: argument 0 is not an array");
        return;
    }
    if (argc != 3 || slot->arr == nullptr) {
        RaiseRuntimeError("array_get_2D :: takes 3 arguments");
        return;
    }
    const int32_t i = GetArgInt32(args, 1);
    const int32_t j = GetArgInt32(args, 2);
    ArrayOwnerOverride override(slot->arr);
    ScopedValue row;
    ArrayIndexErrorState_Clear();
    ArrayGetElement(&row.v, slot, OwnerOf(self), i, false, false);
    if (IndexFailed("array_get_2d :: variable Index")) return;
    if (!IsArrayWithStorage(row.v)) {
        RaiseRuntimeError("array_get_2D :: first referenced entry is not an array");
        return;
    }
    ArrayGetElement(&result, &row.v, OwnerOf(self), j, false, false);
    IndexFailed("array_get_2d :: variable Index");
}

// ---- one-dimensional writes --------------------------------------------------

// An index the element layer cannot grow to (index + 1 would overflow) is
// reported as out of range instead of reaching it.
bool IndexAddressable(int32_t index, const RValue* arraySlot) {
    if (index != INT32_MAX) return true;
    const RefDynamicArrayOfRValue* array = ArrayOps_ArrayOf(arraySlot);
    ArrayIndexErrorState = ArrayIndexError{1, index, 0, array != nullptr ? array->length : 0, -1};
    return false;
}

struct SetTexts {
    const char* takes;
    const char* notArray;
    const char* indexPrefix;
};

const SetTexts kSetTexts = {"array_set :: takes 3 arguments", "array_set :: argument 0 is not an array",
                            "array_set :: variable Index"};
const SetTexts kSetPreTexts = {"array_set_pre :: takes 3 arguments", "array_set_pre :: argument 0 is not an array",
                               "array_set_pre :: variable Index"};

void ArraySet(RValue& result, CInstance* self, int32_t argc, RValue* args, const SetTexts& text, bool pre) {
    if (argc >= 1 && args[0].Kind() == VALUE_ARRAY && (argc != 3 || args[0].arr == nullptr)) {
        RaiseRuntimeError("%s", text.takes);
        return;
    }
    RValue* slot = argc >= 1 ? ArrayOps_ResolveReference(&args[0]) : nullptr;
    if (slot == nullptr || slot->Kind() != VALUE_ARRAY) {
        RaiseRuntimeError("%s", text.notArray);
        return;
    }
    if (argc < 3 || slot->arr == nullptr) {
        RaiseRuntimeError("%s", text.takes);
        return;
    }
    const int32_t index = GetArgInt32(args, 1);
    ArrayIndexErrorState_Clear();
    // The write follows copy-on-write: a shared array owned by other code is
    // copied into the slot first.
    if (IndexAddressable(index, slot)) ArraySetElement(slot, &args[2], OwnerOf(self), index);
    if (IndexFailed(text.indexPrefix)) return;
    if (pre) CopyValue(&result, &args[2]);
}

void F_ArraySet(RValue& result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    ArraySet(result, self, argc, args, kSetTexts, false);
}

void F_ArraySetPre(RValue& result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    ArraySet(result, self, argc, args, kSetPreTexts, true);
}

// array_set_post checks nothing: a value that is neither an array nor a live
// reference is indexed itself (and refused by the element layer).
RValue* SetPostSlot(RValue* args) {
    RValue* slot = ArrayOps_ResolveReference(&args[0]);
    return slot != nullptr ? slot : &args[0];
}

void F_ArraySetPost(RValue& result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    if (!NeedArgs(argc, 3, "array_set_post")) return;
    const int32_t index = GetArgInt32(args, 1);
    ArrayIndexErrorState_Clear();
    ArrayGetElement(&result, SetPostSlot(args), OwnerOf(self), index, false, false);
    if (IndexFailed("array_set_post :: variable Index")) return;
    // Found again: the read may have run a property getter that resized the
    // array a reference argument points into.
    ArraySetElement(SetPostSlot(args), &args[2], OwnerOf(self), index);
    IndexFailed("array_set_post :: variable Index");
}

// ---- two-dimensional writes --------------------------------------------------

struct Set2DTexts {
    const char* takes;
    const char* notArray;
    const char* rowNotArray;
    const char* indexPrefix;
};

enum class Set2DForm { Plain, Pre, Post };

const Set2DTexts kSet2DTexts[] = {
    {"array_set_2d :: takes 4 arguments", "array_set_2d :: argument 0 is not an array",
     "array_set_2D :: first referenced entry is not an array", "array_set_2d :: variable Index"},
    {"array_set_2d_pre :: takes 4 arguments", "array_set_2d_pre :: argument 0 is not an array",
     "array_set_2D_pre :: first referenced entry is not an array", "array_set_2d_pre :: variable Index"},
    {"array_set_2d_post :: takes 4 arguments", "array_set_2d_post :: argument 0 is not an array",
     "array_set_2D_post :: first referenced entry is not an array", "array_set_2d_post :: variable Index"},
};

void ArraySet2D(RValue& result, CInstance* self, int32_t argc, RValue* args, Set2DForm form) {
    const Set2DTexts& text = kSet2DTexts[static_cast<int>(form)];
    const bool post = form == Set2DForm::Post;
    if (post) {
        // Only an array value: no reference form.
        if (argc < 1 || args[0].Kind() != VALUE_ARRAY) {
            RaiseRuntimeError("%s", text.notArray);
            return;
        }
        if (argc != 4 || args[0].arr == nullptr) {
            RaiseRuntimeError("%s", text.takes);
            return;
        }
    } else if (argc != 4) {
        RaiseRuntimeError("%s", text.takes);
        return;
    }
    RValue* slot = post ? &args[0] : ArrayOps_ResolveReference(&args[0]);
    if (slot == nullptr || slot->Kind() != VALUE_ARRAY) {
        RaiseRuntimeError("%s", text.notArray);
        return;
    }
    if (slot->arr == nullptr) return;
    const int32_t i = GetArgInt32(args, 1);
    const int32_t j = GetArgInt32(args, 2);
    QvObjectBase* owner = OwnerOf(self);

    ScopedValue rowReference;
    {
        ArrayOwnerOverride override(slot->arr);
        ArrayIndexErrorState_Clear();
        if (IndexAddressable(i, slot)) ArrayGetElement(&rowReference.v, slot, owner, i, true, true);
        if (IndexFailed(text.indexPrefix)) return;
    }
    RValue* row = ElementRef_Resolve(rowReference.v);
    if (row == nullptr || !IsArrayWithStorage(*row)) {
        RaiseRuntimeError("%s", text.rowNotArray);
        return;
    }
    if (post) {
        ArrayGetElement(&result, row, owner, j, false, false);
        if (IndexFailed(text.indexPrefix)) return;
        // A property getter is script code: it may have resized the outer
        // array, so the row is found again.
        row = ElementRef_Resolve(rowReference.v);
        if (row == nullptr || !IsArrayWithStorage(*row)) {
            RaiseRuntimeError("%s", text.rowNotArray);
            return;
        }
    }
    // A getter above ran script code: only this store's report counts.
    ArrayIndexErrorState_Clear();
    if (IndexAddressable(j, row)) ArrayStoreValue(row, &args[3], owner, j);
    if (IndexFailed(text.indexPrefix)) return;
    if (form == Set2DForm::Pre) CopyValue(&result, &args[3]);
}

void F_ArraySet2D(RValue& result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    ArraySet2D(result, self, argc, args, Set2DForm::Plain);
}

void F_ArraySet2DPre(RValue& result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    ArraySet2D(result, self, argc, args, Set2DForm::Pre);
}

void F_ArraySet2DPost(RValue& result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    ArraySet2D(result, self, argc, args, Set2DForm::Post);
}

void F_ArraySetOwner(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args) {
    if (!NeedArgs(argc, 1, "@@array_set_owner@@")) return;
    CurrentArrayOwner = GetArgInt64(args, 0);
}

// ---- in-place changes --------------------------------------------------------

// The array of argument 0, or a raised "<name> :: argument 0 is not an array".
RefDynamicArrayOfRValue* ArrayArgument(int32_t argc, RValue* args, const char* name) {
    RefDynamicArrayOfRValue* array = argc >= 1 ? ArrayOps_ArrayOf(&args[0]) : nullptr;
    if (array == nullptr) RaiseRuntimeError("%s :: argument 0 is not an array", name);
    return array;
}

// Would an array of `length` items plus `count` at `from` stay addressable?
bool FitsLength(int64_t from, int64_t count, const char* name) {
    if (from + count <= INT32_MAX - 1) return true;
    RaiseRuntimeError("%s :: array would be too large", name);
    return false;
}

void F_ArrayPush(RValue&, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    RefDynamicArrayOfRValue* array = ArrayArgument(argc, args, "array_push");
    if (array == nullptr) return;
    const int32_t count = argc - 1;
    const int32_t length = array->length;
    if (count <= 0 || !FitsLength(length, count, "array_push")) return;
    ArrayOwnerOverride override(array);
    // The last value first: the array grows once.
    for (int32_t k = count - 1; k >= 0; --k) ArraySetElement(&args[0], &args[1 + k], OwnerOf(self), length + k);
}

void F_ArrayPop(RValue& result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    RefDynamicArrayOfRValue* array = ArrayArgument(argc, args, "array_pop");
    if (array == nullptr || array->length == 0) return;
    if (RefuseImmutable(array)) return;
    ArrayGetElement(&result, &args[0], OwnerOf(self), array->length - 1, false, false);
    // A property getter may have changed the array meanwhile.
    if (array->length > 0) ArrayOps_RemoveLast(array);
}

void F_ArrayInsert(RValue&, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    if (!NeedArgs(argc, 2, "array_insert")) return;
    const int32_t index = GetArgInt32(args, 1);
    if (index < 0) {
        RaiseRuntimeError("array_insert :: base index cannot be negative");
        return;
    }
    RefDynamicArrayOfRValue* array = ArrayArgument(argc, args, "array_insert");
    if (array == nullptr || RefuseImmutable(array)) return;
    const int32_t count = argc - 2;
    if (count == 0 || !FitsLength(std::max(array->length, index), count, "array_insert")) return;
    ArrayOps_OpenGap(array, index, count);
    ArrayOwnerOverride override(array);
    for (int32_t k = count - 1; k >= 0; --k) ArraySetElement(&args[0], &args[2 + k], OwnerOf(self), index + k);
}

void F_ArrayDelete(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args) {
    if (!NeedArgs(argc, 3, "array_delete")) return;
    const int32_t index = GetArgInt32(args, 1);
    const int32_t count = GetArgInt32(args, 2);
    if (index < 0) {
        RaiseRuntimeError("array_delete :: base index cannot be negative");
        return;
    }
    if (count < 0) {
        RaiseRuntimeError("array_delete :: count delete cannot be negative");
        return;
    }
    RefDynamicArrayOfRValue* array = ArrayArgument(argc, args, "array_delete");
    if (array == nullptr || RefuseImmutable(array)) return;
    if (index > array->length) {
        RaiseRuntimeError("array_delete :: index is not within the array bounds");
        return;
    }
    ArrayOps_DeleteRange(array, index, count);
}

void F_ArrayResize(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args) {
    if (!NeedArgs(argc, 2, "array_resize")) return;
    RefDynamicArrayOfRValue* array = ArrayArgument(argc, args, "array_resize");
    if (array == nullptr || RefuseImmutable(array)) return;
    const int32_t size = GetArgInt32(args, 1);
    if (size < 0) {
        RaiseRuntimeError("array_resize :: size cannot be negative");
        return;
    }
    ArrayOps_Resize(array, size);
}

void F_ArrayCopy(RValue&, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    if (argc != 5) {
        RaiseRuntimeError("array_copy :: takes 5 arguments");
        return;
    }
    RefDynamicArrayOfRValue* dest = ArrayOps_ArrayOf(&args[0]);
    if (dest == nullptr) {
        RaiseRuntimeError("array_copy :: argument 0 is not an array");
        return;
    }
    RefDynamicArrayOfRValue* src = ArrayOps_ArrayOf(&args[2]);
    if (src == nullptr) {
        RaiseRuntimeError("array_copy :: argument 2 is not an array");
        return;
    }
    const int64_t destIndex = GetArgInt32(args, 1);
    const int64_t srcIndex = GetArgInt32(args, 3);
    const int64_t count = GetArgInt32(args, 4);
    // Only the k whose source item exists: the others are skipped anyway.
    const int64_t first = std::max<int64_t>(0, -srcIndex);
    const int64_t last = std::min<int64_t>(count, int64_t(src->length) - srcIndex) - 1;
    if (last < first) return;
    // Within one array the source range is read before anything is written,
    // so an overlapping copy moves the items as they were.
    struct Snapshot {
        std::vector<RValue> values;
        ~Snapshot() {
            for (RValue& v : values) ReleaseValue(&v);
        }
    } snapshot;
    if (src == dest) {
        snapshot.values.resize(size_t(last - first + 1));
        for (int64_t k = first; k <= last; ++k) {
            RValue& copy = snapshot.values[size_t(k - first)];
            copy.kind = VALUE_UNDEFINED;
            CopyValue(&copy, &src->items[srcIndex + k]);
        }
    }
    ArrayIndexErrorState_Clear();
    for (int64_t k = last; k >= first; --k) {
        const int64_t s = srcIndex + k;
        const int64_t d = destIndex + k;
        if (d < 0 || d >= INT32_MAX) continue;
        if (src == dest) {
            ArrayStoreValue(&args[0], &snapshot.values[size_t(k - first)], OwnerOf(self), static_cast<int32_t>(d));
            continue;
        }
        if (s >= src->length) continue;  // a property setter may have shrunk the source
        ArrayStoreValue(&args[0], &src->items[s], OwnerOf(self), static_cast<int32_t>(d));
    }
    ArrayIndexErrorState_Clear();
}

void F_ArrayEquals(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    if (argc != 2) {
        RaiseRuntimeError("array_equals :: takes 2 arguments");
        return;
    }
    RefDynamicArrayOfRValue* a = ArrayOps_ArrayOf(&args[0]);
    if (a == nullptr) {
        RaiseRuntimeError("array_equals :: argument 0 is not an array");
        return;
    }
    RefDynamicArrayOfRValue* b = ArrayOps_ArrayOf(&args[1]);
    if (b == nullptr) {
        RaiseRuntimeError("array_equals :: argument 1 is not an array");
        return;
    }
    SetBool(result, Array_Compare(a, b, MathEpsilon));
}

// ---- sorting -----------------------------------------------------------------

// Sorts private copies of the items, so that a comparator that changes or
// resizes the array, or raises, can never leave the sort holding a stale
// block; the sorted copies are written back only when the sort completes.
void SortWithComparator(RefDynamicArrayOfRValue* array, const RValue& comparator, CInstance* self, CInstance* other) {
    struct Copies {
        std::vector<RValue> values;
        ~Copies() {
            for (RValue& v : values) ReleaseValue(&v);
        }
    } work;
    work.values.resize(size_t(array->length));
    for (int32_t i = 0; i < array->length; ++i) {
        work.values[size_t(i)].kind = VALUE_UNDEFINED;
        CopyValue(&work.values[size_t(i)], &array->items[i]);
    }
    // A script exception leaving the comparator unwinds to the caller's
    // handler as itself: no further call, no reading of the answer it never
    // gave, and the array is left as it was.
    ArrayOps_QuickSort(work.values.data(), int32_t(work.values.size()), [&](const RValue& a, const RValue& b) {
        if (ScriptExceptionUnwinding) return 0;
        ScopedValue answer;
        RValue* callArgs[2] = {const_cast<RValue*>(&a), const_cast<RValue*>(&b)};
        CallMethod(self, other, answer.v, 2, comparator, callArgs);
        if (ScriptExceptionUnwinding) return 0;
        return ValueToInt32(answer.v);
    });
    if (ScriptExceptionUnwinding) return;
    const int32_t n = std::min(array->length, int32_t(work.values.size()));
    ContextStackScope barrierOwner(array);
    for (int32_t i = 0; i < n; ++i) CopyValue(&array->items[i], &work.values[size_t(i)]);
}

void F_ArraySort(RValue&, CInstance* self, CInstance* other, int32_t argc, RValue* args) {
    if (!NeedArgs(argc, 2, "array_sort")) return;
    RefDynamicArrayOfRValue* array = ArrayArgument(argc, args, "array_sort");
    if (array == nullptr || RefuseImmutable(array)) return;
    if (IsCallable(args[1])) {
        SortWithComparator(array, args[1], self, other);
        return;
    }
    const bool ascending = GetArgBool(args, 1);
    const double tolerance = MathEpsilon;
    // The default orders run no script code: the items are sorted in place.
    ArrayOps_QuickSort(array->items, array->length, [&](const RValue& a, const RValue& b) {
        const int32_t order = RValue_DeepEquals(a, b, tolerance);
        return ascending ? order : -order;
    });
}

struct ArrayBuiltin {
    const char* name;
    BuiltinFunctionHandler handler;
    int32_t argumentCount;
};

const ArrayBuiltin kArrayBuiltins[] = {
    {"array_create", F_ArrayCreate, -1},
    {"array_length", F_ArrayLength, 1},
    {"array_length_1d", F_ArrayLength, 1},
    {"array_height_2d", F_ArrayHeight2D, 1},
    {"array_length_2d", F_ArrayLength2D, 2},
    {"array_get", F_ArrayGet, 2},
    {"array_get_2D", F_ArrayGet2D, 2},
    {"array_set", F_ArraySet, 3},
    {"array_set_pre", F_ArraySetPre, 3},
    {"array_set_post", F_ArraySetPost, 3},
    {"array_set_2D", F_ArraySet2D, 3},
    {"array_set_2D_pre", F_ArraySet2DPre, 3},
    {"array_set_2D_post", F_ArraySet2DPost, 3},
    {"@@array_set_owner@@", F_ArraySetOwner, 1},
    {"array_push", F_ArrayPush, -1},
    {"array_pop", F_ArrayPop, 1},
    {"array_insert", F_ArrayInsert, -1},
    {"array_delete", F_ArrayDelete, 3},
    {"array_resize", F_ArrayResize, 2},
    {"array_copy", F_ArrayCopy, 5},
    {"array_equals", F_ArrayEquals, 2},
    {"array_sort", F_ArraySort, 2},
};

}  // namespace

void InitArrayFunctions() {
    for (const ArrayBuiltin& b : kArrayBuiltins) RegisterBuiltinFunction(b.name, b.handler, b.argumentCount, 0);
}
