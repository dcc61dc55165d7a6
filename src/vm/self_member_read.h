// push.v self.<member> without an index, as an inline case of the
// pre-decoded loops: a number-like, struct, instance or method member the
// running self holds itself is copied straight from its slot or member map.
// A built-in instance row, a member found only on the prototype or the
// statics, an unset member, a property or accessor object or a string, array
// or pointer value take the full read (null returned), so every result and
// error stays the same.
#pragma once

#include <cstdint>
#include <cstring>

#include "core/gc_generations.h"
#include "core/object_base.h"
#include "vm/array_access.h"
#include "vm/builtin_variables.h"
#include "vm/interpreter.h"
#include "vm/member_cache.h"
#include "vm/plain_argument.h"
#include "vm/variable_access.h"

// The variable slot of a push.v operand that names a member of self (scope
// in the word) without an index, else -1.
int32_t VM_SelfMemberSlot(uint32_t word, const uint8_t* operand);

// The member `slot` the running self holds itself, else null (no self, a
// built-in row of an instance, which its getter reads, or a member only the
// full read finds), looked up with e's hint (vm/member_cache.h).
[[gnu::always_inline]] inline const RValue* VM_OwnSelfMember(int32_t slot, DispatchEntry* e, const VMExecContext* c)
{
    QvObjectBase* self = reinterpret_cast<QvObjectBase*>(c->self);
    if (self == nullptr) [[unlikely]]
        return nullptr;
    if (slot < BuiltinInstanceVarCount && self->kindTag == OBJECT_KIND_INSTANCE) return nullptr;
    return VM_FindMemberCached(self, slot, e);
}

[[gnu::always_inline]] inline uint8_t* VM_PushSelfMember(int32_t slot, DispatchEntry* e, uint8_t* sp, VMExecContext* c)
{
    const RValue* m = VM_OwnSelfMember(slot, e, c);
    if (m == nullptr) return nullptr;
    const uint32_t kind = m->Kind();
    if (kind == VALUE_OBJECT) {
        // A method or struct member (a method call's callee, mostly) is
        // copied as the full read copies it, the write barrier passed under
        // no owner; a property or accessor object runs its getter there.
        if (m->obj == nullptr || m->obj->kindTag == OBJECT_KIND_PROPERTY || m->obj->kindTag == OBJECT_KIND_ACCESSOR)
            return nullptr;
        GC_BarrierUnderNoOwner(*m);
    } else if (!IsPlainReadValue(*m) || kind == VALUE_UNSET) {
        return nullptr;
    }
    uint64_t lo, hi;
    std::memcpy(&lo, m, 8);
    std::memcpy(&hi, reinterpret_cast<const uint8_t*>(m) + 8, 8);
    return VM_PushItemHalves(lo, hi, sp, c);
}
