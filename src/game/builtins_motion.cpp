/*
 * Lets scripts move self, follow paths and plan routes by passing their arguments on to the motion
 * modules. Where a handler reads arguments, it checks the count first, converts them all, and only
 * then tests self or the path it needs. A failed test ends the handler before the module is
 * called. The solid and all variants, and the plain and object variants, share one backend
 * function and differ only in the flag or target they pass. A single table ties each script name
 * to its handler and argument count, and InitMotionFunctions registers the rows in table order.
 */
#include "game/builtins_motion.h"

#include "core/object_base.h"
#include "core/value.h"
#include "game/builtins_misc.h"
#include "game/collision_queries.h"
#include "game/instance.h"
#include "game/instance_access.h"
#include "game/instance_lifecycle.h"
#include "game/instance_motion.h"
#include "game/instance_move.h"
#include "physics/motion_grid.h"
#include "physics/motion_step.h"
#include "physics/path_table.h"
#include "vm/arg_getters.h"
#include "vm/builtin_registry.h"
#include "vm/runtime_error.h"

namespace {

// Raised by PathArgument, so mp_grid_path and the four planners that fill a path report a missing
// one with the same words.
constexpr const char* kMissingPathText = "Trying to assign to a non-existing path.";

// Self when it is an instance; otherwise the runtime error and null.
CInstance* Self(CInstance* self)
{
    // The null test has to come first, because the kind tag is read through the pointer. The tag
    // lives in the base class, hence the cast before reading it.
    if (self && static_cast<const QvObjectBase*>(self)->kindTag == OBJECT_KIND_INSTANCE) return self;
    // The text is passed as data behind "%s", so a percent sign in it could never be taken for a
    // format. Control can come back here after the raise, which is why callers still have to test
    // for null.
    RaiseRuntimeError("%s", kSelfNotInstanceText);
    return nullptr;
}

// Scripts get the answer as a real, 1.0 or 0.0, not as a value of a boolean kind.
void MotionSetTruth(RValue& result, bool value) { SetReal(result, value ? 1.0 : 0.0); }

// ---- motion ------------------------------------------------------------------

void F_MotionSet(RValue&, CInstance* self, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 2)) return;
    // Both arguments are converted before self is tested, an order the other self-moving handlers
    // keep as well.
    const float direction = GetArgFloat(args, 0), speed = GetArgFloat(args, 1);
    CInstance* s = Self(self);
    if (!s) return;
    Instance_SetDirection(s, direction);
    Instance_SetSpeed(s, speed);
}

// Unlike F_MotionSet, which writes direction and speed through two setters, this hands both to a
// single call, so the pair is combined with the present motion as one vector.
void F_MotionAdd(RValue&, CInstance* self, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 2)) return;
    const float direction = GetArgFloat(args, 0), speed = GetArgFloat(args, 1);
    if (CInstance* s = Self(self)) Instance_AddMotion(s, direction, speed);
}

void F_MoveTowardsPoint(RValue&, CInstance* self, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 3)) return;
    const float x = GetArgFloat(args, 0), y = GetArgFloat(args, 1), speed = GetArgFloat(args, 2);
    if (CInstance* s = Self(self)) MoveTowardsPoint(s, x, y, speed);
}

// Shared body of the two bounce built-ins. The script chooses only `advanced`; `all` is fixed by
// the handler that calls in, false for move_bounce_solid and true for move_bounce_all.
void Bounce(CInstance* self, int32_t argc, RValue* args, bool all)
{
    if (!NeedArgs(argc, 1)) return;
    const bool advanced = GetArgBool(args, 0);
    if (CInstance* s = Self(self)) MoveBounce(s, advanced, all);
}
void F_MoveBounceSolid(RValue&, CInstance* self, CInstance*, int32_t argc, RValue* args)
{
    Bounce(self, argc, args, false);
}
void F_MoveBounceAll(RValue&, CInstance* self, CInstance*, int32_t argc, RValue* args) { Bounce(self, argc, args, true); }

using StepMove = void (*)(CInstance*, float, float, bool);
// MoveContact and MoveOutside have the same signature, so one body serves four built-ins: the
// pointer picks the move and `all` picks the solid or the all variant. For example,
// move_contact_all(90, 12) ends up as MoveContact(s, 90, 12, true). A new move can reuse this only
// if it takes the same four parameters in the same order.
void Step(CInstance* self, int32_t argc, RValue* args, StepMove move, bool all)
{
    if (!NeedArgs(argc, 2)) return;
    const float direction = GetArgFloat(args, 0), maxDistance = GetArgFloat(args, 1);
    if (CInstance* s = Self(self)) move(s, direction, maxDistance, all);
}
void F_MoveContactSolid(RValue&, CInstance* self, CInstance*, int32_t argc, RValue* args)
{
    Step(self, argc, args, MoveContact, false);
}
void F_MoveContactAll(RValue&, CInstance* self, CInstance*, int32_t argc, RValue* args)
{
    Step(self, argc, args, MoveContact, true);
}
void F_MoveOutsideSolid(RValue&, CInstance* self, CInstance*, int32_t argc, RValue* args)
{
    Step(self, argc, args, MoveOutside, false);
}
void F_MoveOutsideAll(RValue&, CInstance* self, CInstance*, int32_t argc, RValue* args)
{
    Step(self, argc, args, MoveOutside, true);
}

// The two spacings stay floats here, so a fractional grid such as 12.5 reaches MoveSnap, whereas
// F_MoveRandom reads its spacings as whole numbers.
void F_MoveSnap(RValue&, CInstance* self, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 2)) return;
    const float hsnap = GetArgFloat(args, 0), vsnap = GetArgFloat(args, 1);
    if (CInstance* s = Self(self)) MoveSnap(s, hsnap, vsnap);
}

// The two switches come before the margin in the script's order, and the margin is read as a
// float, so it may be fractional.
void F_MoveWrap(RValue&, CInstance* self, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 3)) return;
    const bool horizontal = GetArgBool(args, 0), vertical = GetArgBool(args, 1);
    const float margin = GetArgFloat(args, 2);
    if (CInstance* s = Self(self)) MoveWrap(s, horizontal, vertical, margin);
}

void F_MoveRandom(RValue&, CInstance* self, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 2)) return;
    const int32_t hsnap = GetArgInt32(args, 0), vsnap = GetArgInt32(args, 1);
    if (CInstance* s = Self(self)) MoveRandom(s, hsnap, vsnap);
}

void F_PathStart(RValue&, CInstance* self, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 4)) return;
    const int32_t path = GetArgInt32(args, 0);
    const float speed = GetArgFloat(args, 1);
    const int32_t endAction = GetArgInt32(args, 2);
    const bool absolute = GetArgBool(args, 3);
    // The script says whether the path is absolute, but Instance_StartPath takes the opposite
    // flag, so it is inverted here. The order changes too: the end action is the third script
    // argument and the last one passed. path_start(3, 4, 0, true) becomes Instance_StartPath(s, 3,
    // 4, 1, 0, false, 0); the 1 and the 0 after the speed are fixed and cannot be set from this
    // built-in.
    if (CInstance* s = Self(self)) Instance_StartPath(s, path, speed, 1.0f, 0.0f, !absolute, endAction);
}

void F_PathEnd(RValue&, CInstance* self, CInstance*, int32_t, RValue*)
{
    // Ending has no function of its own: it is a start with path index -1 and speed 0. No
    // arguments are read, so no count is checked.
    if (CInstance* s = Self(self)) Instance_StartPath(s, -1, 0.0f, 1.0f, 0.0f, false, 0);
}

// ---- motion-planning grids ---------------------------------------------------

// Reads n int32 arguments in order.
bool Ints(int32_t argc, RValue* args, int32_t n, int32_t* out)
{
    // The count is checked before the first read. On false nothing has been written to `out`, so
    // callers must return without using it; `out` must have room for n values.
    if (!NeedArgs(argc, n)) return false;
    for (int32_t k = 0; k < n; ++k) out[k] = GetArgInt32(args, k);
    return true;
}

void F_MpGridCreate(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    int32_t a[6];
    if (!Ints(argc, args, 6, a)) return;
    // The result is written only after all six numbers were read; with too few arguments it stays
    // as the caller handed it in. The number returned is the grid id that the other grid built-ins
    // take as their first argument.
    SetReal(result, MotionGrid_Create(a[0], a[1], a[2], a[3], a[4], a[5]));
}
void F_MpGridDestroy(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    int32_t a[1];
    if (Ints(argc, args, 1, a)) MotionGrid_Destroy(a[0]);
}
void F_MpGridClearAll(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    int32_t a[1];
    if (Ints(argc, args, 1, a)) MotionGrid_ClearAll(a[0]);
}
void F_MpGridClearCell(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    int32_t a[3];
    if (Ints(argc, args, 3, a)) MotionGrid_ClearCell(a[0], a[1], a[2]);
}
void F_MpGridClearRectangle(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    int32_t a[5];
    if (Ints(argc, args, 5, a)) MotionGrid_ClearRectangle(a[0], a[1], a[2], a[3], a[4]);
}
void F_MpGridAddCell(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    int32_t a[3];
    if (Ints(argc, args, 3, a)) MotionGrid_AddCell(a[0], a[1], a[2]);
}
void F_MpGridAddRectangle(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    int32_t a[5];
    if (Ints(argc, args, 5, a)) MotionGrid_AddRectangle(a[0], a[1], a[2], a[3], a[4]);
}

void F_MpGridAddInstances(RValue&, CInstance* self, CInstance* other, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 3)) return;
    const int32_t id = GetArgInt32(args, 0), target = GetArgInt32(args, 1);
    const bool precise = GetArgBool(args, 2);
    // Self and other are not tested, as they are passed only to work out which instances `target`
    // means. The callback returns true for each instance, so adding one never cuts the walk short,
    // and a target with no live instances leaves the grid as it was.
    ForEachLiveInstance(target, self, other, [&](CInstance* i) {
        MotionGrid_AddInstances(id, i, precise);
        return true;
    });
}

void F_MpGridGetCell(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    int32_t a[3];
    if (!Ints(argc, args, 3, a)) return;
    SetReal(result, MotionGrid_GetCell(a[0], a[1], a[2]));
}

// The path named by a planner; null after the runtime error for a missing one.
CPath* PathArgument(int32_t path)
{
    // Existence is tested first, so an index that names no path never gets as far as the data
    // lookup.
    if (Path_Exists(path)) return Path_Data(path);
    RaiseRuntimeError("%s", kMissingPathText);
    return nullptr;
}

void F_MpGridPath(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 7)) return;
    int32_t a[6];
    // Ints would convert all seven arguments to whole numbers, but the last one is a boolean, so
    // the first six are read by hand after a count check for seven.
    for (int32_t k = 0; k < 6; ++k) a[k] = GetArgInt32(args, k);
    const bool diagonal = GetArgBool(args, 6);
    // The answer is preset to 0 so that a missing path still gives the script a defined "not
    // found" after the error.
    SetReal(result, 0);
    CPath* path = PathArgument(a[1]);
    if (!path) return;
    // a[1], the path index, is replaced by the path itself. mp_grid_path(0, 2, 16, 16, 300, 200,
    // true) therefore calls MotionGrid_Path(0, path 2, 16, 16, 300, 200, true).
    MotionSetTruth(result, MotionGrid_Path(a[0], path, a[2], a[3], a[4], a[5], diagonal));
}

void F_MpGridDraw(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    int32_t a[1];
    if (Ints(argc, args, 1, a)) MotionGrid_Draw(a[0]);
}
void F_MpGridToDsGrid(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    int32_t a[2];
    if (Ints(argc, args, 2, a)) MotionGrid_ToDsGrid(a[0], a[1]);
}

// ---- planners ----------------------------------------------------------------

void F_MpLinearPath(RValue& result, CInstance* self, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 5)) return;
    const int32_t index = GetArgInt32(args, 0);
    const float x = GetArgFloat(args, 1), y = GetArgFloat(args, 2), step = GetArgFloat(args, 3);
    const bool checkAll = GetArgBool(args, 4);
    SetReal(result, 0);
    CPath* path = PathArgument(index);
    // Self is tested only once the path is known to exist, so a call that is wrong in both ways
    // raises one error, the one about the path.
    CInstance* s = path ? Self(self) : nullptr;
    // The target is fixed at -3 and the script's checkAll is passed along. F_MpLinearPathObject
    // does the reverse: it takes the target from the script and fixes the flag at true. The other
    // planner pairs are split the same way.
    if (s) MotionSetTruth(result, Motion_LinearPath(s, path, x, y, step, -3, checkAll));
}

void F_MpLinearPathObject(RValue& result, CInstance* self, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 5)) return;
    const int32_t index = GetArgInt32(args, 0);
    const float x = GetArgFloat(args, 1), y = GetArgFloat(args, 2), step = GetArgFloat(args, 3);
    const int32_t target = GetArgInt32(args, 4);
    SetReal(result, 0);
    CPath* path = PathArgument(index);
    CInstance* s = path ? Self(self) : nullptr;
    if (s) MotionSetTruth(result, Motion_LinearPath(s, path, x, y, step, target, true));
}

void F_MpLinearStep(RValue& result, CInstance* self, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 4)) return;
    // Position and step are read as whole numbers and widened to float afterwards, so a fraction
    // in them does not reach Motion_LinearStep. F_MpLinearPath reads the same values as floats and
    // keeps it.
    const int32_t x = GetArgInt32(args, 0), y = GetArgInt32(args, 1), step = GetArgInt32(args, 2);
    const bool checkAll = GetArgBool(args, 3);
    SetReal(result, 0);
    if (CInstance* s = Self(self))
        MotionSetTruth(result, Motion_LinearStep(s, static_cast<float>(x), static_cast<float>(y), static_cast<float>(step),
                                           -3, checkAll));
}

void F_MpLinearStepObject(RValue& result, CInstance* self, CInstance*, int32_t argc, RValue* args)
{
    int32_t a[4];
    // With a target in place of the boolean, all four arguments are whole numbers, so Ints can
    // read them in one go.
    if (!Ints(argc, args, 4, a)) return;
    SetReal(result, 0);
    if (CInstance* s = Self(self))
        MotionSetTruth(result, Motion_LinearStep(s, static_cast<float>(a[0]), static_cast<float>(a[1]),
                                           static_cast<float>(a[2]), a[3], true));
}

void F_MpPotentialPath(RValue& result, CInstance* self, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 6)) return;
    int32_t a[5];
    // The path index and the four numbers after it are whole numbers; the sixth argument is a
    // boolean and is read apart. The four numbers are widened to float for the planner, so they
    // have no fractional part by then.
    for (int32_t k = 0; k < 5; ++k) a[k] = GetArgInt32(args, k);
    const bool checkAll = GetArgBool(args, 5);
    SetReal(result, 0);
    CPath* path = PathArgument(a[0]);
    CInstance* s = path ? Self(self) : nullptr;
    if (s)
        MotionSetTruth(result, Motion_PotentialPath(s, path, static_cast<float>(a[1]), static_cast<float>(a[2]),
                                              static_cast<float>(a[3]), static_cast<float>(a[4]), -3, checkAll));
}

void F_MpPotentialPathObject(RValue& result, CInstance* self, CInstance*, int32_t argc, RValue* args)
{
    int32_t a[6];
    if (!Ints(argc, args, 6, a)) return;
    SetReal(result, 0);
    // a[0] names the path to fill and a[5] the target to avoid. As in the other path planners, the
    // result is already 0 when the path or self turns out to be missing.
    CPath* path = PathArgument(a[0]);
    CInstance* s = path ? Self(self) : nullptr;
    if (s)
        MotionSetTruth(result, Motion_PotentialPath(s, path, static_cast<float>(a[1]), static_cast<float>(a[2]),
                                              static_cast<float>(a[3]), static_cast<float>(a[4]), a[5], true));
}

void F_MpPotentialStep(RValue& result, CInstance* self, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 4)) return;
    const int32_t x = GetArgInt32(args, 0), y = GetArgInt32(args, 1), step = GetArgInt32(args, 2);
    const bool checkAll = GetArgBool(args, 3);
    // Preset so that a self that is no instance answers 0 after the error.
    SetReal(result, 0);
    if (CInstance* s = Self(self))
        MotionSetTruth(result, Motion_PotentialStep(s, static_cast<float>(x), static_cast<float>(y),
                                              static_cast<float>(step), -3, checkAll));
}

void F_MpPotentialStepObject(RValue& result, CInstance* self, CInstance*, int32_t argc, RValue* args)
{
    int32_t a[4];
    if (!Ints(argc, args, 4, a)) return;
    SetReal(result, 0);
    if (CInstance* s = Self(self))
        MotionSetTruth(result, Motion_PotentialStep(s, static_cast<float>(a[0]), static_cast<float>(a[1]),
                                              static_cast<float>(a[2]), a[3], true));
}

// Self is not passed on, so the settings belong to no single instance; they are handed to the
// planner module as a whole.
void F_MpPotentialSettings(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 4)) return;
    const float maxRotation = GetArgFloat(args, 0), rotationStep = GetArgFloat(args, 1), ahead = GetArgFloat(args, 2);
    const bool onSpot = GetArgBool(args, 3);
    Motion_PotentialSettings(maxRotation, rotationStep, ahead, onSpot);
}

// argumentCount is what the registry is told, while the handler checks its own minimum. The two
// numbers agree in every row and have to be changed together.
struct MotionRow {
    const char* name;
    BuiltinFunctionHandler handler;
    int32_t argumentCount;
};

// Function indices follow the order of registration, so inserting, removing or moving a row shifts
// the index of the functions registered after it.
const MotionRow kMotionFunctions[] = {
    {"motion_set", F_MotionSet, 2},
    {"motion_add", F_MotionAdd, 2},
    {"move_towards_point", F_MoveTowardsPoint, 3},
    {"move_bounce_solid", F_MoveBounceSolid, 1},
    {"move_bounce_all", F_MoveBounceAll, 1},
    {"move_contact_solid", F_MoveContactSolid, 2},
    {"move_contact_all", F_MoveContactAll, 2},
    {"move_outside_solid", F_MoveOutsideSolid, 2},
    {"move_outside_all", F_MoveOutsideAll, 2},
    {"move_snap", F_MoveSnap, 2},
    {"move_wrap", F_MoveWrap, 3},
    {"move_random", F_MoveRandom, 2},
    {"path_start", F_PathStart, 4},
    {"path_end", F_PathEnd, 0},
    {"mp_grid_create", F_MpGridCreate, 6},
    {"mp_grid_destroy", F_MpGridDestroy, 1},
    {"mp_grid_clear_all", F_MpGridClearAll, 1},
    {"mp_grid_clear_cell", F_MpGridClearCell, 3},
    {"mp_grid_clear_rectangle", F_MpGridClearRectangle, 5},
    {"mp_grid_add_cell", F_MpGridAddCell, 3},
    {"mp_grid_add_rectangle", F_MpGridAddRectangle, 5},
    {"mp_grid_add_instances", F_MpGridAddInstances, 3},
    {"mp_grid_get_cell", F_MpGridGetCell, 3},
    {"mp_grid_path", F_MpGridPath, 7},
    {"mp_grid_draw", F_MpGridDraw, 1},
    {"mp_grid_to_ds_grid", F_MpGridToDsGrid, 2},
    {"mp_linear_path", F_MpLinearPath, 5},
    {"mp_linear_path_object", F_MpLinearPathObject, 5},
    {"mp_linear_step", F_MpLinearStep, 4},
    {"mp_linear_step_object", F_MpLinearStepObject, 4},
    {"mp_potential_path", F_MpPotentialPath, 6},
    {"mp_potential_path_object", F_MpPotentialPathObject, 6},
    {"mp_potential_step", F_MpPotentialStep, 4},
    {"mp_potential_step_object", F_MpPotentialStepObject, 4},
    {"mp_potential_settings", F_MpPotentialSettings, 4},
};

}  // namespace

void InitMotionFunctions()
{
    for (const MotionRow& row : kMotionFunctions) RegisterBuiltinFunction(row.name, row.handler, row.argumentCount, 0);
}
