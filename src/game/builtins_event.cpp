#include "game/builtins_event.h"

#include "game/builtins_misc.h"
#include "game/event_dispatch.h"
#include "game/game_loop_state.h"
#include "game/object_definitions.h"
#include "vm/arg_getters.h"

void (*AsyncPostEventHook)(int32_t map, int32_t type) = nullptr;

void F_EventInherited(RValue&, CInstance* self, CInstance* other, int32_t, RValue*)
{
    const CObjectDef* current = ObjectTable_Lookup(CurrentEventObject);
    if (!current || !Object_Exists(current->parentIndex)) return;
    PerformEvent(self, other, current->parentIndex, CurrentEventType, CurrentEventSubtype);
}

void F_EventPerform(RValue&, CInstance* self, CInstance* other, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 2)) return;
    const int32_t type = GetArgInt32(args, 0);
    const int32_t subtype = GetArgInt32(args, 1);
    PerformEventSafe(self, other, type, subtype);
}

void F_EventPerformAsync(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 2)) return;
    const int32_t type = GetArgInt32(args, 0);
    const int32_t map = GetArgInt32(args, 1);
    if (AsyncPostEventHook) AsyncPostEventHook(map, type);
}

void F_EventUser(RValue&, CInstance* self, CInstance* other, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 1)) return;
    PerformEventSafe(self, other, 7, GetArgInt32(args, 0) + 10);
}

void F_EventPerformObject(RValue&, CInstance* self, CInstance* other, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 3)) return;
    const int32_t object = GetArgInt32(args, 0);
    const int32_t type = GetArgInt32(args, 1);
    const int32_t subtype = GetArgInt32(args, 2);
    PerformEvent(self, other, object, type, subtype);
}
