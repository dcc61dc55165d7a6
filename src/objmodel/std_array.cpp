// The Array object's core: construction, the element store, the "length"
// accessor, the element-aware hooks and the Array constructor.
#include "objmodel/std_array.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/gc_generations.h"
#include "core/memory_manager.h"
#include "core/global_object.h"
#include "objmodel/exceptions.h"
#include "objmodel/function_objects.h"
#include "objmodel/primitive_conversions.h"
#include "objmodel/property_access.h"
#include "objmodel/standard_setup.h"

QvObjectBase* g_ArrayPrototype = nullptr;

namespace {

// Shared by the arrays made after set-up. NewArrayObject uses it only while g_ArrayPrototype is
// set as well, so the two are set and cleared together.
QvObjectBase* s_lengthAccessor = nullptr;

// Overwrites v without releasing it, so v must be uninitialised or already released.
void ArraySetUnset(RValue* v)
{
    v->i64 = 0;
    v->flags = 0;
    v->kind = VALUE_UNSET;
}

// A non-empty run of decimal digits; the value saturates at 2^32 so that any
// longer run still counts as an index beyond every array.
bool ParseIndexName(const char* name, int64_t* index)
{
    if (name == nullptr || *name == '\0') return false;
    int64_t n = 0;
    for (const char* p = name; *p; ++p) {
        if (*p < '0' || *p > '9') return false;
        // From 2^32 on, further digits are still checked but no longer added, so n stays below 10
        // * 2^32 and cannot overflow int64_t however long the name is.
        if (n < (int64_t{1} << 32)) n = n * 10 + (*p - '0');
    }
    *index = n;
    return true;
}

// Resizes a store's slot array to capacity slots; new slots get fillKind.
void ResizeStore(QvObjectBase* store, int32_t capacity, uint32_t fillKind)
{
    // A shrink drops slots without releasing their values, and slotCount is not touched; the
    // caller sees to both first, as ArrayLengthSet does.
    const int32_t old = store->slots != nullptr ? store->slotCapacity : 0;
    if (capacity == 0) {
        KV_FREE(store->slots);
        store->slots = nullptr;
    } else {
        store->slots = static_cast<RValue*>(KV_REALLOC(store->slots, sizeof(RValue) * static_cast<size_t>(capacity)));
    }
    for (int32_t i = old; i < capacity; ++i) {
        store->slots[i].i64 = 0;
        store->slots[i].flags = 0;
        store->slots[i].kind = fillKind;
    }
    store->slotCapacity = capacity;
}

QvObjectBase* NewElementStore(int32_t capacity)
{
    QvObjectBase* store = QvObjectBase::Alloc(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false);
    // Pooled objects keep their hooks and class name; a store has neither.
    StdClearPooledShape(store);
    // Both fields are cleared so that ResizeStore sees an old capacity of 0 and fills every slot.
    // slotCount stays 0 at any capacity: reserved slots are not elements.
    store->slots = nullptr;
    store->slotCapacity = 0;
    if (capacity > 0) ResizeStore(store, capacity, VALUE_UNSET);
    store->slotCount = 0;
    return store;
}

bool CheckCapacity(int64_t n)
{
    // The same limit serves capacities and indexes: 0 to kMaxArrayCapacity - 1. On false the
    // RangeError has already been raised, so callers just return.
    if (n >= 0 && n < kMaxArrayCapacity) return true;
    ThrowRangeError("NoMessage");
    return false;
}

}  // namespace

// ---- construction ------------------------------------------------------------------

void NewArrayObject(RValue* out, CInstance*, CInstance*, int32_t capacity)
{
    // Out-of-range requests are clamped without an error; ArrayConstruct calls CheckCapacity
    // beforehand to raise one.
    if (capacity < 0) capacity = 0;
    if (capacity >= kMaxArrayCapacity) capacity = static_cast<int32_t>(kMaxArrayCapacity - 1);
    // Slot 0 is for the holder object and slot 1 for the element store; ArrayElementStore relies
    // on that position.
    QvObjectBase* array = NewPlainObject(2);
    ContextStackScope owner(array);
    array->prototype = g_ArrayPrototype != nullptr ? g_ArrayPrototype : array->prototype;
    if (array->prototype != nullptr) GC_RecordReference(array, array->prototype);
    array->className = "Array";
    array->flags |= kObjectFlagExtensible;
    array->getHook = ArrayGetOwnProperty;
    array->defineHook = ArrayDefineOwnProperty;
    array->deleteHook = nullptr;  // the standard one, found on the prototype chain

    if (s_lengthAccessor == nullptr || g_ArrayPrototype == nullptr) {
        // Before set-up (or in a model without Array) each array gets its own.
        array->AddObjectMember("length", CreateNativeAccessorObject(ArrayLengthGet, ArrayLengthSet), 6);
    } else {
        array->AddObjectMember("length", s_lengthAccessor, 6);
    }

    QvObjectBase* holder = NewPlainObject();
    {
        ContextStackScope holderOwner(holder);
        holder->AddObjectMember("constructor", array, 6);
    }
    // Written by hand, so the old value is released first and the new reference is reported to the
    // collector afterwards; slot 1 below follows the same steps.
    RValue* slot0 = GetSlotValue(array, 0);
    ReleaseValue(slot0);
    slot0->obj = holder;
    slot0->flags = 0;
    slot0->kind = VALUE_OBJECT;
    GC_RecordReference(array, holder);

    QvObjectBase* store = NewElementStore(capacity);
    RValue* slot1 = GetSlotValue(array, 1);
    ReleaseValue(slot1);
    slot1->obj = store;
    slot1->flags = 0;
    slot1->kind = VALUE_OBJECT;
    GC_RecordReference(array, store);

    ReleaseValue(out);
    out->obj = array;
    out->flags = 0;
    out->kind = VALUE_OBJECT;
}

// Goes by the class name alone. The prototype is named "[[Array]]", so it has no store and gives
// null.
QvObjectBase* ArrayElementStore(QvObjectBase* array)
{
    if (!StdHasClassName(array, "Array")) return nullptr;
    const RValue* v = FindSlotValue(array, 1);
    return v != nullptr && v->Kind() == VALUE_OBJECT ? v->obj : nullptr;
}

bool ArraySetElement(QvObjectBase* store, int64_t index, const RValue& value)
{
    if (!CheckCapacity(index)) return false;
    const auto i = static_cast<int32_t>(index);
    const int32_t capacity = store->slots != nullptr ? store->slotCapacity : 0;
    if (i >= capacity) {
        // Grows by half, or straight to index + 1 when that is not enough: from capacity 4, index
        // 4 gives 6 slots and index 20 gives 21. Working in int64_t keeps large capacities from
        // overflowing.
        const int64_t grown = static_cast<int64_t>(capacity) * 3 / 2;
        const int64_t wanted = i < grown ? grown : int64_t{i} + 1;
        ResizeStore(store, static_cast<int32_t>(wanted < kMaxArrayCapacity ? wanted : kMaxArrayCapacity), VALUE_UNSET);
    }
    if (i >= store->slotCount) {
        // Skipped slots turn from unset to undefined: writing index 3 to an empty store makes 0 to
        // 2 undefined and slotCount 4.
        for (int32_t k = store->slotCount; k < i; ++k)
            if (store->slots[k].Kind() == VALUE_UNSET) store->slots[k].kind = VALUE_UNDEFINED;
        store->slotCount = i + 1;
    }
    ContextStackScope owner(store);
    RValue copy;
    copy.i64 = 0;
    copy.flags = 0;
    copy.kind = VALUE_UNDEFINED;
    CopyValue(&copy, &value);  // first: value may be the slot itself
    ReleaseValue(&store->slots[i]);
    store->slots[i] = copy;
    store->slots[i].flags = 6;
    return true;
}

bool ArrayPushElement(QvObjectBase* store, const RValue& value)
{
    return ArraySetElement(store, store->slotCount, value);
}

// ---- hooks -------------------------------------------------------------------------

void ArrayGetOwnProperty(QvObjectBase* o, RValue* out, const char* name)
{
    int64_t index = 0;
    if (!ParseIndexName(name, &index)) {
        StandardGetOwnProperty(o, out, name);
        return;
    }
    if (!StdHasClassName(o, "Array")) {
        StandardGetOwnProperty(o, out, name);
        return;
    }
    QvObjectBase* store = ArrayElementStore(o);
    // Tested against slotCount, not capacity; a saturated index fails like any other past the end.
    // The fields are copied raw, without CopyValue.
    if (store != nullptr && index < store->slotCount) {
        *out = store->slots[index];
        return;
    }
    // Writable like every element, so that a put past the end is allowed.
    out->i64 = 0;
    out->flags = 6;
    out->kind = VALUE_UNDEFINED;
}

// Names from 2^31 up are left to the standard hook: "7" goes to the store, "2147483648" becomes an
// ordinary member. The element path ignores throwFlag and the flags of desc, as ArraySetElement
// gives elements attributes 6.
int ArrayDefineOwnProperty(QvObjectBase* o, const char* name, RValue* desc, bool throwFlag)
{
    int64_t index = 0;
    if (ParseIndexName(name, &index) && index < (int64_t{1} << 31) && StdHasClassName(o, "Array")) {
        if (QvObjectBase* store = ArrayElementStore(o)) {
            ArraySetElement(store, index, *desc);
            return kDefineDone;
        }
    }
    return StandardDefineOwnProperty(o, name, desc, throwFlag);
}

void ArrayPutElement(QvObjectBase* o, RValue* desc, const char* name)
{
    int64_t index = 0;
    if (ParseIndexName(name, &index) && index < (int64_t{1} << 31) && StdHasClassName(o, "Array")) {
        if (QvObjectBase* store = ArrayElementStore(o)) {
            ArraySetElement(store, index, *desc);
            return;
        }
    }
    // The nearest define hook; for an Array that is its own, which would take
    // the element path again, so digit names here are ordinary members.
    for (QvObjectBase* r = o; r != nullptr; r = r->prototype) {
        // The walk starts at o itself and stops at the first define hook. That hook is still given
        // o, so the write is aimed at o and not at the prototype supplying the hook.
        if (r->defineHook == nullptr) continue;
        if (r->defineHook == ArrayDefineOwnProperty) StandardDefineOwnProperty(o, name, desc, false);
        else r->defineHook(o, name, desc, false);
        return;
    }
    StandardDefineOwnProperty(o, name, desc, false);
}

// ---- element access by key value -----------------------------------------------------

namespace {

// The key as an element index of an Array (number keys only), else -1.
int64_t KeyIndex(QvObjectBase* array, const RValue& key)
{
    // An index of 0 or more thus also guarantees a non-null store, which the callers below use
    // unchecked.
    if (ArrayElementStore(array) == nullptr) return -1;
    double d;
    switch (key.Kind()) {
    case VALUE_REAL: d = key.real; break;
    case VALUE_INT32: d = key.i32; break;
    case VALUE_INT64: d = static_cast<double>(key.i64); break;
    default: return -1;
    }
    // The form !(d >= 0) refuses NaN too. 2.0 gives 2, while 2.5, -1 and NaN give -1 and are then
    // treated as property names.
    if (!(d >= 0) || d != std::floor(d) || d >= static_cast<double>(kMaxArrayCapacity)) return -1;
    return static_cast<int64_t>(d);
}

}  // namespace

void ArrayGetElementValue(const RValue& array, const RValue& key, RValue* out)
{
    // out is reset before array and key are read, so it must not be the same value as either. The
    // early returns below then leave undefined.
    StdSetUndefined(out);
    QvObjectBase* o = StdObjectOf(array);
    if (o == nullptr) return;
    const int64_t index = KeyIndex(o, key);
    if (index >= 0) {
        QvObjectBase* store = ArrayElementStore(o);
        if (index < store->slotCount && store->slots[index].Kind() != VALUE_UNSET) CopyValue(out, &store->slots[index]);
        return;
    }
    // Other keys go by name. A string "3" is no index to KeyIndex, but ArrayGetOwnProperty parses
    // digit names and can still find the element.
    RValue name;
    ArraySetUnset(&name);
    if (ToStringValue(&name, key) != kConvertOk) return;
    RValue found;
    GetPropertyValue(o, &found, name.str->text);
    ReleaseValue(&name);
    if (found.Kind() == VALUE_UNSET) return;
    *out = found;
    out->flags = 0;
}

void ArrayPutElementValue(const RValue& array, const RValue& key, const RValue& value)
{
    QvObjectBase* o = StdObjectOf(array);
    if (o == nullptr) return;
    const int64_t index = KeyIndex(o, key);
    if (index >= 0) {
        ArraySetElement(ArrayElementStore(o), index, value);
        return;
    }
    RValue name;
    ArraySetUnset(&name);
    if (ToStringValue(&name, key) != kConvertOk) return;
    PutProperty(o, value, name.str->text, false);
    ReleaseValue(&name);
}

// ---- natives -----------------------------------------------------------------------

void ArrayLengthGet(QvObjectBase* self, QvObjectBase*, RValue* result, int32_t, RValue**)
{
    QvObjectBase* store = ArrayElementStore(self);
    // Length is slotCount; reserved capacity does not count, and a self that is not an Array reads
    // as 0.
    StdSetReal(result, store != nullptr ? store->slotCount : 0);
}

void ArrayLengthSet(QvObjectBase* self, QvObjectBase*, RValue*, int32_t argc, RValue** args)
{
    QvObjectBase* store = ArrayElementStore(self);
    if (store == nullptr) return;
    RValue n;
    ArraySetUnset(&n);
    if (JS_ToUint32(&n, StdArg(argc, args, 0)) != kConvertOk) return;
    const auto length = static_cast<int64_t>(n.real);
    const int32_t capacity = store->slots != nullptr ? store->slotCapacity : 0;
    // Compared with the capacity, not slotCount. With capacity 9 and length 4, slots 4 to 8 are
    // released, slotCount becomes 4 and the slot array is cut to 4. The release must precede
    // ResizeStore, which would otherwise lose the values.
    if (length < capacity) {
        const auto newLength = static_cast<int32_t>(length);
        for (int32_t i = newLength; i < capacity; ++i) {
            ReleaseValue(&store->slots[i]);
            ArraySetUnset(&store->slots[i]);
        }
        store->slotCount = newLength;
        ResizeStore(store, newLength, VALUE_UNSET);
    } else if (length > capacity) {
        if (!CheckCapacity(length)) return;
        ResizeStore(store, static_cast<int32_t>(length), VALUE_UNDEFINED);
    }
}

void ArrayIsArray(QvObjectBase*, QvObjectBase*, RValue* result, int32_t argc, RValue** args)
{
    const RValue& v = StdArg(argc, args, 0);
    StdSetBool(result, StdHasClassName(StdObjectOf(v), "Array"));
}

namespace {

// The one-argument capacity: an integer in 0 .. 2^32 - 1, else a RangeError.
bool CapacityArgument(const RValue& v, int64_t* capacity)
{
    switch (v.Kind()) {
    case VALUE_REAL:
        if (!(v.real >= 0 && v.real <= 4294967295.0) || v.real != std::floor(v.real)) break;
        *capacity = static_cast<int64_t>(v.real);
        return true;
    case VALUE_INT32:
    case VALUE_INT64: {
        const int64_t n = v.Kind() == VALUE_INT32 ? v.i32 : v.i64;
        // Seen as unsigned, a negative number has its top bit set, so this one test refuses both
        // -1 and 4294967296.
        if ((static_cast<uint64_t>(n) >> 32) != 0) break;
        *capacity = n;
        return true;
    }
    default: break;
    }
    ThrowRangeError("NoMessage");
    return false;
}

}  // namespace

void ArrayConstruct(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args)
{
    if (argc < 0 || args == nullptr) argc = 0;
    // One number is a capacity, anything else a list of elements: (3) reserves 3 slots, (3, 4)
    // stores two elements and ("3") stores one.
    if (argc == 1) {
        const uint32_t k = args[0].Kind();
        if (k == VALUE_REAL || k == VALUE_INT32 || k == VALUE_INT64) {
            int64_t capacity = 0;
            // CapacityArgument allows up to 2^32 - 1, so CheckCapacity must also pass before the
            // cast to int32_t. On failure result is left untouched.
            if (!CapacityArgument(args[0], &capacity) || !CheckCapacity(capacity)) return;
            NewArrayObject(&result, self, other, static_cast<int32_t>(capacity));
            return;
        }
    }
    NewArrayObject(&result, self, other, argc);
    QvObjectBase* store = ArrayElementStore(result.obj);
    for (int32_t i = 0; i < argc; ++i) ArraySetElement(store, i, args[i]);
}

namespace {

// The call form of the constructor (same behaviour as constructing).
void ArrayCall(QvObjectBase* self, QvObjectBase* other, RValue* result, int32_t argc, RValue** args)
{
    // ArrayConstruct wants a flat array, but a call brings pointers. Only this temporary array is
    // freed; ArraySetElement makes its own copies of the values.
    RValue* values = argc > 0 ? static_cast<RValue*>(KV_ALLOC(sizeof(RValue) * static_cast<size_t>(argc), false)) : nullptr;
    for (int32_t i = 0; i < argc; ++i) values[i] = StdArg(argc, args, i);  // borrowed
    struct Free {
        RValue* v;
        ~Free() { KV_FREE(v); }
    } release{values};
    ArrayConstruct(*result, reinterpret_cast<CInstance*>(self), reinterpret_cast<CInstance*>(other), argc, values);
}

}  // namespace

void InitArrayObject()
{
    QvObjectBase* prototype = NewStandardPrototype("[[Array]]");
    g_ArrayPrototype = prototype;
    // One length accessor serves every array; the prototype's internal member
    // keeps it alive for the collector.
    s_lengthAccessor = CreateNativeAccessorObject(ArrayLengthGet, ArrayLengthSet);
    prototype->AddObjectMember("[[ArrayLength]]", s_lengthAccessor, 0);
    AddArrayPrototypeMethods(prototype);
    QvObjectBase* constructor = DefineStandardConstructor("Array", prototype, ArrayCall, ArrayConstruct, 1);
    constructor->AddObjectMember("isArray", NewNativeFunction(ArrayIsArray, 1, false), 0);
    ArrayPutElementHook = ArrayPutElement;
}

// Only pointers are dropped here. Until the next set-up, NewArrayObject gives each array its own
// length accessor again.
void ResetArrayObject()
{
    g_ArrayPrototype = nullptr;
    s_lengthAccessor = nullptr;
    ArrayPutElementHook = nullptr;
}
