// Member reads and writes of structs and instances without an index, as
// inline cases of the pre-decoded loops: push.v stacktop.<member> and
// pop.v.v stacktop.<member>, also joined to the push.l.v of the local that
// holds the struct (p.x, p.x = v).
//
// The inline cache: each instruction remembers where in the struct's member
// map it found the member, and the map's entry there is taken only when it
// holds that member id (vm/member_cache.h): structs built the same way lay
// out their members alike, so one hint serves every struct an instruction
// meets; a struct laid out otherwise costs the full lookup, which moves the
// hint. Only an object value names the target
// (a pointer or a number takes the full read or write, which resolves them).
//
// A read takes a member the target holds itself: number-like, a struct,
// instance or method (its copy passing the barrier under no owner, as the
// full read's does), or a string (its count taken). A write overwrites a
// number-like or unset member the target holds itself with a number-like
// value. Everything else (a built-in row of an instance, a member only the
// prototype or the statics hold, an unset member read, an array, pointer,
// property or accessor object on either side) takes the full read or write
// (null returned), so every result, error and collector step stays the same.
#pragma once

#include <cstdint>
#include <cstring>

#include "core/gc_generations.h"
#include "core/object_base.h"
#include "vm/builtin_variables.h"
#include "vm/interpreter.h"
#include "vm/local_access.h"
#include "vm/member_cache.h"
#include "vm/plain_argument.h"
#include "vm/variable_access.h"

// The variable slot of a push.v or pop.v.v operand that names a member of
// the stack-top target (scope in the word) without an index, else -1.
int32_t VM_StackTopMemberSlot(uint32_t word, const uint8_t* operand);

// The member `slot` that the struct or instance in an object value (its item
// halves) holds itself, else null.
[[gnu::always_inline]] inline RValue* VM_TargetMember(uint64_t lo, uint64_t hi, int32_t slot, DispatchEntry* e)
{
    auto* o = reinterpret_cast<QvObjectBase*>(lo);
    if ((static_cast<uint32_t>(hi >> 32) & kValueKindMask) != VALUE_OBJECT || o == nullptr) [[unlikely]]
        return nullptr;
    if (slot < BuiltinInstanceVarCount && o->kindTag == OBJECT_KIND_INSTANCE) [[unlikely]]
        return nullptr;
    return VM_FindMemberCached(o, slot, e);
}

// A member read as the full read gives it, its halves in *lo and *hi (the
// reference taken); false (nothing taken) when the full read must run.
[[gnu::always_inline]] inline bool VM_ReadTargetMember(const RValue* m, uint64_t* lo, uint64_t* hi)
{
    std::memcpy(lo, m, 8);
    std::memcpy(hi, reinterpret_cast<const uint8_t*>(m) + 8, 8);
    if (VM_CopiedAsItIs(*hi)) [[likely]]
        return true;
    const uint32_t kind = static_cast<uint32_t>(*hi >> 32) & kValueKindMask;
    if (kind == VALUE_STRING) {
        if (auto* record = reinterpret_cast<StringRecord*>(*lo)) StringRecord_AddRef(record);
        return true;
    }
    if (kind != VALUE_OBJECT || m->obj == nullptr || m->obj->kindTag == OBJECT_KIND_PROPERTY ||
        m->obj->kindTag == OBJECT_KIND_ACCESSOR)
        return false;
    GC_BarrierUnderNoOwner(*m);
    return true;
}

// A number-like value stored over a member that holds no reference, as the
// full write stores it (kind and flags are the value's); false (nothing
// done) otherwise.
[[gnu::always_inline]] inline bool VM_WriteTargetMember(RValue* m, const uint8_t* value)
{
    uint64_t lo, hi;
    std::memcpy(&lo, value, 8);
    std::memcpy(&hi, value + 8, 8);
    if (((kSlowPathKindBits >> (m->kind & 31)) & 1) || !VM_CopiedAsItIs(hi)) [[unlikely]]
        return false;
    std::memcpy(m, &lo, 8);
    std::memcpy(reinterpret_cast<uint8_t*>(m) + 8, &hi, 8);
    return true;
}

// push.v stacktop.<member>: the target item on top becomes the member.
[[gnu::always_inline]] inline uint8_t* VM_PushTargetMember(int32_t slot, DispatchEntry* e, uint8_t* sp)
{
    uint64_t lo, hi;
    std::memcpy(&lo, sp, 8);
    std::memcpy(&hi, sp + 8, 8);
    const RValue* m = VM_TargetMember(lo, hi, slot, e);
    if (m == nullptr || !VM_ReadTargetMember(m, &lo, &hi)) [[unlikely]]
        return nullptr;
    std::memcpy(sp, &lo, 8);
    std::memcpy(sp + 8, &hi, 8);
    return sp;
}

// pop.v.v stacktop.<member>: the target item on top, the value below it.
[[gnu::always_inline]] inline uint8_t* VM_PopTargetMember(int32_t slot, DispatchEntry* e, uint8_t* sp)
{
    uint64_t lo, hi;
    std::memcpy(&lo, sp, 8);
    std::memcpy(&hi, sp + 8, 8);
    RValue* m = VM_TargetMember(lo, hi, slot, e);
    if (m == nullptr || !VM_WriteTargetMember(m, sp + 16)) [[unlikely]]
        return nullptr;
    return sp + 32;
}

// The struct or instance in a local that push.l.v would push, when pushing
// it and taking it off again leaves no trace: no barrier hook would see the
// copy. Null otherwise (the two instructions then run one by one).
[[gnu::always_inline]] inline const RValue* VM_LocalTarget(int32_t slot, DispatchEntry* e, const VMExecContext* c)
{
    const ValueWriteBarrier hook = ValueWriteBarrierHook;
    if (hook != nullptr && (hook != GC_ValueCopyBarrier || ContextStack.count != 0)) [[unlikely]]
        return nullptr;
    return VM_FindLocal(slot, e, c);
}

// push.l.v local.<p> (entry e) and push.v stacktop.<member> (the entry
// after it) in one: p's member pushed.
[[gnu::always_inline]] inline uint8_t* VM_PushLocalMember(DispatchEntry* e, uint8_t* sp, VMExecContext* c)
{
    const RValue* p = VM_LocalTarget(e->aux, e, c);
    if (p == nullptr) [[unlikely]]
        return nullptr;
    uint64_t lo, hi;
    std::memcpy(&lo, p, 8);
    std::memcpy(&hi, reinterpret_cast<const uint8_t*>(p) + 8, 8);
    const RValue* m = VM_TargetMember(lo, hi, e[1].aux, e + 1);
    if (m == nullptr || !VM_ReadTargetMember(m, &lo, &hi)) [[unlikely]]
        return nullptr;
    return VM_PushItemHalves(lo, hi, sp, c);
}

// push.l.v local.<p> (entry e) and pop.v.v stacktop.<member> (the entry
// after it) in one: the value on top stored into p's member.
[[gnu::always_inline]] inline uint8_t* VM_PopLocalMember(DispatchEntry* e, uint8_t* sp, const VMExecContext* c)
{
    const RValue* p = VM_LocalTarget(e->aux, e, c);
    if (p == nullptr) [[unlikely]]
        return nullptr;
    uint64_t lo, hi;
    std::memcpy(&lo, p, 8);
    std::memcpy(&hi, reinterpret_cast<const uint8_t*>(p) + 8, 8);
    RValue* m = VM_TargetMember(lo, hi, e[1].aux, e + 1);
    if (m == nullptr || !VM_WriteTargetMember(m, sp)) [[unlikely]]
        return nullptr;
    return sp + 16;
}
