#include "objmodel/for_in_iterator.h"

#include <vector>

#include "core/value.h"
#include "objmodel/exceptions.h"
#include "objmodel/internal_builtins_handlers.h"
#include "objmodel/object_conversions.h"
#include "objmodel/property_access.h"
#include "vm/runtime_error.h"

namespace {

constexpr const char* kImbalance =
    "For-in loop stack inbalance - expecting the iterator to be on top of the stack at this point";

// Enumerable names only (attribute bit 1), own and inherited.
constexpr int32_t kEnumerableMask = 1;

void IteratorSetUndefined(RValue& v)
{
    v.i64 = 0;
    v.flags = 0;
    v.kind = VALUE_UNDEFINED;
}

// The iterator value carries a handle, not the iterator's address: bytecode
// can copy the value (and so delete it twice) or keep it past its delete, and
// neither may reach a freed iterator. A handle is the slot's index in the low
// 32 bits and the slot's generation above; a delete bumps the generation, so
// every copy of the value stops naming anything.
struct IteratorSlot {
    PropertyNameIterator* iterator = nullptr;
    uint32_t generation = 1;
};
std::vector<IteratorSlot> s_iterators;
std::vector<uint32_t> s_freeSlots;

int64_t AddIterator(PropertyNameIterator* iterator)
{
    uint32_t slot;
    if (!s_freeSlots.empty()) {
        slot = s_freeSlots.back();
        s_freeSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(s_iterators.size());
        s_iterators.emplace_back();
    }
    s_iterators[slot].iterator = iterator;
    return static_cast<int64_t>(uint64_t(s_iterators[slot].generation) << 32 | slot);
}

// The live slot a handle names, or null.
IteratorSlot* FindIterator(int64_t handle)
{
    const uint32_t slot = static_cast<uint32_t>(uint64_t(handle));
    const uint32_t generation = static_cast<uint32_t>(uint64_t(handle) >> 32);
    if (slot >= s_iterators.size()) return nullptr;
    IteratorSlot& s = s_iterators[slot];
    return s.iterator != nullptr && s.generation == generation ? &s : nullptr;
}

void FreeIterator(IteratorSlot* s)
{
    delete s->iterator;
    s->iterator = nullptr;
    ++s->generation;
    s_freeSlots.push_back(static_cast<uint32_t>(s - s_iterators.data()));
}

}  // namespace

void ForInIterators_FreeAll()
{
    // Loops left by an exception never reach their delete.
    for (IteratorSlot& s : s_iterators)
        if (s.iterator != nullptr) FreeIterator(&s);
}

void F_ForInIterator(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    const RValue& value = InternalArg(argc, args, 0);
    const uint32_t kind = value.Kind();
    ReleaseValue(&result);
    IteratorSetUndefined(result);
    if (kind == VALUE_UNDEFINED || kind == VALUE_NULL || kind == VALUE_UNSET) return;
    RValue object;
    object.kind = VALUE_UNSET;
    if (F_JS_ToObject(&object, value) != 0 || object.Kind() != VALUE_OBJECT || object.obj == nullptr) {
        ReleaseValue(&object);
        ThrowTypeError("Cannot convert argument of for-in loop to an object");
        return;
    }
    auto* iterator = new PropertyNameIterator(object.obj, kEnumerableMask);
    iterator->includePrototypes = true;
    ReleaseValue(&object);  // objects hold no count
    result.i64 = AddIterator(iterator);
    result.flags = 0;
    result.kind = VALUE_ITERATOR;
}

void F_ForInIteratorGetNext(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    const RValue& value = InternalArg(argc, args, 0);
    if (value.Kind() != VALUE_ITERATOR) {
        RaiseRuntimeError("%s", kImbalance);
        return;
    }
    ReleaseValue(&result);
    IteratorSetUndefined(result);
    IteratorSlot* slot = FindIterator(value.i64);
    if (slot == nullptr) {
        RaiseRuntimeError("%s", kImbalance);
        return;
    }
    PropertyNameIterator* iterator = slot->iterator;
    RValue name;
    IteratorSetUndefined(name);
    if (iterator->Next(&name)) result = name;  // the name's reference moves to the result
}

void F_ForInIteratorDelete(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    ReleaseValue(&result);
    IteratorSetUndefined(result);
    if (argc < 1) {
        RaiseRuntimeError("%s", kImbalance);
        return;
    }
    RValue& value = args[0];
    if (value.Kind() == VALUE_UNDEFINED) return;
    if (value.Kind() != VALUE_ITERATOR) {
        RaiseRuntimeError("%s", kImbalance);
        return;
    }
    IteratorSlot* slot = FindIterator(value.i64);
    if (slot == nullptr) {
        RaiseRuntimeError("%s", kImbalance);
        return;
    }
    FreeIterator(slot);
    // The argument no longer names anything.
    IteratorSetUndefined(value);
}
