// The camera_* and view_* built-ins. Unknown camera ids make getters answer
// -1 and setters do nothing; wrong argument counts raise.
#include <cstddef>
#include <iterator>

#include "core/array_ref.h"
#include "gfx/camera.h"
#include "vm/arg_getters.h"
#include "vm/array_values.h"
#include "vm/builtin_registry.h"
#include "vm/builtin_variables.h"
#include "vm/runtime_error.h"

namespace {

// Sets the result to -1 and checks the count; false after raising.
bool Begin(RValue& result, int32_t argc, int32_t expected, const char* name)
{
    // This default is written before the check, so it is what a script gets back after a wrong
    // count or an unknown camera. Setters that begin here never replace it, so they answer -1 even
    // when they succeed; getters overwrite it once they have a camera.
    SetReal(result, -1.0);
    if (argc == expected) return true;
    RaiseRuntimeError("%s() - wrong number of arguments", name);
    return false;
}

// The camera of argument 0 after the count check; null when none.
CCamera* CameraArg(RValue& result, int32_t argc, RValue* args, int32_t expected, const char* name)
{
    // The count is checked first, so argument 0 is known to exist when it is read. A null return
    // covers both a raised error and an id with no camera, and callers simply stop, since the
    // result already holds -1.
    if (!Begin(result, argc, expected, name)) return nullptr;
    return CameraManager_GetCamera(GetArgInt32(args, 0));
}

// Hands a matrix to a script as a flat array of 16 reals. The entries keep their row-major order,
// so row r, column c lands at index r * 4 + c: entry (2, 3), which IsPerspective tests, is index
// 11. The floats are widened first because the array is built from doubles.
void ArrayResult(RValue& result, const Matrix& m)
{
    double reals[16];
    for (int i = 0; i < 16; ++i) reals[i] = m.m[i];
    NewArrayValue(&result, 16, reals);
}

// The 16 entries of a matrix argument; false after raising.
bool MatrixArg(RValue* args, int i, const char* name, Matrix* out)
{
    // Both checks come before anything is written to the output matrix. A value that is not an
    // array, an array value with no storage and an array of any length but 16 each raise with
    // their own message.
    const RValue& v = ArgValue(args, i);
    if (v.Kind() != VALUE_ARRAY || !v.arr) {
        RaiseRuntimeError("%s() - array invalid (has it been created properly?)", name);
        return false;
    }
    if (v.arr->length != 16) {
        RaiseRuntimeError("%s() - must be 16 entries in array", name);
        return false;
    }
    // The array's items are read as if they were an argument list, so each entry goes through the
    // same number conversion as a plain argument.
    for (int k = 0; k < 16; ++k) out->m[k] = GetArgFloat(v.arr->items, k);
    return true;
}

// Makes a camera with the default field values and answers its id, which is the slot the table
// gave it. No view is built here; the script is expected to set a view or matrices afterwards.
void F_CameraCreate(RValue& result, CInstance*, CInstance*, int32_t argc, RValue*)
{
    SetReal(result, -1.0);
    if (argc != 0) {
        RaiseRuntimeError("camera_create() - doesn't take any arguments");
        return;
    }
    SetReal(result, CameraManager_CreateCamera()->id);
}

// Arguments after the first four are optional and fill in from the left. With 5 arguments the
// angle is taken from the call, while the target stays -1 (follow nothing), both speeds -1 (move
// at once, see LimitSpeed) and both borders 0.
void F_CameraCreateView(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, -1.0);
    if (argc < 4) {
        RaiseRuntimeError("camera_create_view() - must have at least 4 arguments");
        return;
    }
    if (argc > 10) {
        RaiseRuntimeError("camera_create_view() - wrong number of arguments");
        return;
    }
    // Every argument is read before the camera is created, so the table is still untouched while
    // values are being converted.
    const float x = GetArgFloat(args, 0), y = GetArgFloat(args, 1);
    const float w = GetArgFloat(args, 2), h = GetArgFloat(args, 3);
    const float angle = argc > 4 ? GetArgFloat(args, 4) : 0.0f;
    const int32_t target = argc > 5 ? GetArgInt32(args, 5) : -1;
    const float speedX = argc > 6 ? GetArgFloat(args, 6) : -1.0f;
    const float speedY = argc > 7 ? GetArgFloat(args, 7) : -1.0f;
    const float borderX = argc > 8 ? GetArgFloat(args, 8) : 0.0f;
    const float borderY = argc > 9 ? GetArgFloat(args, 9) : 0.0f;
    CCamera* camera = CameraManager_CreateCamera();
    camera->viewX = x;
    camera->viewY = y;
    camera->viewWidth = w;
    camera->viewHeight = h;
    camera->angle = angle;
    camera->target = target;
    camera->speedX = speedX;
    camera->speedY = speedY;
    camera->borderX = borderX;
    camera->borderY = borderY;
    // The fields above were written directly, which changes no matrix. Rebuild derives the
    // matrices from them, so the camera is ready to draw when the script receives its id.
    camera->Rebuild();
    SetReal(result, camera->id);
}

// An unknown id is ignored by the manager. The result stays -1 in either case, so a script cannot
// tell from it whether a camera was freed.
void F_CameraDestroy(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!Begin(result, argc, 1, "camera_destroy")) return;
    CameraManager_DestroyCamera(GetArgInt32(args, 0));
}

void F_CameraApply(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (CCamera* camera = CameraArg(result, argc, args, 1, "camera_apply")) camera->Apply();
}

// Takes no notice of the argument count. The active camera can be null, for instance after it was
// destroyed, and then the answer is -1.
void F_CameraGetActive(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    CCamera* camera = CameraManager_GetActiveCamera();
    SetReal(result, camera ? camera->id : -1);
}

// The stored default id is looked up instead of being returned as it is, because destroying a
// camera does not reset that id. A default whose camera has gone therefore reads as -1.
void F_CameraGetDefault(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    CCamera* camera = CameraManager_GetCamera(CameraManager.defaultCamera);
    SetReal(result, camera ? camera->id : -1);
}

// Only an id that names a live camera is accepted; otherwise the previous default stays. The
// result is not written on any path, and a call without arguments does nothing rather than raise.
void F_CameraSetDefault(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (argc < 1) return;
    const int32_t id = GetArgInt32(args, 0);
    if (CameraManager_GetCamera(id)) CameraManager.defaultCamera = id;
}

// Shared body of the two matrix setters, with the matrix to replace chosen at compile time. The
// array is checked before the camera is touched, so a bad one leaves the camera as it was.
template <bool kView>
void SetMatrixBuiltin(RValue& result, int32_t argc, RValue* args, const char* name)
{
    CCamera* camera = CameraArg(result, argc, args, 2, name);
    if (!camera) return;
    Matrix m;
    if (!MatrixArg(args, 1, name, &m)) return;
    // A pending rebuild must happen before the new matrix goes in. If a script moves the view and
    // then sets a matrix, a rebuild left for later would build from the view fields over the
    // matrix just given.
    if (camera->IsViewDirty()) camera->Rebuild();
    if (kView) {
        camera->SetViewMat(m);
    } else {
        camera->SetProjMat(m);
    }
}

void F_CameraSetViewMat(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetMatrixBuiltin<true>(result, argc, args, "camera_set_view_mat");
}

void F_CameraSetProjMat(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetMatrixBuiltin<false>(result, argc, args, "camera_set_proj_mat");
}

// Position, size and angle setters only mark the view dirty, so the stored matrix can lag behind
// the fields. Rebuilding here makes a read straight after camera_set_view_pos show the new
// position.
void F_CameraGetViewMat(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    CCamera* camera = CameraArg(result, argc, args, 1, "camera_get_view_mat");
    if (!camera) return;
    if (camera->IsViewDirty()) camera->Rebuild();
    ArrayResult(result, camera->view);
}

void F_CameraGetProjMat(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    CCamera* camera = CameraArg(result, argc, args, 1, "camera_get_proj_mat");
    if (!camera) return;
    if (camera->IsViewDirty()) camera->Rebuild();
    // The script receives the projection with y flipped, through a diagonal matrix of 1, -1, 1, 1:
    // a y scale of 0.5 at entry (1, 1) is answered as -0.5, while the x scale stays the same. The
    // product goes into a local, so the camera's own projection is not changed by reading it.
    Matrix flip;
    Matrix_Identity(flip);
    flip.At(1, 1) = -1.0f;
    Matrix flipped;
    Matrix::Multiply(flipped, camera->projection, flip);
    ArrayResult(result, flipped);
}

// Defines a setter and a getter for one script value. The setter passes the raw argument on, so a
// callable object arrives as well as an index, and it goes through the camera's Set method rather
// than the field because that value has to be kept alive for the collector. The getter copies the
// value over the default -1.
#define KV_SCRIPT_PAIR(Which, field, setName, getName)                                                    \
    void F_CameraSet##Which(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)          \
    {                                                                                                      \
        if (CCamera* camera = CameraArg(result, argc, args, 2, setName)) camera->Set##Which(args[1]);     \
    }                                                                                                      \
    void F_CameraGet##Which(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)          \
    {                                                                                                      \
        if (CCamera* camera = CameraArg(result, argc, args, 1, getName)) CopyValue(&result, &camera->field); \
    }
// The first name selects the Set method and the second the field the getter copies, so both must
// refer to the same script value; the compiler would accept a mismatched pair.
KV_SCRIPT_PAIR(BeginScript, beginScript, "camera_set_begin_script", "camera_get_begin_script")
KV_SCRIPT_PAIR(EndScript, endScript, "camera_set_end_script", "camera_get_end_script")
KV_SCRIPT_PAIR(UpdateScript, updateScript, "camera_set_update_script", "camera_get_update_script")
#undef KV_SCRIPT_PAIR

// Two numbers into two fields; `dirty` marks the view for a rebuild.
#define KV_PAIR_SETTER(Fn, name, a, b, dirty)                                                   \
    void Fn(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)               \
    {                                                                                           \
        CCamera* camera = CameraArg(result, argc, args, 3, name);                               \
        if (!camera) return;                                                                    \
        camera->a = GetArgFloat(args, 1);                                                       \
        camera->b = GetArgFloat(args, 2);                                                       \
        if (dirty) camera->viewDirty = 1;                                                       \
    }
KV_PAIR_SETTER(F_CameraSetViewPos, "camera_set_view_pos", viewX, viewY, true)
KV_PAIR_SETTER(F_CameraSetViewSize, "camera_set_view_size", viewWidth, viewHeight, true)
KV_PAIR_SETTER(F_CameraSetViewSpeed, "camera_set_view_speed", speedX, speedY, false)
KV_PAIR_SETTER(F_CameraSetViewBorder, "camera_set_view_border", borderX, borderY, false)
#undef KV_PAIR_SETTER

void F_CameraSetViewAngle(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    CCamera* camera = CameraArg(result, argc, args, 2, "camera_set_view_angle");
    if (!camera) return;
    camera->angle = GetArgFloat(args, 1);
    // The angle is part of the built matrices, as position and size are, so they need a rebuild.
    // Speed, border and target only steer the following step and leave the flag alone.
    camera->viewDirty = 1;
}

void F_CameraSetViewTarget(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    // The number is stored unchecked. It is read when the camera follows: above 99999 it is an
    // instance id, otherwise an object whose first live instance is followed.
    if (CCamera* camera = CameraArg(result, argc, args, 2, "camera_set_view_target"))
        camera->target = GetArgInt32(args, 1);
}

// One getter per field, read directly with no rebuild since the fields do not depend on the
// matrices being current. An answer of -1 is ambiguous: it can mean an unknown camera or a real
// value, such as the speed -1 that camera_create_view gives by default.
#define KV_FIELD_GETTER(Fn, name, expr)                                                                                \
    void Fn(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)                                        \
    {                                                                                                                  \
        if (CCamera* camera = CameraArg(result, argc, args, 1, name)) SetReal(result, camera->expr);                   \
    }
KV_FIELD_GETTER(F_CameraGetViewX, "camera_get_view_x", viewX)
KV_FIELD_GETTER(F_CameraGetViewY, "camera_get_view_y", viewY)
KV_FIELD_GETTER(F_CameraGetViewWidth, "camera_get_view_width", viewWidth)
KV_FIELD_GETTER(F_CameraGetViewHeight, "camera_get_view_height", viewHeight)
KV_FIELD_GETTER(F_CameraGetViewSpeedX, "camera_get_view_speed_x", speedX)
KV_FIELD_GETTER(F_CameraGetViewSpeedY, "camera_get_view_speed_y", speedY)
KV_FIELD_GETTER(F_CameraGetViewBorderX, "camera_get_view_border_x", borderX)
KV_FIELD_GETTER(F_CameraGetViewBorderY, "camera_get_view_border_y", borderY)
KV_FIELD_GETTER(F_CameraGetViewAngle, "camera_get_view_angle", angle)
KV_FIELD_GETTER(F_CameraGetViewTarget, "camera_get_view_target", target)
#undef KV_FIELD_GETTER

// view_get_* and view_set_*: the view variables' own getters and setters.
void ViewVariableGet(const char* variable, RValue& result, CInstance* self, int32_t argc, RValue* args)
{
    // The variable is found by name on each call. When it is unknown or has no getter, the result
    // is left as the caller passed it.
    const int32_t row = BuiltinVar_Find(variable);
    if (row < 0 || !BuiltinVariables[row].getter) return;
    int32_t index = argc > 0 ? GetArgInt32(args, 0) : 0;
    // A missing or out-of-range index falls back to view 0, so view_get_xport(9) answers for view
    // 0 instead of raising.
    if (index < 0 || index > 7) index = 0;
    // Whatever the result held is released before its kind is reset; resetting the kind first
    // would lose track of anything it referred to. The variable's getter then writes into an empty
    // value.
    ReleaseValue(&result);
    result.kind = VALUE_UNDEFINED;
    BuiltinVariables[row].getter(self, index, &result);
}

void ViewVariableSet(const char* variable, CInstance* self, int32_t argc, RValue* args)
{
    const int32_t row = BuiltinVar_Find(variable);
    // Fewer than two arguments are ignored without an error. Unlike in the getter, the index is
    // passed on unchanged, with no fallback to view 0.
    if (row < 0 || !BuiltinVariables[row].setter || argc < 2) return;
    // The new value is converted to a plain real held in a local. A real refers to nothing, so
    // there is nothing to release after the call.
    RValue value{};
    value.real = GetArgReal(args, 1);
    value.kind = VALUE_REAL;
    BuiltinVariables[row].setter(self, GetArgInt32(args, 0), &value);
}

// Adapts the two helpers above to the handler signature for one view variable. The calling
// instance is passed through to the variable's own accessor, and the setter leaves its result
// unwritten.
#define KV_VIEW_PAIR(Suffix, variable)                                                            \
    void F_ViewGet##Suffix(RValue& result, CInstance* self, CInstance*, int32_t argc, RValue* args) \
    {                                                                                             \
        ViewVariableGet(variable, result, self, argc, args);                                      \
    }                                                                                             \
    void F_ViewSet##Suffix(RValue&, CInstance* self, CInstance*, int32_t argc, RValue* args)      \
    {                                                                                             \
        ViewVariableSet(variable, self, argc, args);                                              \
    }
// The names are looked up only when a script calls the function, so a misspelt one compiles and
// turns both built-ins into calls that do nothing.
KV_VIEW_PAIR(Camera, "view_camera")
KV_VIEW_PAIR(Visible, "view_visible")
KV_VIEW_PAIR(XPort, "view_xport")
KV_VIEW_PAIR(YPort, "view_yport")
KV_VIEW_PAIR(WPort, "view_wport")
KV_VIEW_PAIR(HPort, "view_hport")
KV_VIEW_PAIR(SurfaceId, "view_surface_id")
#undef KV_VIEW_PAIR

struct CameraRow {
    const char* name;
    BuiltinFunctionHandler handler;
};

// Pairs each script name with its handler. A handler made by one of the macros above is reachable
// from scripts only through its row here.
constexpr CameraRow kCameraRows[] = {
    {"camera_create", F_CameraCreate},
    {"camera_create_view", F_CameraCreateView},
    {"camera_destroy", F_CameraDestroy},
    {"camera_apply", F_CameraApply},
    {"camera_get_active", F_CameraGetActive},
    {"camera_get_default", F_CameraGetDefault},
    {"camera_set_default", F_CameraSetDefault},
    {"camera_set_view_mat", F_CameraSetViewMat},
    {"camera_set_proj_mat", F_CameraSetProjMat},
    {"camera_set_update_script", F_CameraSetUpdateScript},
    {"camera_set_begin_script", F_CameraSetBeginScript},
    {"camera_set_end_script", F_CameraSetEndScript},
    {"camera_set_view_pos", F_CameraSetViewPos},
    {"camera_set_view_size", F_CameraSetViewSize},
    {"camera_set_view_speed", F_CameraSetViewSpeed},
    {"camera_set_view_border", F_CameraSetViewBorder},
    {"camera_set_view_angle", F_CameraSetViewAngle},
    {"camera_set_view_target", F_CameraSetViewTarget},
    {"camera_get_view_mat", F_CameraGetViewMat},
    {"camera_get_proj_mat", F_CameraGetProjMat},
    {"camera_get_update_script", F_CameraGetUpdateScript},
    {"camera_get_begin_script", F_CameraGetBeginScript},
    {"camera_get_end_script", F_CameraGetEndScript},
    {"camera_get_view_x", F_CameraGetViewX},
    {"camera_get_view_y", F_CameraGetViewY},
    {"camera_get_view_width", F_CameraGetViewWidth},
    {"camera_get_view_height", F_CameraGetViewHeight},
    {"camera_get_view_speed_x", F_CameraGetViewSpeedX},
    {"camera_get_view_speed_y", F_CameraGetViewSpeedY},
    {"camera_get_view_border_x", F_CameraGetViewBorderX},
    {"camera_get_view_border_y", F_CameraGetViewBorderY},
    {"camera_get_view_angle", F_CameraGetViewAngle},
    {"camera_get_view_target", F_CameraGetViewTarget},
    {"view_get_camera", F_ViewGetCamera},
    {"view_get_visible", F_ViewGetVisible},
    {"view_get_xport", F_ViewGetXPort},
    {"view_get_yport", F_ViewGetYPort},
    {"view_get_wport", F_ViewGetWPort},
    {"view_get_hport", F_ViewGetHPort},
    {"view_get_surface_id", F_ViewGetSurfaceId},
    {"view_set_camera", F_ViewSetCamera},
    {"view_set_visible", F_ViewSetVisible},
    {"view_set_xport", F_ViewSetXPort},
    {"view_set_yport", F_ViewSetYPort},
    {"view_set_wport", F_ViewSetWPort},
    {"view_set_hport", F_ViewSetHPort},
    {"view_set_surface_id", F_ViewSetSurfaceId},
};
// Stops the build when a row is added or lost without this count being changed too. It checks the
// number of rows only, not that names are unique or matched to the right handler.
static_assert(std::size(kCameraRows) == 47);

}  // namespace

// The table has static storage, so the names and handlers given to the registry stay valid for the
// whole run.
void InitCameraFunctions()
{
    // Handlers check their own counts (camera_create_view takes 4 to 10).
    for (const CameraRow& row : kCameraRows) RegisterBuiltinFunction(row.name, row.handler, -1, 0);
}
