// push.l.v and pop.v.v of a local without an index, as inline cases of the
// pre-decoded loops. The Locals member is found where the same instruction
// found it last (vm/member_cache.h; a Locals object given back and taken
// again lays its members out as before, so the hint stays good from call to
// call). A number-like, struct, instance, method or string local is
// pushed as push.l.v copies it: a string's count taken, an object's copy
// passing the value-copy barrier as CopyValue passes it. A number-like value
// overwrites a number-like local. Anything else (no Locals made yet, a
// member not made yet, unset, arrays, pointers) takes the handler (null
// returned), so every result and error stays the same.
#pragma once

#include <cstdint>
#include <cstring>

#include "core/gc_generations.h"
#include "core/object_base.h"
#include "vm/interpreter.h"
#include "vm/member_cache.h"
#include "vm/plain_argument.h"
#include "vm/value_conversions.h"
#include "vm/variable_access.h"

// The running call's Locals member `slot`, looked up with e's hint; null
// when the Locals object is not made yet or holds no such member.
[[gnu::always_inline]] inline RValue* VM_FindLocal(int32_t slot, DispatchEntry* e, const VMExecContext* c)
{
    QvObjectBase* locals = c->locals;
    if (locals == nullptr) [[unlikely]]
        return nullptr;
    return VM_FindMemberCached(locals, slot, e);
}

// What CopyValue does for a copy of an object value into a value that held
// nothing: the barrier hook called with the copy. The collector's own hook
// records nothing without an owner on the context stack.
[[gnu::always_inline]] inline void VM_ObjectCopyBarrier(const RValue& copy)
{
    const ValueWriteBarrier hook = ValueWriteBarrierHook;
    if (hook == nullptr || (hook == GC_ValueCopyBarrier && ContextStack.count == 0)) [[likely]]
        return;
    hook(copy);
}

// A stack copy of a value whose item halves are lo and hi, as CopyValue
// takes its reference: false (nothing taken) for the kinds left to the
// handler (unset, arrays, pointers).
[[gnu::always_inline]] inline bool VM_TakeCopiedReference(uint64_t lo, uint64_t hi)
{
    if (VM_CopiedAsItIs(hi)) [[likely]]
        return true;
    const uint32_t kind = static_cast<uint32_t>(hi >> 32) & kValueKindMask;
    if (kind == VALUE_STRING) {
        if (auto* record = reinterpret_cast<StringRecord*>(lo)) StringRecord_AddRef(record);
        return true;
    }
    if (kind != VALUE_OBJECT) return false;
    if (lo != 0) {
        RValue copy;
        copy.i64 = static_cast<int64_t>(lo);
        copy.flags = static_cast<uint32_t>(hi);
        copy.kind = static_cast<uint32_t>(hi >> 32);
        VM_ObjectCopyBarrier(copy);
    }
    return true;
}

[[gnu::always_inline]] inline uint8_t* VM_PushLocal(int32_t slot, DispatchEntry* e, uint8_t* sp, VMExecContext* c)
{
    const RValue* m = VM_FindLocal(slot, e, c);
    if (m == nullptr) [[unlikely]]
        return nullptr;
    uint64_t lo, hi;
    std::memcpy(&lo, m, 8);
    std::memcpy(&hi, reinterpret_cast<const uint8_t*>(m) + 8, 8);
    if (!VM_TakeCopiedReference(lo, hi)) [[unlikely]]
        return nullptr;
    return VM_PushItemHalves(lo, hi, sp, c);
}

// push.l.v local.<i> (entry e) and the conv.v.i after it in one: a real or
// bool local (the whole kind word, as the conversion reads it) pushed as its
// int32; null for any other.
[[gnu::always_inline]] inline uint8_t* VM_PushLocalInt(DispatchEntry* e, uint8_t* sp, VMExecContext* c)
{
    const RValue* m = VM_FindLocal(e->aux, e, c);
    if (m == nullptr || (m->kind != VALUE_REAL && m->kind != VALUE_BOOL)) [[unlikely]]
        return nullptr;
    sp = VM_EnsureItemRoom(c, sp) - 4;
    VM_Store<int32_t>(sp, TruncateToInt32(m->real));
    return sp;
}

[[gnu::always_inline]] inline uint8_t* VM_PopLocal(int32_t slot, DispatchEntry* e, uint8_t* sp, VMExecContext* c)
{
    RValue* m = VM_FindLocal(slot, e, c);
    uint64_t lo, hi;
    std::memcpy(&lo, sp, 8);
    std::memcpy(&hi, sp + 8, 8);
    if (m == nullptr || ((kSlowPathKindBits >> (m->kind & 31)) & 1) || !VM_CopiedAsItIs(hi)) [[unlikely]]
        return nullptr;
    std::memcpy(m, &lo, 8);
    std::memcpy(reinterpret_cast<uint8_t*>(m) + 8, &hi, 8);
    return sp + 16;
}
