// pop.v.v self.<member> without an index, in place: a value moves straight
// into a member the running self already holds, as the full write leaves it
// (the value's payload, flags and kind; the old value released after; an
// object passes the write barrier with self as its owner; the index error
// state and the array layer owner cleared). A member the full write must make
// or find elsewhere, an array member (its elements have their own rules), a
// property object (its setter runs), and an array, pointer, accessor or unset
// value take the full write (null returned), so every result, error and
// attribute stays the same.
#pragma once

#include <cstdint>

#include "core/gc_generations.h"
#include "core/object_base.h"
#include "vm/array_access.h"
#include "vm/interpreter.h"

// The kinds whose release lets go of something (ReleaseValue_Slow's).
inline constexpr uint32_t kReleasedKindBits = (1u << VALUE_STRING) | (1u << VALUE_ARRAY) | (1u << VALUE_PTR);

// Values the in-place write moves as they are.
inline bool VM_MovesIntoMember(uint32_t kindWord)
{
    switch (kindWord) {
    case VALUE_REAL:
    case VALUE_STRING:
    case VALUE_UNDEFINED:
    case VALUE_OBJECT:
    case VALUE_INT32:
    case VALUE_INT64:
    case VALUE_BOOL:
    case VALUE_NULL: return true;
    default: return false;
    }
}

// Where an own member of an id was last found in its owner's map (the
// entry's index), by the id's low bits: the same member written again (in a
// loop, or of every instance of one object) is found without a search.
inline int32_t OwnMemberHints[64];

// Variable_FindOwnMember, trying the hinted entry first.
inline RValue* VM_FindOwnMemberHinted(QvObjectBase* owner, int32_t id)
{
    if (owner->slots && static_cast<uint32_t>(id) < static_cast<uint32_t>(owner->slotCount)) return &owner->slots[id];
    PropertyMap* map = owner->members;
    if (map == nullptr) return nullptr;
    int32_t& hint = OwnMemberHints[id & 63];
    if (RValue* m = owner->MemberAt(id, hint)) return m;
    PropertyMap::Entry* e = map->Find(id);
    if (e == nullptr) return nullptr;
    hint = map->IndexOf(e);
    return e->value;
}

// The value on top replaces member m of self (m: self's own member, found by
// the caller; null takes the full write). The top item's reference is the
// member's now.
[[gnu::always_inline]] inline uint8_t* VM_PopIntoSelfMember(QvObjectBase* self, RValue* m, uint8_t* sp)
{
    if (m == nullptr || m->Kind() == VALUE_ARRAY) return nullptr;
    if (m->Kind() == VALUE_OBJECT && m->obj != nullptr && m->obj->kindTag == OBJECT_KIND_PROPERTY) return nullptr;
    const RValue v = VM_LoadValue(sp);
    if (!VM_MovesIntoMember(v.kind)) return nullptr;
    if (ArrayIndexErrorState.flag) ArrayIndexErrorState_Clear();
    ArrayLayerOwner = nullptr;
    RValue old = *m;
    VM_StoreUndefined(sp);
    *m = v;
    if (v.kind == VALUE_OBJECT && v.obj != nullptr && ValueWriteBarrierHook != nullptr) {
        if (ValueWriteBarrierHook == GC_ValueCopyBarrier) {
            // The collector's own barrier, with self as the owner it would
            // find on top of the context stack.
            GC_RecordReference(self, v.obj);
        } else {
            ContextStackPush(self);
            ValueWriteBarrierHook(*m);
            ContextStackPop(1);
        }
    }
    // ReleaseValue's work, with no call for an old object (whose release
    // has nothing to let go).
    if ((kReleasedKindBits >> (old.kind & 31)) & 1) ReleaseValue_Slow(&old);
    return sp + 16;
}
