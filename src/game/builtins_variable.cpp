// Variables by name.
//
// Target: a struct value (any object value) is used as it is; any other first
// argument is an integer instance target (-1 self, -2 other, -3 all, -5 the
// global object, an instance id, an object index) of which the first live
// instance is used. Only existence walks every instance a target designates.
//
// Names become ids the way compiled code resolves them: a built-in variable's
// row first, then the shared member id of instance variables and struct
// members. On a game instance the instance-scoped rows are served by their
// getters and setters; everything else is a member of the object (its slot
// array or member map), reads falling back to the prototype.
//
// The global object is addressed through the global scope's own rules: its
// built-in rows are the global built-in variables (instance-only rows do not
// exist there), and a global the game's code declares is found under its slot
// in the global name table before the member id of the name is tried.
//
// A member removed by the delete operator stays in the map as unset; it is
// neither listed nor counted, and never "exists".
#include "game/builtins_variable.h"

#include <cstring>
#include <vector>

#include "core/array_ref.h"
#include "core/block_pools.h"
#include "core/gc_generations.h"
#include "core/instance_cast.h"
#include "core/object_base.h"
#include "game/builtins_misc.h"
#include "game/global_object.h"
#include "game/instance_access.h"
#include "game/run_state.h"
#include "vm/arg_getters.h"
#include "vm/array_access.h"
#include "vm/array_ops.h"
#include "vm/builtin_variables.h"
#include "vm/global_scope.h"
#include "vm/runtime_error.h"
#include "vm/string_values.h"
#include "vm/variable_access.h"
#include "vm/variable_names.h"

namespace {

using misc_builtins::SetKindOnly;

constexpr int32_t kTargetSelf = -1;
constexpr int32_t kTargetOther = -2;
constexpr int32_t kVariableTargetAll = -3;
constexpr int32_t kTargetGlobal = -5;
constexpr int32_t kVariableFirstInstanceId = 100000;

bool IsInstanceRow(int32_t id) { return id >= 0 && id < BuiltinInstanceVarCount; }

bool IsLiveInstance(QvObjectBase* o)
{
    if (!IsInstanceObject(o)) return true;
    return (Instance_Flags(AsInstance(o)) & (kInstanceFlagDestroyed | kInstanceFlagDeactivated)) == 0;
}

void SetUndefinedIfUnset(RValue* value)
{
    if (value->Kind() == VALUE_UNSET) SetKindOnly(*value, VALUE_UNDEFINED);
}

// The first object a target argument designates, or null.
QvObjectBase* FirstTarget(RValue* args, CInstance* self, CInstance* other)
{
    if (args[0].Kind() == VALUE_OBJECT) return args[0].obj;
    InstanceIterator iterator;
    InstanceIterator_Init(&iterator, GetArgInt32(args, 0), self, other, 0);
    return InstanceIterator_Current(&iterator);
}

// The own member of an object for an id, else its prototype's; null when
// neither has it (nothing is created).
RValue* FindMemberWithPrototype(QvObjectBase* o, int32_t id)
{
    RValue* member = Variable_FindOwnMember(o, id);
    if (member == nullptr && o->prototype != nullptr) member = Variable_FindOwnMember(o->prototype, id);
    return member;
}

// ---- the global object ----------------------------------------------------------------

int32_t DeclaredGlobalIndex(const char* name)
{
    for (int32_t i = 0; i < GlobalVariableNames.count; ++i) {
        const char* declared = GlobalVariableNames.items[i];
        if (declared != nullptr && std::strcmp(declared, name) == 0) return i;
    }
    return -1;
}

int32_t GlobalMemberId(const char* name, bool add)
{
    const int32_t declared = DeclaredGlobalIndex(name);
    if (declared >= 0) return declared;
    const int32_t id = LookupVariableSlot(GlobalObject, name);
    if (id >= 0 || !add) return id;
    return FindOrAddInstanceVariable(GlobalObject, name);
}

// out: the value (borrowed references copied), unset when there is none.
void ReadGlobal(const char* name, CInstance* self, RValue* out)
{
    SetKindOnly(*out, VALUE_UNSET);
    const int32_t row = BuiltinVar_Find(name);
    if (row >= 0) {
        if (IsInstanceRow(row) || row >= BuiltinVariableCount) return;
        const BuiltinVariable& variable = BuiltinVariables[row];
        if (variable.getter == nullptr || !variable.getter(self, kBuiltinNoIndex, out)) SetKindOnly(*out, VALUE_UNSET);
        return;
    }
    QvObjectBase* global = GlobalObject;
    const int32_t id = GlobalMemberId(name, false);
    if (global == nullptr || id < 0) return;
    RValue* slot = Variable_FindOwnMember(global, id);
    if (slot == nullptr) return;
    LayerOwnerScope layer(global);
    ArrayGetElement(out, slot, global, kNoArrayIndex, false, false);
}

void WriteGlobal(const char* name, const RValue* value, CInstance* self)
{
    const int32_t row = BuiltinVar_Find(name);
    if (row >= 0) {
        if (IsInstanceRow(row) || row >= BuiltinVariableCount) return;  // instance-only: nothing to write
        const BuiltinVariable& variable = BuiltinVariables[row];
        if (!variable.writable || variable.setter == nullptr) {
            RaiseRuntimeError("unable to set built in variable %s\n", variable.name);
            return;
        }
        RValue copy = *value;  // the setter reads the value; it takes no reference of ours
        variable.setter(self, kBuiltinNoIndex, &copy);
        return;
    }
    if (GlobalObject == nullptr) return;
    const int32_t id = GlobalMemberId(name, true);
    if (id >= 0) SetGlobalVariable(id, kNoArrayIndex, value);
}

bool GlobalExists(const char* name, CInstance* self)
{
    RValue value{};
    ReadGlobal(name, self, &value);
    const bool set = value.Kind() != VALUE_UNSET;
    ReleaseValue(&value);
    return set;
}

// ---- objects by name -----------------------------------------------------------------

// out: the value, unset when the object has no such variable.
void ReadVariable(QvObjectBase* o, const char* name, CInstance* self, RValue* out)
{
    if (o == GlobalObject) {
        ReadGlobal(name, self, out);
        return;
    }
    SetKindOnly(*out, VALUE_UNSET);
    int32_t id = BuiltinVar_Find(name);
    if (id < 0) id = LookupVariableSlot(o, name);
    if (id < 0) return;
    if (IsInstanceObject(o) && IsInstanceRow(id)) {
        if (!Variable_GetValue(o, id, kNoArrayIndex, out, false, false)) SetKindOnly(*out, VALUE_UNSET);
        return;
    }
    RValue* member = FindMemberWithPrototype(o, id);
    if (member == nullptr) return;
    LayerOwnerScope layer(o);
    // An accessor member gives its getter's value for o.
    Variable_ReadMember(out, member, o, kNoArrayIndex, false, false);
}

void WriteVariable(QvObjectBase* o, const char* name, const RValue* value, CInstance* self)
{
    if (o == GlobalObject) {
        WriteGlobal(name, value, self);
        return;
    }
    int32_t id = BuiltinVar_Find(name);
    if (id < 0) id = FindOrAddInstanceVariable(o, name);
    if (id < 0) return;
    if (IsInstanceObject(o) && IsInstanceRow(id)) {
        Variable_SetValue(o, id, kNoArrayIndex, value);
        return;
    }
    ContextStackScope barrierOwner(o);
    RValue* slot = Variable_GetOwnMember(o, id);
    LayerOwnerScope layer(o);
    ArraySetElement(slot, value, o, kNoArrayIndex);
}

bool HasVariable(QvObjectBase* o, const char* name, CInstance* self)
{
    if (o == GlobalObject) return GlobalExists(name, self);
    const int32_t row = BuiltinVar_Find(name);
    const int32_t mapped = LookupVariableSlot(o, name);
    if (IsInstanceObject(o)) {
        const int32_t id = row >= 0 ? row : mapped;
        if (id < 0) return false;
        RValue value{};
        SetKindOnly(value, VALUE_UNSET);
        const bool found = Variable_GetValue(o, id, kNoArrayIndex, &value, false, false);
        const bool set = found && value.Kind() != VALUE_UNSET;
        ReleaseValue(&value);
        return set;
    }
    for (const int32_t id : {row, mapped}) {
        if (id < 0) continue;
        const RValue* member = FindMemberWithPrototype(o, id);
        if (member != nullptr && member->Kind() != VALUE_UNSET) return true;
    }
    return false;
}

// Every live instance (or object) an integer target designates has a go.
bool TargetHasVariable(int32_t target, CInstance* self, CInstance* other, const char* name)
{
    auto has = [&](QvObjectBase* o) { return o != nullptr && IsLiveInstance(o) && HasVariable(o, name, self); };
    switch (target) {
    case kTargetSelf: return has(AsObject(self));
    case kTargetOther: return has(AsObject(other));
    case kTargetGlobal: return GlobalObject != nullptr && GlobalExists(name, self);
    case kVariableTargetAll:
        for (CInstance* i = Room_FirstActive(g_RunState.currentRoom); i != nullptr; i = Instance_NextActive(i))
            if (has(AsObject(i))) return true;
        return !ForEachUnlistedReactivation(-3, [&has](CInstance* i) { return !has(AsObject(i)); });
    default: break;
    }
    if (target >= kVariableFirstInstanceId) return has(AsObject(FindInstanceById(target)));
    if (target < 0) return false;
    for (ObjectInstanceNode* n = ObjectDef_Instances(Object_Data(target)); n != nullptr && n->element != nullptr;
         n = n->next)
        if (has(AsObject(n->element))) return true;
    return !ForEachUnlistedReactivation(target, [&has](CInstance* i) { return !has(AsObject(i)); });
}

// Member ids in map order, unset members left out.
std::vector<int32_t> ListedMemberIds(QvObjectBase* o)
{
    std::vector<int32_t> ids;
    if (o == nullptr || o->members == nullptr) return ids;
    int32_t cursor = -1;
    int32_t id = 0;
    RValue* value = nullptr;
    while (o->members->Iterate(&cursor, &id, &value))
        if (value != nullptr && value->Kind() != VALUE_UNSET) ids.push_back(id);
    return ids;
}

}  // namespace

// ---- handlers --------------------------------------------------------------------------

void F_VariableGlobalExists(RValue& result, CInstance* self, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 1)) return;
    const bool exists = GlobalObject != nullptr && GlobalExists(GetArgString(args, 0), self);
    SetKindOnly(result, VALUE_BOOL);
    result.real = exists ? 1.0 : 0.0;
}

void F_VariableGlobalGet(RValue& result, CInstance* self, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 1)) return;
    const char* name = GetArgString(args, 0);
    ReadGlobal(name, self, &result);
    SetUndefinedIfUnset(&result);
}

void F_VariableGlobalSet(RValue&, CInstance* self, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 2)) return;
    WriteGlobal(GetArgString(args, 0), &args[1], self);
}

void F_VariableExists(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 2)) return;
    bool exists = false;
    if (args[0].Kind() == VALUE_OBJECT) {
        exists = args[0].obj != nullptr && HasVariable(args[0].obj, GetArgString(args, 1), self);
    } else {
        const int32_t target = GetArgInt32(args, 0);
        exists = TargetHasVariable(target, self, other, GetArgString(args, 1));
    }
    SetKindOnly(result, VALUE_BOOL);
    result.real = exists ? 1.0 : 0.0;
}

void F_VariableGet(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 2)) return;
    QvObjectBase* target = FirstTarget(args, self, other);
    const char* name = GetArgString(args, 1);
    if (target == nullptr) {
        SetKindOnly(result, VALUE_UNDEFINED);
        return;
    }
    ReadVariable(target, name, self, &result);
    SetUndefinedIfUnset(&result);
}

void F_VariableSet(RValue&, CInstance* self, CInstance* other, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 3)) return;
    QvObjectBase* target = FirstTarget(args, self, other);
    const char* name = GetArgString(args, 1);
    if (target != nullptr) WriteVariable(target, name, &args[2], self);
}

void F_VariableStructSetPre(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 3)) return;
    QvObjectBase* target = FirstTarget(args, self, other);
    const char* name = GetArgString(args, 1);
    SetKindOnly(result, VALUE_UNDEFINED);
    if (target == nullptr) return;
    WriteVariable(target, name, &args[2], self);
    CopyValue(&result, &args[2]);
}

void F_VariableStructSetPost(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 3)) return;
    QvObjectBase* target = FirstTarget(args, self, other);
    const char* name = GetArgString(args, 1);
    SetKindOnly(result, VALUE_UNDEFINED);
    if (target == nullptr) return;
    ReadVariable(target, name, self, &result);
    SetUndefinedIfUnset(&result);
    WriteVariable(target, name, &args[2], self);
}

void F_VariableGetNames(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 1)) return;
    const std::vector<int32_t> ids = ListedMemberIds(FirstTarget(args, self, other));
    RefDynamicArrayOfRValue* names = NewArrayObject();
    if (!ids.empty()) {
        ArrayOps_Resize(names, static_cast<int32_t>(ids.size()));
        for (size_t i = 0; i < ids.size(); ++i)
            CreateStringValue(Array_GetItemPtr(names, static_cast<int32_t>(i)),
                              VariableNameFromId(nullptr, 0, ids[i]));
    }
    ReleaseValue(&result);
    result.arr = names;
    result.flags = 0;
    result.kind = VALUE_ARRAY;
}

void F_VariableNamesCount(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 1)) return;
    QvObjectBase* target = FirstTarget(args, self, other);
    SetReal(result, target == nullptr ? -1.0 : double(ListedMemberIds(target).size()));
}

void F_VariableStructRemove(RValue&, CInstance* self, CInstance* other, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 2)) return;
    QvObjectBase* target = FirstTarget(args, self, other);
    const char* name = GetArgString(args, 1);
    VariableStruct_Remove(target, name);
}

void VariableStruct_Remove(QvObjectBase* object, const char* name)
{
    if (object == nullptr || object->members == nullptr || name == nullptr) return;
    int32_t id = BuiltinVar_Find(name);
    if (id < 0) id = LookupVariableSlot(object, name);
    if (id < 0) return;
    PropertyMap::Entry* entry = object->members->Find(id);
    if (entry == nullptr) {
        id = LookupVariableSlot(object, name);
        entry = id >= 0 ? object->members->Find(id) : nullptr;
    }
    if (entry == nullptr) return;
    RValue* member = entry->value;
    // The map's backward-shift removal keeps every other member findable; the
    // member block goes back to the pool (the map held its only pointer).
    object->members->Remove(id);
    if (member != nullptr) {
        ReleaseValue(member);
        member->i64 = 0;
        member->flags = 0;
        member->kind = VALUE_UNDEFINED;
        RValueBlock_Free(member, nullptr);
    }
}
