// The object definition built-ins: queries with their answers for a missing
// object, the flag, sprite and mask setters (nothing for a missing object),
// the ancestor test, and definitions made, deleted and stripped of an event
// at run time.
#include "game/builtins_object.h"

#include "core/console.h"
#include "game/object_builtins_backend.h"
#include "game/object_definitions.h"
#include "vm/arg_getters.h"
#include "vm/builtin_registry.h"
#include "vm/runtime_error.h"
#include "vm/string_values.h"

namespace {

// Reads only argument 0. Null means that the index names no object, and callers test for it before
// touching the definition.
CObjectDef* ObjectArg(RValue* args) { return ObjectTable_Lookup(GetArgInt32(args, 0)); }

// The field is a template parameter, so each registered getter is its own plain function and fits
// the handler type without extra data.
template <int32_t CObjectDef::*Field>
void F_ObjectIndexField(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    const CObjectDef* object = ObjectArg(args);
    // -1 is also what a parentless object holds in parentIndex, so object_get_parent gives the
    // same answer for that and for a missing object.
    SetReal(result, object != nullptr ? object->*Field : -1);
}

// Used for the sprite and the mask only. The parent has a handler of its own, because a new parent
// must first pass the checks in Object_SetParent.
template <int32_t CObjectDef::*Field>
void F_ObjectSetIndexField(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    if (CObjectDef* object = ObjectArg(args)) object->*Field = GetArgInt32(args, 1);
}

template <uint32_t Flag>
void F_ObjectFlag(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    const CObjectDef* object = ObjectArg(args);
    // A missing object and a cleared bit both answer 0; scripts that need to tell them apart have
    // object_exists.
    SetReal(result, object != nullptr && (object->flags & Flag) != 0 ? 1 : 0);
}

template <uint32_t Flag>
void F_ObjectSetFlag(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    CObjectDef* object = ObjectArg(args);
    if (object == nullptr) return;
    // Only the bits of Flag change. With flags 5 and Flag 4, false leaves 5 & ~4 = 1, and true on
    // that gives 5 again.
    if (GetArgBool(args, 1))
        object->flags |= Flag;
    else
        object->flags &= ~Flag;
}

void F_ObjectExists(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    SetReal(result, Object_Exists(GetArgInt32(args, 0)) ? 1 : 0);
}

void F_ObjectGetName(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    const CObjectDef* object = ObjectArg(args);
    // A definition without a name answers the same text as a missing object, so a null name never
    // reaches the string creation.
    CreateStringValue(&result, object != nullptr && object->name != nullptr ? object->name : "<undefined>");
}

void F_ObjectGetPhysics(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    const CObjectDef* object = ObjectArg(args);
    // Physics use is kept in a field of its own and not in `flags`, so F_ObjectFlag cannot serve
    // here. Any nonzero value is reported as 1.
    SetReal(result, object != nullptr && object->usesPhysics != 0 ? 1 : 0);
}

// The parent chain from the object's parent index: reaching `other` (the -1
// ending a chain included) gives 1, an index naming no object 0. The step
// bound keeps a damaged chain from looping.
void F_ObjectIsAncestor(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    SetReal(result, 0);
    const CObjectDef* object = ObjectArg(args);
    if (object == nullptr) return;
    const int32_t other = GetArgInt32(args, 1);
    // The walk starts at the parent, so an object does not count as its own ancestor.
    int32_t at = object->parentIndex;
    for (int32_t steps = 0; steps <= Object_Count() + 1; ++steps) {
        // Compared before the lookup, so that -1 can match although it names no object. With
        // parents 7 to 4, 4 to 1 and 1 to -1, asking 7 about 1 compares 4, then 1, and answers 1;
        // asking 7 about 9 compares 4, 1 and -1, finds no object for -1 and leaves the preset 0.
        if (at == other) {
            SetReal(result, 1);
            return;
        }
        const CObjectDef* d = ObjectTable_Lookup(at);
        if (d == nullptr) return;
        at = d->parentIndex;
    }
}

// Refusals raise before anything changes; the object table does the move.
// An object named as its own parent changes nothing and raises nothing, but
// the debug console says why.
void F_ObjectSetParent(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    const int32_t object = GetArgInt32(args, 0);
    // The table reports the outcome and this switch only turns it into messages. If 4 already has
    // 7 as its parent, making 4 the parent of 7 is the Cycle case.
    switch (Object_SetParent(object, GetArgInt32(args, 1))) {
        case ObjectParentChange::SelfParent:
            DebugConsole->Output("Creating a cycle in the parent relation: %s is not made its own parent.\n",
                                 Object_GetName(object));
            break;
        case ObjectParentChange::MissingParent:
            RaiseRuntimeError("Setting a non-existing parent.");
            break;
        case ObjectParentChange::Cycle:
            RaiseRuntimeError("Creating a cycle in the parent relation.");
            break;
        case ObjectParentChange::Changed:
        case ObjectParentChange::Unchanged:
            break;
    }
}

void F_ObjectAdd(RValue& result, CInstance*, CInstance*, int32_t, RValue*) { SetReal(result, Object_Add()); }

void F_ObjectDelete(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    // Set first, so that the result is defined even when the error below is raised and control
    // returns.
    SetReal(result, 0);
    const int32_t index = GetArgInt32(args, 0);
    if (!Object_Exists(index)) {
        RaiseRuntimeError("Trying to delete non-existing object.");
        return;
    }
    // The object exists at this point, but the table has the last word: a deletion it turns down
    // answers 0 without an error.
    SetReal(result, Object_Delete(index) ? 1 : 0);
}

void F_ObjectEventClear(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    const CObjectDef* object = ObjectArg(args);
    // The null test must stay on the left, as GetEvent is called through the pointer. An event the
    // object does not hold ends the call quietly, so Object_EventClear runs only when there is
    // something to clear.
    if (object == nullptr || object->GetEvent(GetArgInt32(args, 1), GetArgInt32(args, 2)) == nullptr) return;
    Object_EventClear(object->index, GetArgInt32(args, 1), GetArgInt32(args, 2));
}

// Changes nothing and reads none of its four arguments. The name stays registered, so scripts that
// call it still resolve and get the console line.
void F_ObjectEventAdd(RValue&, CInstance*, CInstance*, int32_t, RValue*)
{
    DebugConsole->Output("object_event_add :: deprecated function\n");
}

}  // namespace

void InitObjectFunctions()
{
    // InitResourceFunctions runs this as one part of a fixed sequence, and function indices follow
    // it: a line moved or inserted here also shifts the families registered afterwards.
    RegisterBuiltinFunction("object_exists", F_ObjectExists, 1, 0);
    RegisterBuiltinFunction("object_get_name", F_ObjectGetName, 1, 0);
    RegisterBuiltinFunction("object_get_sprite", F_ObjectIndexField<&CObjectDef::spriteIndex>, 1, 0);
    RegisterBuiltinFunction("object_get_mask", F_ObjectIndexField<&CObjectDef::maskIndex>, 1, 0);
    RegisterBuiltinFunction("object_get_parent", F_ObjectIndexField<&CObjectDef::parentIndex>, 1, 0);
    RegisterBuiltinFunction("object_get_solid", F_ObjectFlag<kObjectFlagSolid>, 1, 0);
    RegisterBuiltinFunction("object_get_visible", F_ObjectFlag<kObjectFlagVisible>, 1, 0);
    RegisterBuiltinFunction("object_get_persistent", F_ObjectFlag<kObjectFlagPersistent>, 1, 0);
    RegisterBuiltinFunction("object_get_physics", F_ObjectGetPhysics, 1, 0);
    RegisterBuiltinFunction("object_is_ancestor", F_ObjectIsAncestor, 2, 0);
    RegisterBuiltinFunction("object_set_sprite", F_ObjectSetIndexField<&CObjectDef::spriteIndex>, 2, 0);
    RegisterBuiltinFunction("object_set_mask", F_ObjectSetIndexField<&CObjectDef::maskIndex>, 2, 0);
    RegisterBuiltinFunction("object_set_solid", F_ObjectSetFlag<kObjectFlagSolid>, 2, 0);
    RegisterBuiltinFunction("object_set_visible", F_ObjectSetFlag<kObjectFlagVisible>, 2, 0);
    RegisterBuiltinFunction("object_set_persistent", F_ObjectSetFlag<kObjectFlagPersistent>, 2, 0);
    RegisterBuiltinFunction("object_set_parent", F_ObjectSetParent, 2, 0);
    RegisterBuiltinFunction("object_add", F_ObjectAdd, 0, 0);
    RegisterBuiltinFunction("object_delete", F_ObjectDelete, 1, 0);
    RegisterBuiltinFunction("object_event_clear", F_ObjectEventClear, 3, 0);
    RegisterBuiltinFunction("object_event_add", F_ObjectEventAdd, 4, 0);
}
