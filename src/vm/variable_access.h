// Variable access by owner and by target: the layer between the variable
// opcodes and the places where variables live.
//
// Owner operations read and write one variable of one collected object (an
// instance or a struct) by variable id and element index (kNoArrayIndex for
// the whole value). On a game instance, ids below BuiltinInstanceVarCount are
// built-in rows served by their getter and setter; every other id (and every
// id on a struct) is a member: slot `id` of an owner with a slot array that
// reaches it, else the owner's member map. Reads fall back to the owner's
// prototype, then to the statics object of the running code (an accessor
// member reads through its getter, Variable_ReadMember); writes create an
// own member unless the prototype holds a Property object for the id.
//
// Target operations resolve -3 (all), object indices 0..99,999 (with their
// descendants, then the object-change and activation queues) and instance
// ids (100,000 and up); self, other, global and the other scope codes are the
// caller's. Reads never raise: they answer false and leave
// VariableNoInstanceFlag for the caller's error text.
//
// Invariant: ArrayLayerOwner names the owner of the member being worked on
// only for the duration of one element read or write, and is null otherwise.
// No operation allocates on the common path (an existing member).
#pragma once

#include <cstdint>

#include "core/object_base.h"
#include "core/value.h"

class CInstance;

// Set when a read from a target found no instance, and by TargetObjectName
// when it cannot name what a target designates; cleared by each
// Variable_GetFromTarget.
extern bool VariableNoInstanceFlag;

// out is released, set unset, then filled. makeArray: an absent member is
// created holding a new empty array (nested element writes); both flags go to
// ArrayGetElement. False when there is no such variable or the index is out
// of range (ArrayIndexErrorState says which).
bool Variable_GetValue(QvObjectBase* owner, int32_t id, int32_t arrayIndex, RValue* out, bool makeArray, bool grow);
// The read of a member found on (or for) owner: a member holding an accessor
// object (what defineProperty and an instance's built-in members hold) gives
// its getter's value for owner, with an index the element of that value,
// once the object model has installed its accessor calls; any other member
// is ArrayGetElement's. makeArray (an element write being prepared) always
// goes to ArrayGetElement.
bool Variable_ReadMember(RValue* out, RValue* member, QvObjectBase* owner, int32_t arrayIndex, bool makeArray,
                         bool grow);
inline bool Variable_IsAccessorMember(const RValue& member)
{
    return member.Kind() == VALUE_OBJECT && member.obj != nullptr && member.obj->kindTag == OBJECT_KIND_ACCESSOR;
}
// Raises "unable to set built in variable %s\n" (false) for a read-only
// instance row; the value is copied (references taken), never consumed.
bool Variable_SetValue(QvObjectBase* owner, int32_t id, int32_t arrayIndex, const RValue* value);

// The result of the last write made, 0 when none. Raises when the target
// designates no instance at all (see the messages in the source).
uint8_t Variable_SetOnTarget(int32_t target, int32_t id, int32_t arrayIndex, const RValue* value);
bool Variable_GetFromTarget(int32_t target, int32_t id, int32_t arrayIndex, RValue* out, bool makeArray, bool grow);
bool Variable_GetFromObject(int32_t objectIndex, int32_t id, int32_t arrayIndex, RValue* out, bool makeArray,
                            bool grow);

// What a target currently designates, for error messages: an instance's
// object name, "accessor", "function", a struct's class name ("struct" for
// the compiler's anonymous struct classes) or "<unknown_object>".
const char* TargetObjectName(CInstance* self, CInstance* other, int32_t target);

// The member slot of an owner: slot array first, then the member map. Find
// never creates (null when absent); Get creates an unset member when absent.
RValue* Variable_GetOwnMember(QvObjectBase* owner, int32_t id);
inline RValue* Variable_FindOwnMember(QvObjectBase* owner, int32_t id)
{
    if (owner->slots && static_cast<uint32_t>(id) < static_cast<uint32_t>(owner->slotCount)) return &owner->slots[id];
    return owner->FindMember(id);
}

// A checked read through a target (-1 self and -2 other of the running code,
// else as Variable_GetFromTarget) for the built-in variable layer: a failure
// raises "Variable Index [%d] out of range [%d] - %d.%d(%d,%d)", "Unable to
// find any instance for object index '%d' name '%s'" or "Variable Get %d (%d,
// %d)" (self's instance id in place of -1). False after a raise that returned.
bool Variable_GetChecked(int32_t target, int32_t slot, int32_t arrayIndex, RValue* out);
