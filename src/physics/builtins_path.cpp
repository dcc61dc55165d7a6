// The path built-ins: queries with their answers for a missing path, the
// point and shape changes (nothing for a missing path), and paths made,
// copied, appended and deleted at run time.
#include "physics/builtins_path.h"

#include "physics/path.h"
#include "physics/path_table.h"
#include "vm/arg_getters.h"
#include "vm/builtin_registry.h"
#include "vm/runtime_error.h"
#include "vm/string_values.h"

namespace {

// Turns argument 0 into a path through the path table. Null means there is no such path, and each
// caller decides what that leads to: a fixed answer, nothing at all or an error.
CPath* PathArg(RValue* args) { return Path_Data(GetArgInt32(args, 0)); }

// A query: its value for an existing path, `missing` otherwise.
template <class Get>
void Query(RValue& result, RValue* args, double missing, Get get)
{
    const CPath* path = PathArg(args);
    // get runs only when the path exists, so it may use its reference without a test of its own.
    SetReal(result, path != nullptr ? get(*path) : missing);
}

// The expression becomes the body of a lambda that copies the args pointer, so its own getters run
// only for an existing path. For a missing path path_get_x answers -1 without looking at argument
// 1.
#define KV_PATH_QUERY(handler, missing, expression)                                         \
    void handler(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)             \
    {                                                                                       \
        Query(result, args, missing, [=](const CPath& p) -> double { return expression; });    \
    }

// The outer parentheses keep the comma from splitting the macro argument in two, and the cast
// marks p as used. The yes-or-no queries, exists and closed, answer 0 for a missing path; the
// others answer -1.
KV_PATH_QUERY(F_PathExists, 0, (static_cast<void>(p), 1))
KV_PATH_QUERY(F_PathGetLength, -1, p.GetLength())
KV_PATH_QUERY(F_PathGetKind, -1, p.GetKind())
KV_PATH_QUERY(F_PathGetClosed, 0, p.GetClosed() ? 1 : 0)
KV_PATH_QUERY(F_PathGetPrecision, -1, p.GetPrecision())
KV_PATH_QUERY(F_PathGetNumber, -1, p.GetNumber())
KV_PATH_QUERY(F_PathGetPointX, -1, p.GetPoint(GetArgInt32(args, 1)).x)
KV_PATH_QUERY(F_PathGetPointY, -1, p.GetPoint(GetArgInt32(args, 1)).y)
KV_PATH_QUERY(F_PathGetPointSpeed, -1, p.GetPoint(GetArgInt32(args, 1)).speed)
KV_PATH_QUERY(F_PathGetX, -1, p.GetX(GetArgFloat(args, 1)))
KV_PATH_QUERY(F_PathGetY, -1, p.GetY(GetArgFloat(args, 1)))
KV_PATH_QUERY(F_PathGetSpeed, -1, p.GetSpeed(GetArgFloat(args, 1)))

#undef KV_PATH_QUERY

// A change of an existing path; nothing for a missing one.
#define KV_PATH_CHANGE(handler, statement)                                   \
    void handler(RValue&, CInstance*, CInstance*, int32_t, RValue* args)     \
    {                                                                        \
        if (CPath* p = PathArg(args)) statement;                             \
    }

KV_PATH_CHANGE(F_PathSetKind, p->SetKind(GetArgInt32(args, 1)))
KV_PATH_CHANGE(F_PathSetClosed, p->SetClosed(GetArgBool(args, 1)))
KV_PATH_CHANGE(F_PathSetPrecision, p->SetPrecision(GetArgInt32(args, 1)))
KV_PATH_CHANGE(F_PathAddPoint, p->AddPoint(GetArgFloat(args, 1), GetArgFloat(args, 2), GetArgFloat(args, 3)))
KV_PATH_CHANGE(F_PathInsertPoint, p->InsertPoint(GetArgInt32(args, 1), GetArgFloat(args, 2), GetArgFloat(args, 3),
                                                 GetArgFloat(args, 4)))
KV_PATH_CHANGE(F_PathChangePoint, p->ChangePoint(GetArgInt32(args, 1), GetArgFloat(args, 2), GetArgFloat(args, 3),
                                                 GetArgFloat(args, 4)))
KV_PATH_CHANGE(F_PathDeletePoint, p->DeletePoint(GetArgInt32(args, 1)))
KV_PATH_CHANGE(F_PathClearPoints, p->ClearPoints())
KV_PATH_CHANGE(F_PathReverse, p->Reverse())
KV_PATH_CHANGE(F_PathMirror, p->Mirror())
KV_PATH_CHANGE(F_PathFlip, p->Flip())
KV_PATH_CHANGE(F_PathRotate, p->Rotate(GetArgFloat(args, 1)))
KV_PATH_CHANGE(F_PathRescale, p->Rescale(GetArgFloat(args, 1), GetArgFloat(args, 2)))
KV_PATH_CHANGE(F_PathShift, p->Shift(GetArgFloat(args, 1), GetArgFloat(args, 2)))

#undef KV_PATH_CHANGE

void F_PathGetName(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    // The index goes straight to Path_GetName without the PathArg test, so the text for a missing
    // path is decided there. The result is a string, unlike the real numbers of the other queries.
    CreateStringValue(&result, Path_GetName(GetArgInt32(args, 0)));
}

// Gives the script the new path's index, which the other built-ins take as argument 0.
void F_PathAdd(RValue& result, CInstance*, CInstance*, int32_t, RValue*) { SetReal(result, Path_Add()); }

void F_PathDuplicate(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    // Set first, so that -1 is already in place if the error below is raised.
    SetReal(result, -1);
    const int32_t index = GetArgInt32(args, 0);
    // Tested here because a missing source is an error for path_duplicate, whereas the queries and
    // shape changes let it pass silently.
    if (!Path_Exists(index)) {
        RaiseRuntimeError("Trying to duplicate non-existing path.");
        return;
    }
    SetReal(result, Path_Duplicate(index));
}

void F_PathAssign(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    // One text covers each way the assignment can fail, so it does not tell which of the two
    // indices was at fault.
    if (!Path_Assign(GetArgInt32(args, 0), GetArgInt32(args, 1))) RaiseRuntimeError("Error assigning a path.");
}

void F_PathAppend(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    // This is the path that grows; argument 1 names the one whose points are added.
    CPath* path = PathArg(args);
    if (path == nullptr) {
        RaiseRuntimeError("Appending to non-existing path.");
        return;
    }
    // The two paths are treated differently: a missing target raises an error, while a missing
    // source leaves the target unchanged without a message. Argument 1 is read only once the
    // target is known to exist.
    if (const CPath* source = Path_Data(GetArgInt32(args, 1))) path->Append(source);
}

void F_PathDelete(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    // The result is 0 both after the error and when Path_Delete reports failure; only a completed
    // deletion gives 1.
    SetReal(result, 0);
    const int32_t index = GetArgInt32(args, 0);
    if (!Path_Exists(index)) {
        RaiseRuntimeError("Trying to delete non-existing path.");
        return;
    }
    SetReal(result, Path_Delete(index) ? 1 : 0);
}

// One script function with its handler and argument count.
struct PathRow {
    const char* name;
    BuiltinFunctionHandler handler;
    // Handlers ignore the count they are called with, so this must cover the highest index they
    // read: F_PathInsertPoint reads up to argument 4, hence 5.
    int32_t count;
};

// Registered from top to bottom. Registration order is part of the function numbering, so a row
// moved or inserted here shifts the functions after it.
constexpr PathRow kPathRows[] = {
    {"path_exists", F_PathExists, 1},
    {"path_get_name", F_PathGetName, 1},
    {"path_get_length", F_PathGetLength, 1},
    {"path_get_kind", F_PathGetKind, 1},
    {"path_get_closed", F_PathGetClosed, 1},
    {"path_get_precision", F_PathGetPrecision, 1},
    {"path_get_number", F_PathGetNumber, 1},
    {"path_get_point_x", F_PathGetPointX, 2},
    {"path_get_point_y", F_PathGetPointY, 2},
    {"path_get_point_speed", F_PathGetPointSpeed, 2},
    {"path_get_x", F_PathGetX, 2},
    {"path_get_y", F_PathGetY, 2},
    {"path_get_speed", F_PathGetSpeed, 2},
    {"path_set_kind", F_PathSetKind, 2},
    {"path_set_closed", F_PathSetClosed, 2},
    {"path_set_precision", F_PathSetPrecision, 2},
    {"path_add", F_PathAdd, 0},
    {"path_duplicate", F_PathDuplicate, 1},
    {"path_assign", F_PathAssign, 2},
    {"path_append", F_PathAppend, 2},
    {"path_delete", F_PathDelete, 1},
    {"path_add_point", F_PathAddPoint, 4},
    {"path_insert_point", F_PathInsertPoint, 5},
    {"path_change_point", F_PathChangePoint, 5},
    {"path_delete_point", F_PathDeletePoint, 2},
    {"path_clear_points", F_PathClearPoints, 1},
    {"path_reverse", F_PathReverse, 1},
    {"path_mirror", F_PathMirror, 1},
    {"path_flip", F_PathFlip, 1},
    {"path_rotate", F_PathRotate, 2},
    {"path_rescale", F_PathRescale, 3},
    {"path_shift", F_PathShift, 3},
};

}  // namespace

void InitPathFunctions()
{
    for (const PathRow& row : kPathRows) RegisterBuiltinFunction(row.name, row.handler, row.count, 0);
}
