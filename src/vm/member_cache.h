// The member lookups of the pre-decoded loops' inline cases: the member's
// place in a member map remembered per instruction (DispatchEntry::memberHint)
// and checked against the map's entry there. Structs built the same way,
// and a Locals object given back and taken again, lay out their members
// alike, so a hint found once serves from then on; a map laid out otherwise
// costs one full lookup, which moves the hint.
//
// The entry is passed, not the address of its hint: an address into the
// entry taken in many cases is one more value the loop would keep and spill
// at every dispatch.
#pragma once

#include <cstdint>

#include "core/object_base.h"
#include "vm/interpreter.h"

// The full lookup of a missed hint; moves e's hint to where the member is.
RValue* VM_FindMemberMissed(QvObjectBase* owner, int32_t id, DispatchEntry* e);

// Member `id` that owner holds itself (its slot array, else its member map),
// else null; the map is tried at e's hint first.
[[gnu::always_inline]] inline RValue* VM_FindMemberCached(QvObjectBase* owner, int32_t id, DispatchEntry* e)
{
    if (owner->slots && static_cast<uint32_t>(id) < static_cast<uint32_t>(owner->slotCount)) return &owner->slots[id];
    if (RValue* m = owner->MemberAt(id, e->memberHint)) [[likely]]
        return m;
    return VM_FindMemberMissed(owner, id, e);
}
