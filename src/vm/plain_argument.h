// push.v builtin.argumentN and push.v argument.argN without an index, as
// inline cases of the pre-decoded loops: a whole number-like or object
// argument is copied straight from the argument array. A replaced argument
// row, an unset, string, array, pointer or property-object argument take the
// full read (null returned), so every result and error stays the same.
#pragma once

#include <cstdint>
#include <cstring>

#include "vm/array_access.h"
#include "vm/builtin_variables.h"
#include "vm/global_scope.h"
#include "vm/interpreter.h"

// The getters of argument0..argument15, in row order.
inline constexpr int32_t kPlainArgumentCount = 16;
extern const BuiltinVarGetter VMArgumentGetters[kPlainArgumentCount];

// The row of argument0 while argument0..argument15 are the rows of
// VMArgumentGetters, else kArgumentRowsReplaced (so that no slot falls in
// range). Kept by the row table whenever a row is added or the table is
// cleared: the read below then needs no per-row test. Globals are declared
// over slots from kGlobalVarFlagBase only, above every row.
inline constexpr uint32_t kArgumentRowsReplaced = 0x80000000u;
extern uint32_t VMArgumentRowBase;
void VM_ArgumentRowsChanged();
static_assert(kBuiltinVariableCapacity <= kGlobalVarFlagBase, "no built-in row is ever declared global");

// The variable slot of a push.v operand that names a builtin argumentN
// without an index, else -1.
int32_t VM_PlainArgumentSlot(uint32_t word, const uint8_t* operand);

// The variable slot of a push.v operand that names argN of the argument
// scope without an index, else -1.
int32_t VM_ArgumentScopeSlot(uint32_t word, const uint8_t* operand);

// An item read as its two halves, pushed: the halves go straight to the
// stack (an RValue made of them would be kept in memory for the rare paths
// that take its address, and its copy read back from there).
inline uint8_t* VM_PushItemHalves(uint64_t lo, uint64_t hi, uint8_t* sp, VMExecContext* c)
{
    sp = VM_EnsureItemRoom(c, sp) - 16;
    std::memcpy(sp, &lo, 8);
    std::memcpy(sp + 8, &hi, 8);
    return sp;
}

// The same for a value (the object reads' end).
inline uint8_t* VM_PushArgumentCopy(const RValue& v, uint8_t* sp, VMExecContext* c)
{
    sp = VM_EnsureItemRoom(c, sp) - 16;
    VM_StoreValue(sp, v);
    return sp;
}

// push.v of a struct, instance or method argument (not a property object,
// whose getter runs) as the full read does it: the value itself, its copy
// passing the write barrier under no owner. Null (nothing done) for any
// other value. Out of line: the number cases stay small.
uint8_t* VM_PushObjectArgument(const RValue& v, uint8_t* sp, VMExecContext* c);

// push.v of an unset, reference or pointer argument: null (the full read)
// for unset, else VM_PushObjectArgument's. Out of line.
uint8_t* VM_PushOtherArgument(const uint8_t* item, uint8_t* sp, VMExecContext* c);

// Whether a builtin argumentN slot names an argument of the running call
// (the running call's arguments are the context's: VM_CurrentArgs), and
// then the argument's item. The slot is no argument row, or the call has no
// such argument, otherwise.
inline bool VM_PlainArgumentItem(int32_t slot, const VMExecContext* c, const uint8_t** item)
{
    const uint32_t k = static_cast<uint32_t>(slot) - VMArgumentRowBase;
    if (k >= static_cast<uint32_t>(kPlainArgumentCount) || k >= static_cast<uint32_t>(c->argCount)) [[unlikely]]
        return false;
    *item = reinterpret_cast<const uint8_t*>(c->args + k);
    return true;
}

// Whether an item's kind (the high half's upper word) is copied as it is:
// not unset (kind 0xFFFFFF), not a reference, not a pointer.
inline bool VM_CopiedAsItIs(uint64_t hi)
{
    constexpr uint32_t kOther = kSlowPathKindBits | (1u << (VALUE_UNSET & 31));
    return ((kOther >> (static_cast<uint32_t>(hi >> 32) & 31)) & 1) == 0;
}

// push.v of a builtin argumentN slot as VM_PushVariable would do it; null
// (nothing done) when the full read is needed.
inline uint8_t* VM_PushPlainArgument(int32_t slot, uint8_t* sp, VMExecContext* c)
{
    const uint8_t* item;
    if (!VM_PlainArgumentItem(slot, c, &item)) [[unlikely]]
        return nullptr;
    uint64_t lo, hi;
    std::memcpy(&lo, item, 8);
    std::memcpy(&hi, item + 8, 8);
    if (!VM_CopiedAsItIs(hi)) [[unlikely]]
        return VM_PushOtherArgument(item, sp, c);
    return VM_PushItemHalves(lo, hi, sp, c);
}

// Two such pushes in a row (slots first, then second) in one, the room
// tested once; null (nothing done) when either needs the full read.
inline uint8_t* VM_PushPlainArgumentPair(int32_t first, int32_t second, uint8_t* sp, VMExecContext* c)
{
    const uint8_t *a, *b;
    if (!VM_PlainArgumentItem(first, c, &a) || !VM_PlainArgumentItem(second, c, &b)) [[unlikely]]
        return nullptr;
    uint64_t aLo, aHi, bLo, bHi;
    std::memcpy(&aLo, a, 8);
    std::memcpy(&aHi, a + 8, 8);
    std::memcpy(&bLo, b, 8);
    std::memcpy(&bHi, b + 8, 8);
    if (!VM_CopiedAsItIs(aHi) || !VM_CopiedAsItIs(bHi)) [[unlikely]]
        return nullptr;
    if (sp - 16 < c->itemRoomEnd) [[unlikely]]
        sp = VM_GrowStack(c, sp, 32);
    sp -= 32;
    std::memcpy(sp + 16, &aLo, 8);
    std::memcpy(sp + 24, &aHi, 8);
    std::memcpy(sp, &bLo, 8);
    std::memcpy(sp + 8, &bHi, 8);
    return sp;
}

// push.v argument.argN (the argument scope reads the running call's own
// array): a whole number-like or object argument copied as VM_PushVariable
// would;
// null (nothing done) when the full read is needed.
inline uint8_t* VM_PushArgumentScope(int32_t slot, uint8_t* sp, VMExecContext* c)
{
    const int32_t k = slot - (BuiltinInstanceVarCount + 2);
    if (k < 0 || k >= c->argCount) [[unlikely]]
        return nullptr;
    const RValue out = VM_LoadValue(reinterpret_cast<const uint8_t*>(c->args + k));
    if (!IsPlainReadValue(out)) [[unlikely]]
        return VM_PushObjectArgument(out, sp, c);
    if (out.Kind() == VALUE_UNSET) [[unlikely]]
        return nullptr;
    return VM_PushArgumentCopy(out, sp, c);
}
