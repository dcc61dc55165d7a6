/*
 * Reads and writes a variable by id on one object or on whatever a numeric target designates. The
 * target functions resolve the number to instances and pass them to Variable_GetValue or
 * Variable_SetValue, which try the built-in variable table first and the object's members after
 * it. For an object index or the whole room, a read uses the first live instance it meets, while a
 * write goes to all live ones. A failed read returns false and may leave its cause in
 * VariableNoInstanceFlag or ArrayIndexErrorState, from which Variable_GetChecked picks the error
 * message.
 */
#include "vm/variable_access.h"

#include <cstring>

#include "core/gc_generations.h"
#include "core/instance_cast.h"
#include "vm/array_access.h"
#include "vm/builtin_variables.h"
#include "vm/code.h"
#include "vm/global_scope.h"
#include "vm/instance_access.h"
#include "vm/instance_lookup.h"
#include "vm/interpreter.h"
#include "vm/runtime_error.h"

// Tells "no instance" from "no such variable" after a read returned false. Variable_GetFromObject
// sets it without clearing it first, so whoever tests it must have it cleared beforehand, as
// Variable_GetFromTarget does.
bool VariableNoInstanceFlag = false;

namespace {

// Targets from 0 to 99999 are object indexes, those from 100000 up are instance ids, and -1 and -2
// mean self and other in Variable_GetChecked.
constexpr int32_t kTargetAll = -3;
constexpr int32_t kFirstInstanceId = 100000;
constexpr uint32_t kNotLive = kInstanceFlagDestroyed | kInstanceFlagDeactivated;

bool IsLive(const CInstance* i) { return (Instance_Flags(i) & kNotLive) == 0; }

// Overwrites without releasing, so the old contents must already have been released.
void SetUnset(RValue* v)
{
    v->i64 = 0;
    v->flags = 0;
    v->kind = VALUE_UNSET;
}

// The row of an instance-scoped built-in variable, or null.
const BuiltinVariable* InstanceRow(const QvObjectBase* owner, int32_t id)
{
    // The id doubles as the row index, so both the instance-scoped count and the size of the table
    // bound it.
    if (id < 0 || id >= BuiltinInstanceVarCount || id >= BuiltinVariableCount) return nullptr;
    if (owner->kindTag != OBJECT_KIND_INSTANCE) return nullptr;
    return &BuiltinVariables[id];
}

// The statics object of the running code, when it has one (never made here).
QvObjectBase* RunningStatics()
{
    const VMExecContext* c = VMCurrentContext;
    return c && c->code ? c->code->statics : nullptr;
}

// First instance an object index designates: its own and descendant list,
// then the object-change queue, then the activation queue.
CInstance* FirstInstanceOfObject(int32_t objectIndex)
{
    for (ObjectInstanceNode* n = ObjectDef_Instances(Object_Data(objectIndex)); n && n->element; n = n->next)
        if (IsLive(n->element)) return n->element;
    for (int32_t k = 0; k < ObjectChangeQueue.count; ++k) {
        CInstance* i = ObjectChangeQueue.items[k];
        if (i && IsLive(i) && ObjectDef_IsOrDescendsFrom(Instance_Object(i), objectIndex)) return i;
    }
    CInstance* found = nullptr;
    // The callback keeps the instance and returns false, which ends the walk at the first one.
    ForEachUnlistedReactivation(objectIndex, [&found](CInstance* i) { return found = i, false; });
    return found;
}

}  // namespace

RValue* Variable_GetOwnMember(QvObjectBase* owner, int32_t id)
{
    // The unsigned comparison also rejects negative ids: -1 becomes 4294967295. Other ids go to
    // GetOrAddSlot, which may add the member, so a pure lookup uses Variable_FindOwnMember
    // instead.
    if (owner->slots && static_cast<uint32_t>(id) < static_cast<uint32_t>(owner->slotCount)) return &owner->slots[id];
    return owner->GetOrAddSlot(id);
}

// ---- owner operations -----------------------------------------------------------

bool Variable_ReadMember(RValue* out, RValue* member, QvObjectBase* owner, int32_t arrayIndex, bool makeArray,
                         bool grow)
{
    // A getter runs only for plain reads; with makeArray the member itself is handed on, accessor
    // or not.
    const auto getter = g_GlobalAccessorServices.callGetter;
    if (makeArray || getter == nullptr || !Variable_IsAccessorMember(*member))
        return ArrayGetElement(out, member, owner, arrayIndex, makeArray, grow);
    // A copy: the getter may change the owner's members.
    const RValue accessor = *member;
    if (arrayIndex == kNoArrayIndex) {
        ReleaseValue(out);
        // A getter that stores nothing leaves undefined as the result.
        SetEmptyKind(out, VALUE_UNDEFINED);
        getter(out, owner, &accessor);
        return true;
    }
    OwnedUndefined value;
    getter(&value.v, owner, &accessor);
    // The getter's result is a temporary, so the element is read from it without making or growing
    // an array that would be lost.
    return ArrayGetElement(out, &value.v, owner, arrayIndex, false, false);
}

// Looks in the built-in row, the owner's own members, its prototype and the running code's
// statics, in that order, and goes one prototype deep. With makeArray a name found nowhere becomes
// a new array on the owner. out must hold a valid value on entry, as it is released first; when
// the variable is not found it stays unset rather than undefined.
bool Variable_GetValue(QvObjectBase* owner, int32_t id, int32_t arrayIndex, RValue* out, bool makeArray, bool grow)
{
    ReleaseValue(out);
    SetUnset(out);
    if (!owner) return false;
    if (const BuiltinVariable* row = InstanceRow(owner, id)) return row->getter(AsInstance(owner), arrayIndex, out);

    RValue* member = Variable_FindOwnMember(owner, id);
    if (!member && owner->prototype) member = Variable_FindOwnMember(owner->prototype, id);
    if (!member) {
        if (QvObjectBase* statics = RunningStatics()) member = Variable_FindOwnMember(statics, id);
    }
    if (!member) {
        if (!makeArray) return false;
        member = Variable_GetOwnMember(owner, id);
        RefDynamicArrayOfRValue* array = NewArrayObject();
        ReleaseValue(member);
        member->arr = array;
        member->flags = 0;
        member->kind = VALUE_ARRAY;
        // The array was put in the slot directly, so the collector is told of the new reference
        // here.
        GC_RecordReference(owner, array);
    }
    // The element read always sees the given owner, also for a member found
    // on the prototype or the statics object.
    LayerOwnerScope layer(owner);
    return Variable_ReadMember(out, member, owner, arrayIndex, makeArray, grow);
}

// Writes do not change a plain value on the prototype: if the prototype has 10 and the owner is
// set to 5, the owner gains its own 5 and the 10 stays. The statics are not searched, so a name
// that reads from there is written to the owner, which then hides the static one.
bool Variable_SetValue(QvObjectBase* owner, int32_t id, int32_t arrayIndex, const RValue* value)
{
    if (!owner) return false;
    if (const BuiltinVariable* row = InstanceRow(owner, id)) {
        if (!row->writable || !row->setter) {
            RaiseRuntimeError("unable to set built in variable %s\n", row->name);
            return false;
        }
        RValue v = *value;  // the setter reads the value; it takes no reference of ours
        return row->setter(AsInstance(owner), arrayIndex, &v);
    }
    ContextStackScope barrierOwner(owner);
    RValue* member = Variable_FindOwnMember(owner, id);
    if (!member && owner->prototype) {
        RValue* inherited = Variable_FindOwnMember(owner->prototype, id);
        if (inherited && IsPropertyObject(*inherited)) member = inherited;  // its setter runs with owner as self
    }
    if (!member) member = Variable_GetOwnMember(owner, id);
    LayerOwnerScope layer(owner);
    ArraySetElement(member, value, owner, arrayIndex);
    return true;
}

// ---- target operations ----------------------------------------------------------

uint8_t Variable_SetOnTarget(int32_t target, int32_t id, int32_t arrayIndex, const RValue* value)
{
    // Each write replaces this, so with several instances the return value tells how the last one
    // went.
    uint8_t result = 0;
    if (target == kTargetAll) {
        CRoom* room = Room_Current();
        if (!room) return 0;
        bool found = false;
        for (CInstance* i = Room_FirstActive(room); i; i = Instance_NextActive(i)) {
            if (!IsLive(i)) continue;
            found = true;
            result = Variable_SetValue(AsObject(i), id, arrayIndex, value) ? 1 : 0;
        }
        ForEachUnlistedReactivation(-3, [&](CInstance* i) {
            found = true;
            result = Variable_SetValue(AsObject(i), id, arrayIndex, value) ? 1 : 0;
            return true;
        });
        if (!found) RaiseRuntimeError("Unable to find any instance for object index '%d'", target);
        return result;
    }
    if (target >= 0 && target < kFirstInstanceId) {
        bool found = false;
        for (ObjectInstanceNode* n = ObjectDef_Instances(Object_Data(target)); n && n->element; n = n->next) {
            if (!IsLive(n->element)) continue;
            found = true;
            result = Variable_SetValue(AsObject(n->element), id, arrayIndex, value) ? 1 : 0;
        }
        for (int32_t k = 0; k < ObjectChangeQueue.count; ++k) {
            CInstance* i = ObjectChangeQueue.items[k];
            if (!i || !ObjectDef_IsOrDescendsFrom(Instance_Object(i), target)) continue;
            // A dead entry also counts as found: it is not written, but it keeps the error below
            // from being raised.
            found = true;
            if (IsLive(i)) result = Variable_SetValue(AsObject(i), id, arrayIndex, value) ? 1 : 0;
        }
        // Every entry counts as found; only the reactivations no list holds
        // are written here (the others were, from the list).
        for (int32_t k = 0; k < ActivationQueue.count; ++k) {
            CInstance* i = ActivationQueue.items[k];
            if (!i || !ObjectDef_IsOrDescendsFrom(Instance_Object(i), target)) continue;
            found = true;
            if (Instance_IsUnlistedReactivation(i))
                result = Variable_SetValue(AsObject(i), id, arrayIndex, value) ? 1 : 0;
        }
        if (!found) {
            const CObjectDef* object = Object_Data(target);
            const char* name = object ? ObjectDef_Name(object) : nullptr;
            RaiseRuntimeError("Unable to find any instance for object index '%d' name '%s'", target,
                              name ? name : "(null)");
        }
        return result;
    }
    if (target >= kFirstInstanceId) {
        CInstance* i = FindInstanceById(target);
        if (!i) {
            RaiseRuntimeError("Unable to find any instance for object index '%d'", target);
            return 0;
        }
        // Only destruction is tested here: a deactivated instance is written.
        if (Instance_Flags(i) & kInstanceFlagDestroyed) return 0;
        return Variable_SetValue(AsObject(i), id, arrayIndex, value) ? 1 : 0;
    }
    // Negative targets other than -3 end here with 0 and no message; self and other have to be
    // resolved by the caller.
    return 0;
}

bool Variable_GetFromObject(int32_t objectIndex, int32_t id, int32_t arrayIndex, RValue* out, bool makeArray,
                            bool grow)
{
    CInstance* i = FirstInstanceOfObject(objectIndex);
    if (!i) {
        VariableNoInstanceFlag = true;
        return false;
    }
    return Variable_GetValue(AsObject(i), id, arrayIndex, out, makeArray, grow);
}

bool Variable_GetFromTarget(int32_t target, int32_t id, int32_t arrayIndex, RValue* out, bool makeArray, bool grow)
{
    VariableNoInstanceFlag = false;
    CInstance* found = nullptr;
    if (target == kTargetAll) {
        for (CInstance* i = Room_FirstActive(Room_Current()); i && !found; i = Instance_NextActive(i))
            if (IsLive(i)) found = i;
        if (!found) ForEachUnlistedReactivation(-3, [&found](CInstance* i) { return found = i, false; });
    } else if (target >= 0 && target < kFirstInstanceId) {
        return Variable_GetFromObject(target, id, arrayIndex, out, makeArray, grow);
    } else if (target >= kFirstInstanceId) {
        CInstance* i = FindInstanceById(target);
        // As when writing by id, a deactivated instance still qualifies.
        if (i && !(Instance_Flags(i) & kInstanceFlagDestroyed)) found = i;
    }
    if (!found) {
        VariableNoInstanceFlag = true;
        return false;
    }
    return Variable_GetValue(AsObject(found), id, arrayIndex, out, makeArray, grow);
}

// The result points at a literal or at a name owned elsewhere, so it is not to be freed. A
// className of zsl_Script_move gives move, and one starting with ___struct___ gives struct, also
// when that prefix follows the script prefix.
const char* TargetObjectName(CInstance* self, CInstance* other, int32_t target)
{
    static constexpr char kUnknown[] = "<unknown_object>";
    static constexpr char kScriptPrefix[] = "zsl_Script_";
    static constexpr char kStructPrefix[] = "___struct___";
    InstanceIterator it;
    InstanceIterator_Init(&it, target, self, other, 0);
    const QvObjectBase* o = InstanceIterator_Current(&it);
    const char* name = nullptr;
    if (!o) {
        name = nullptr;
    } else if (o->kindTag == OBJECT_KIND_INSTANCE) {
        name = ObjectDef_Name(Instance_Object(reinterpret_cast<const CInstance*>(o)));
    } else if (o->kindTag == OBJECT_KIND_ACCESSOR) {
        return "accessor";
    } else if (o->kindTag == OBJECT_KIND_SCRIPTREF) {
        return "function";
    } else if (o->className) {
        name = o->className;
        if (std::strncmp(name, kScriptPrefix, sizeof kScriptPrefix - 1) == 0) name += sizeof kScriptPrefix - 1;
        if (std::strncmp(name, kStructPrefix, sizeof kStructPrefix - 1) == 0) return "struct";
    }
    if (!name) {
        VariableNoInstanceFlag = true;
        return kUnknown;
    }
    return name;
}

bool Variable_GetChecked(int32_t target, int32_t slot, int32_t arrayIndex, RValue* out)
{
    // State left by an earlier read would otherwise be reported as the cause of this one.
    if (ArrayIndexErrorState.flag) ArrayIndexErrorState_Clear();
    VariableNoInstanceFlag = false;
    const VMExecContext* c = VMCurrentContext;
    bool ok;
    if (target == -1 || target == -2) {
        CInstance* owner = c ? (target == -1 ? c->self : c->other) : nullptr;
        ok = Variable_GetValue(AsObject(owner), slot, arrayIndex, out, false, false);
    } else {
        ok = Variable_GetFromTarget(target, slot, arrayIndex, out, false, false);
    }
    if (ok) return true;
    if (ArrayIndexErrorState.flag) {
        // Copied before the clear because the message needs index and length, and cleared before
        // the raise so that it is gone even if the raise does not return.
        const ArrayIndexError e = ArrayIndexErrorState;
        ArrayIndexErrorState_Clear();
        RaiseRuntimeError("Variable Index [%d] out of range [%d] - %d.%d(%d,%d)", e.index, e.length, target, slot,
                          slot, arrayIndex);
    } else if (VariableNoInstanceFlag) {
        RaiseRuntimeError("Unable to find any instance for object index '%d' name '%s'", target,
                          Object_GetName(target));
    } else {
        // For self the message shows the instance's id, such as 100012, in place of -1.
        int32_t shown = target;
        if (target == -1 && c && c->self && AsObject(c->self)->kindTag == OBJECT_KIND_INSTANCE)
            shown = Instance_GetId(AsObject(c->self));
        RaiseRuntimeError("Variable Get %d (%d, %d)", shown, slot, arrayIndex);
    }
    return false;
}
