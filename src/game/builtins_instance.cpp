/*
 * Turns script calls about instances into calls on the lifecycle, room and search code. A handler
 * that gives a result sets its default first, then checks the argument count, reads the arguments
 * and hands over, so a call with too few arguments keeps the default. Handlers are reached through
 * a name table that InitInstanceFunctions registers row by row, and InitGameFunctions adds the
 * collision, motion and room families after it.
 */
#include "game/builtins_instance.h"

#include "core/instance_cast.h"
#include "core/object_base.h"
#include "core/value.h"
#include "game/builtins_collision.h"
#include "game/builtins_misc.h"
#include "game/builtins_motion.h"
#include "game/builtins_room_game.h"
#include "game/collision_queries.h"
#include "game/header_flags.h"
#include "game/instance.h"
#include "game/instance_lifecycle.h"
#include "game/run_state.h"
#include "room/room.h"
#include "vm/arg_getters.h"
#include "vm/builtin_registry.h"
#include "vm/runtime_error.h"

namespace {

// The answer for no instance in the lookups here. instance_create_depth and instance_copy start
// from -1 instead.
constexpr int32_t kNooneInstance = -4;

// An instance result: the instance itself as an object value in games with the
// object model, else its id; `none` when there is none.
void SetInstance(RValue& result, CInstance* instance, double none)
{
    // The null check comes before the flag, so a missing instance is a plain number even in games
    // that otherwise get object values.
    if (!instance) SetReal(result, none);
    else if (InfoFlag15) SetObject(result, instance);
    else SetReal(result, instance->i_id);
}

void F_InstanceCreateDepth(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, -1);
    if (!NeedArgs(argc, 4)) return;
    // Reading into locals fixes the order in which the getters run, from argument 0 upwards.
    // Inside a single call C++ would leave that order open.
    const float x = GetArgFloat(args, 0), y = GetArgFloat(args, 1);
    const int32_t depth = GetArgInt32(args, 2), object = GetArgInt32(args, 3);
    SetInstance(result, InstanceCreateDepth(object, x, y, depth, nullptr), -1);
}

void F_InstanceCreateLayer(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, kNooneInstance);
    if (!NeedArgs(argc, 4)) return;
    const float x = GetArgFloat(args, 0), y = GetArgFloat(args, 1);
    const int32_t object = GetArgInt32(args, 3);
    // The layer may be given by name or by number, and the kind of the third argument decides
    // which lookup runs.
    CInstance* made = args[2].Kind() == VALUE_STRING
                          ? InstanceCreateLayerByName(object, x, y, GetArgString(args, 2), nullptr)
                          : InstanceCreateLayer(object, x, y, GetArgInt32(args, 2), nullptr);
    SetInstance(result, made, kNooneInstance);
}

void F_InstanceCopy(RValue& result, CInstance* self, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, -1);
    if (!NeedArgs(argc, 1)) return;
    // The copy's answer goes out as a number in every game, not through SetInstance.
    SetReal(result, InstanceCopy(self, GetArgBool(args, 0)));
}

void F_InstanceChange(RValue&, CInstance* self, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 2)) return;
    const int32_t object = GetArgInt32(args, 0);
    InstanceChange(self, object, GetArgBool(args, 1));
}

void F_InstanceDestroy(RValue&, CInstance* self, CInstance* other, int32_t argc, RValue* args)
{
    // Both arguments are optional. Without the first the target is -1, the calling instance, and
    // without the second perform is true.
    const int32_t target = argc >= 1 ? GetArgInt32(args, 0) : -1;
    const bool perform = argc >= 2 ? GetArgBool(args, 1) : true;
    DestroyInstancesOf(self, other, target, perform);
}

// The n-th (from 0) live instance of the target in iterator order, or null.
CInstance* FindLive(int32_t target, int32_t n, CInstance* self, CInstance* other)
{
    CInstance* found = nullptr;
    // The callback answers true to go on and false to stop. For n = 2 the first two instances
    // count n down to 0 and the third is kept, so the walk goes no further than it must. With
    // fewer instances than that, found stays null.
    ForEachLiveInstance(target, self, other, [&](CInstance* i) {
        if (n-- > 0) return true;
        found = i;
        return false;
    });
    return found;
}

void F_InstanceExists(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args)
{
    SetReal(result, 0);
    if (!NeedArgs(argc, 1)) return;
    // An instance exists when there is a live one at position 0, so the search ends at the first
    // hit.
    SetReal(result, FindLive(GetArgInt32(args, 0), 0, self, other) ? 1 : 0);
}

void F_InstanceFind(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args)
{
    SetReal(result, kNooneInstance);
    if (!NeedArgs(argc, 2)) return;
    const int32_t target = GetArgInt32(args, 0), n = GetArgInt32(args, 1);
    // A negative n has to be caught here: FindLive would stop at once and give the first instance.
    SetInstance(result, n >= 0 ? FindLive(target, n, self, other) : nullptr, kNooneInstance);
}

void F_InstanceNumber(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args)
{
    SetReal(result, 0);
    if (!NeedArgs(argc, 1)) return;
    const int32_t target = GetArgInt32(args, 0);
    // -1 means self and -2 means other. Each is at most one instance, so the answer is 1 or 0, and
    // InstanceNumber handles the other targets.
    if (target == -1 || target == -2) {
        CInstance* i = target == -1 ? self : other;
        // Self or other may be an object that is not an instance, so the type is checked before
        // the live test reads it as one.
        SetReal(result, IsInstanceObject(i) && Instance_IsLive(i) ? 1 : 0);
        return;
    }
    SetReal(result, InstanceNumber(target));
}

// Shared by nearest and furthest, which differ only in the search function passed in. The result
// is the id in every game, even where SetInstance would give an object value.
void Rank(RValue& result, int32_t argc, RValue* args, CInstance* (*rank)(float, float, int32_t))
{
    SetReal(result, kNooneInstance);
    if (!NeedArgs(argc, 3)) return;
    const float x = GetArgFloat(args, 0), y = GetArgFloat(args, 1);
    const CInstance* found = rank(x, y, GetArgInt32(args, 2));
    SetReal(result, found ? found->i_id : kNooneInstance);
}
void F_InstanceNearest(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    Rank(result, argc, args, InstanceNearest);
}
void F_InstanceFurthest(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    Rank(result, argc, args, InstanceFurthest);
}

// instance_id[n]: the n-th instance of the room's active list.
void F_InstanceIdGet(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, kNooneInstance);
    if (!NeedArgs(argc, 1)) return;
    // When the room has no instance at that position the default stays in place.
    if (CInstance* i = Room_InstanceAt(g_RunState.currentRoom, GetArgInt32(args, 0))) SetReal(result, i->i_id);
}

void F_InstanceActivateAll(RValue&, CInstance*, CInstance*, int32_t, RValue*) { ActivateAll(); }

void F_InstanceActivateObject(RValue&, CInstance* self, CInstance* other, int32_t argc, RValue* args)
{
    if (NeedArgs(argc, 1)) ActivateInstancesOf(self, other, GetArgInt32(args, 0));
}

void F_InstanceActivateRegion(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 5)) return;
    // The region is given as left, top, width and height, not as two corners, and is passed on in
    // that form.
    const float l = GetArgFloat(args, 0), t = GetArgFloat(args, 1), w = GetArgFloat(args, 2), h = GetArgFloat(args, 3);
    ActivateRegion(l, t, w, h, GetArgBool(args, 4));
}

void F_InstanceDeactivateAll(RValue&, CInstance* self, CInstance*, int32_t argc, RValue* args)
{
    if (NeedArgs(argc, 1)) DeactivateAll(self, GetArgBool(args, 0));
}

void F_InstanceDeactivateObject(RValue&, CInstance* self, CInstance* other, int32_t argc, RValue* args)
{
    if (NeedArgs(argc, 1)) DeactivateInstancesOf(self, other, GetArgInt32(args, 0));
}

void F_InstanceDeactivateRegion(RValue&, CInstance* self, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 6)) return;
    const float l = GetArgFloat(args, 0), t = GetArgFloat(args, 1), w = GetArgFloat(args, 2), h = GetArgFloat(args, 3);
    // Argument 4 picks the side of the region and argument 5 concerns the caller, which is why
    // self is passed along here but not when a region is activated.
    const bool inside = GetArgBool(args, 4), notMe = GetArgBool(args, 5);
    DeactivateRegion(self, l, t, w, h, inside, notMe);
}

void F_PositionChange(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 4)) return;
    const float x = GetArgFloat(args, 0), y = GetArgFloat(args, 1);
    const int32_t object = GetArgInt32(args, 2);
    PositionChange(x, y, object, GetArgBool(args, 3));
}

void F_PositionDestroy(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 2)) return;
    const float x = GetArgFloat(args, 0), y = GetArgFloat(args, 1);
    PositionDestroy(x, y);
}

// One row of the registration table. argumentCount is what the registry is told; instance_destroy
// has -1 because its handler takes none, one or two arguments and checks argc itself.
struct InstanceRow {
    const char* name;
    BuiltinFunctionHandler handler;
    int32_t argumentCount;
};

// A handler reads its arguments by position, so a row's count has to change together with the
// NeedArgs call in its handler.
const InstanceRow kInstanceFunctions[] = {
    {"instance_create_depth", F_InstanceCreateDepth, 4},
    {"instance_create_layer", F_InstanceCreateLayer, 4},
    {"instance_copy", F_InstanceCopy, 1},
    {"instance_change", F_InstanceChange, 2},
    {"instance_destroy", F_InstanceDestroy, -1},
    {"instance_exists", F_InstanceExists, 1},
    {"instance_find", F_InstanceFind, 2},
    {"instance_number", F_InstanceNumber, 1},
    {"instance_nearest", F_InstanceNearest, 3},
    {"instance_furthest", F_InstanceFurthest, 3},
    {"instance_id_get", F_InstanceIdGet, 1},
    {"instance_activate_all", F_InstanceActivateAll, 0},
    {"instance_activate_object", F_InstanceActivateObject, 1},
    {"instance_activate_region", F_InstanceActivateRegion, 5},
    {"instance_deactivate_all", F_InstanceDeactivateAll, 1},
    {"instance_deactivate_object", F_InstanceDeactivateObject, 1},
    {"instance_deactivate_region", F_InstanceDeactivateRegion, 6},
    {"position_change", F_PositionChange, 4},
    {"position_destroy", F_PositionDestroy, 2},
};

}  // namespace

void InitInstanceFunctions()
{
    for (const InstanceRow& row : kInstanceFunctions) RegisterBuiltinFunction(row.name, row.handler, row.argumentCount, 0);
}

// The instance rows are registered first, so the order of these calls sets the order of the whole
// family.
void InitGameFunctions()
{
    InitInstanceFunctions();
    InitCollisionFunctions();
    InitMotionFunctions();
    InitRoomGameFunctions();
}
