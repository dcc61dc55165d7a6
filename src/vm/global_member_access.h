// push.v global.<member> and pop.v.v global.<member> without an index, as
// inline cases of the pre-decoded loops: an existing member of the global
// object that holds a number-like value is read, or overwritten by a
// number-like value, in place. A member not made yet, an unset member read,
// a string, array, pointer or object (property and accessor objects among
// them) on either side, or an unset value written take the full read or
// write (null returned), so every result, error and attribute stays the
// same.
#pragma once

#include <cstdint>

#include "core/global_object.h"
#include "core/object_base.h"
#include "vm/array_access.h"
#include "vm/interpreter.h"
#include "vm/plain_argument.h"
#include "vm/variable_access.h"

// The variable slot of a push.v or pop.v.v operand that names a global
// (scope in the word) without an index, else -1.
int32_t VM_GlobalMemberSlot(uint32_t word, const uint8_t* operand);

// The global object's existing member (slot array or member map), else
// null. A global object without a slot array takes the full path, which
// refuses it.
inline RValue* VM_GlobalSlot(int32_t slot)
{
    QvObjectBase* global = GlobalObject;
    if (global == nullptr || global->slots == nullptr) [[unlikely]]
        return nullptr;
    return Variable_FindOwnMember(global, slot);
}

inline uint8_t* VM_PushGlobalMember(int32_t slot, uint8_t* sp, VMExecContext* c)
{
    const RValue* m = VM_GlobalSlot(slot);
    if (m == nullptr) return nullptr;
    // In halves, as the write below stores it: a read right after a write
    // then comes from the store buffer.
    const RValue v = VM_LoadValue(reinterpret_cast<const uint8_t*>(m));
    if (!IsPlainReadValue(v) || v.Kind() == VALUE_UNSET) return nullptr;
    return VM_PushArgumentCopy(v, sp, c);
}

// The value on top replaces the member; the member keeps its attributes,
// and one that was unset gets all of them, as the full write does.
inline uint8_t* VM_PopGlobalMember(int32_t slot, uint8_t* sp)
{
    RValue* m = VM_GlobalSlot(slot);
    if (m == nullptr || !IsPlainReadValue(*m)) return nullptr;
    RValue v = VM_LoadValue(sp);
    if (!IsPlainReadValue(v) || v.Kind() == VALUE_UNSET) return nullptr;
    v.flags = m->Kind() == VALUE_UNSET ? kAllPropertyFlags : m->flags;
    VM_StoreValue(reinterpret_cast<uint8_t*>(m), v);
    return sp + 16;
}
