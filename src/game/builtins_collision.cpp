/*
 * Gives scripts the collision, placement, distance and shape tests, by turning script arguments
 * into calls on the query and geometry code. Handlers store a default result first, check the
 * argument count, read the arguments and then overwrite the default, so a failed call still
 * answers something defined. Single-result queries pass a null list and answer an id or -4. List
 * forms share ListForm, which gathers matches in a scratch list, adds their ids to the script's
 * list and answers how many were found. InitCollisionFunctions must run before scripts can call
 * any of these by name.
 */
#include "game/builtins_collision.h"

#include <cmath>

#include "core/object_base.h"
#include "core/value.h"
#include "data/ds_list.h"
#include "data/ds_pools.h"
#include "game/builtins_misc.h"
#include "game/collision_geometry.h"
#include "game/collision_queries.h"
#include "game/instance.h"
#include "game/instance_access.h"
#include "game/instance_bbox.h"
#include "game/instance_lifecycle.h"
#include "game/run_state.h"
#include "vm/arg_getters.h"
#include "vm/builtin_registry.h"
#include "vm/runtime_error.h"

namespace {

// The answer of the single-result queries when nothing matches, and a target that place_meeting
// refuses to search for.
constexpr int32_t kNoone = -4;

// Self and other can be null or an object that is no game instance, so the kind tag is checked
// before instance fields such as i_id are read.
bool IsInstance(const CInstance* i)
{
    return i && static_cast<const QvObjectBase*>(i)->kindTag == OBJECT_KIND_INSTANCE;
}

// Turns a query's pointer into what scripts hold: the instance's id, or -4 for null.
void SetId(RValue& result, const CInstance* found) { SetReal(result, found ? found->i_id : kNoone); }
void SetTruth(RValue& result, bool value) { SetReal(result, value ? 1.0 : 0.0); }

// Self for the handlers that measure from it; raises for a self that is not
// an instance.
CInstance* SelfInstance(CInstance* self)
{
    // Callers store their default result before calling this and return at once on null, so that
    // default is what the script gets after the error.
    if (IsInstance(self)) return self;
    RaiseRuntimeError("%s", kSelfNotInstanceText);
    return nullptr;
}

// -1 self's id, -2 other's id when there is an other instance.
int32_t ResolveSelfOther(int32_t target, CInstance* self, CInstance* other)
{
    // Any other target passes through unchanged, and so do -1 and -2 when the instance they refer
    // to is missing.
    if (target == -1 && IsInstance(self)) return self->i_id;
    if (target == -2 && IsInstance(other)) return other->i_id;
    return target;
}

// ---- single results --------------------------------------------------------

void F_CollisionCircle(RValue& result, CInstance* self, CInstance*, int32_t argc, RValue* args)
{
    // Stored before the count check, so a call with too few arguments answers -4, the same as a
    // search without a match.
    SetReal(result, kNoone);
    if (!NeedArgs(argc, 6)) return;
    const float x = GetArgFloat(args, 0), y = GetArgFloat(args, 1), r = GetArgFloat(args, 2);
    const int32_t obj = GetArgInt32(args, 3);
    const bool prec = GetArgBool(args, 4), notMe = GetArgBool(args, 5);
    // A circle is searched as the ellipse that fills its bounding square: x 100, y 50 and r 10
    // give the box from (90, 40) to (110, 60). The null list asks for one instance instead of a
    // collection.
    SetId(result, CollisionQuery_Ellipse(self, x - r, y - r, x + r, y + r, obj, prec, notMe, nullptr));
}

// The four-coordinate shapes: x1, y1, x2, y2, obj, prec, notme.
using ShapeQuery = CInstance* (*)(CInstance*, float, float, float, float, int32_t, bool, bool, CDS_List*);

// Works for any query with the ShapeQuery signature, so the ellipse, line and rectangle handlers
// differ only in the function they pass. The coordinates go on in the order given; corners are not
// sorted here.
void ShapeSingle(RValue& result, CInstance* self, int32_t argc, RValue* args, ShapeQuery query)
{
    SetReal(result, kNoone);
    if (!NeedArgs(argc, 7)) return;
    const float x1 = GetArgFloat(args, 0), y1 = GetArgFloat(args, 1), x2 = GetArgFloat(args, 2),
                y2 = GetArgFloat(args, 3);
    const int32_t obj = GetArgInt32(args, 4);
    const bool prec = GetArgBool(args, 5), notMe = GetArgBool(args, 6);
    SetId(result, query(self, x1, y1, x2, y2, obj, prec, notMe, nullptr));
}

void F_CollisionEllipse(RValue& result, CInstance* self, CInstance*, int32_t argc, RValue* args)
{
    ShapeSingle(result, self, argc, args, CollisionQuery_Ellipse);
}
void F_CollisionLine(RValue& result, CInstance* self, CInstance*, int32_t argc, RValue* args)
{
    ShapeSingle(result, self, argc, args, CollisionQuery_Line);
}
void F_CollisionRectangle(RValue& result, CInstance* self, CInstance*, int32_t argc, RValue* args)
{
    ShapeSingle(result, self, argc, args, CollisionQuery_Rectangle);
}

void F_CollisionPoint(RValue& result, CInstance* self, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, kNoone);
    if (!NeedArgs(argc, 5)) return;
    const float x = GetArgFloat(args, 0), y = GetArgFloat(args, 1);
    const int32_t obj = GetArgInt32(args, 2);
    const bool prec = GetArgBool(args, 3), notMe = GetArgBool(args, 4);
    SetId(result, CollisionQuery_Point(self, x, y, obj, prec, notMe, nullptr));
}

void F_InstancePlace(RValue& result, CInstance* self, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, kNoone);
    if (!NeedArgs(argc, 3)) return;
    const float x = GetArgFloat(args, 0), y = GetArgFloat(args, 1);
    const int32_t obj = GetArgInt32(args, 2);
    // Takes no prec or notme argument, unlike the collision_ built-ins; the search gets self, the
    // position and the target.
    SetId(result, InstancePlace(self, x, y, obj, nullptr));
}

void F_InstancePosition(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, kNoone);
    if (!NeedArgs(argc, 3)) return;
    const float x = GetArgFloat(args, 0), y = GetArgFloat(args, 1);
    const int32_t obj = GetArgInt32(args, 2);
    // Self is not passed on, so the answer does not depend on which instance makes the call.
    SetId(result, InstancePosition(x, y, obj, nullptr));
}

// ---- list forms ------------------------------------------------------------

// Collects a query's matches (as pointer values) and hands their ids to the
// script's list; the scratch list is emptied for the next call.
class Collected {
public:
    Collected() = default;
    // Each Collected belongs to one call and holds its own scratch list, so copying is ruled out.
    Collected(const Collected&) = delete;
    Collected& operator=(const Collected&) = delete;
    ~Collected() { found_.Clear(); }
    CDS_List* found() { return &found_; }
    // Appends the ids to the list and answers the count.
    int32_t Deliver(CDS_List* list, float x, float y, bool ordered)
    {
        // The point and the ordered flag go along so that the ids can be put in order of distance
        // from that point.
        AddInstanceIdsToList(&found_, list, x, y, ordered);
        // This is the number of matches of this search, not the length of the script's list: a
        // list that already held 3 ids and gains 2 gives 2.
        return found_.Size();
    }

private:
    CDS_List found_;
};

// The list and ordered flag follow the shape's arguments at `at`; null (after
// the lookup's runtime error) for a bad list.
CDS_List* ListArgument(RValue* args, int32_t at, bool* ordered)
{
    // When the lookup fails, the flag is neither read nor changed, so the caller must test the
    // returned list before using it.
    CDS_List* list = GetDsList(GetArgInt32(args, at));
    if (list) *ordered = GetArgBool(args, at + 1);
    return list;
}

// The list form's frame: the list (argument `at`) is looked up before
// anything is searched; `collect` reads the shape's arguments, collects the
// matches into `found` and gives the point distances are measured from.
template <class Collect>
void ListForm(RValue& result, int32_t argc, RValue* args, int32_t at, Collect collect)
{
    SetReal(result, 0);
    // The list sits at `at` and the ordered flag right after it, hence at + 2 arguments. The
    // circle form has 6 shape arguments, so its list is argument 6, its flag argument 7, and it
    // needs 8.
    if (!NeedArgs(argc, at + 2)) return;
    bool ordered = false;
    CDS_List* list = ListArgument(args, at, &ordered);
    if (!list) return;
    // The matches are collected apart from the script's list, so what that list already holds
    // can't affect the count or the search.
    Collected c;
    float from[2] = {0, 0};
    collect(c.found(), from);
    // Collect has to run before this line, since it fills both the scratch list and the point that
    // Deliver uses.
    SetReal(result, c.Deliver(list, from[0], from[1], ordered));
}

void F_CollisionCircleList(RValue& result, CInstance* self, CInstance*, int32_t argc, RValue* args)
{
    // The 6 is both the number of shape arguments and the position of the list; it must change
    // together with the indices read in the lambda.
    ListForm(result, argc, args, 6, [&](CDS_List* found, float* from) {
        const float x = GetArgFloat(args, 0), y = GetArgFloat(args, 1), r = GetArgFloat(args, 2);
        const int32_t obj = GetArgInt32(args, 3);
        const bool prec = GetArgBool(args, 4), notMe = GetArgBool(args, 5);
        CollisionQuery_Ellipse(self, x - r, y - r, x + r, y + r, obj, prec, notMe, found);
        from[0] = x, from[1] = y;
    });
}

// Distances are measured from the shape's centre, or from its first point
// for a line.
void ShapeList(RValue& result, CInstance* self, int32_t argc, RValue* args, ShapeQuery query, bool fromCentre)
{
    // The seven shape arguments are the ones ShapeSingle reads, so the list is argument 7 and the
    // flag argument 8.
    ListForm(result, argc, args, 7, [&](CDS_List* found, float* from) {
        const float x1 = GetArgFloat(args, 0), y1 = GetArgFloat(args, 1), x2 = GetArgFloat(args, 2),
                    y2 = GetArgFloat(args, 3);
        const int32_t obj = GetArgInt32(args, 4);
        const bool prec = GetArgBool(args, 5), notMe = GetArgBool(args, 6);
        query(self, x1, y1, x2, y2, obj, prec, notMe, found);
        // A rectangle from (10, 20) to (30, 60) measures from (20, 40); a line between the same
        // points measures from (10, 20), which orders its hits along the line from its start.
        from[0] = fromCentre ? (x1 + x2) / 2 : x1;
        from[1] = fromCentre ? (y1 + y2) / 2 : y1;
    });
}

void F_CollisionEllipseList(RValue& result, CInstance* self, CInstance*, int32_t argc, RValue* args)
{
    ShapeList(result, self, argc, args, CollisionQuery_Ellipse, true);
}
void F_CollisionLineList(RValue& result, CInstance* self, CInstance*, int32_t argc, RValue* args)
{
    ShapeList(result, self, argc, args, CollisionQuery_Line, false);
}
void F_CollisionRectangleList(RValue& result, CInstance* self, CInstance*, int32_t argc, RValue* args)
{
    ShapeList(result, self, argc, args, CollisionQuery_Rectangle, true);
}

void F_CollisionPointList(RValue& result, CInstance* self, CInstance*, int32_t argc, RValue* args)
{
    // A point takes five arguments, since it has one coordinate pair instead of two, so the list
    // comes at 5.
    ListForm(result, argc, args, 5, [&](CDS_List* found, float* from) {
        const float x = GetArgFloat(args, 0), y = GetArgFloat(args, 1);
        const int32_t obj = GetArgInt32(args, 2);
        const bool prec = GetArgBool(args, 3), notMe = GetArgBool(args, 4);
        CollisionQuery_Point(self, x, y, obj, prec, notMe, found);
        from[0] = x, from[1] = y;
    });
}

// instance_place_list and instance_position_list: x, y, obj.
void PointList(RValue& result, CInstance* self, int32_t argc, RValue* args, bool place)
{
    ListForm(result, argc, args, 3, [&](CDS_List* found, float* from) {
        const float x = GetArgFloat(args, 0), y = GetArgFloat(args, 1);
        const int32_t obj = GetArgInt32(args, 2);
        // The returned instance is ignored in both branches, as the matches arrive through found.
        // Only the place form passes self to the search.
        if (place) InstancePlace(self, x, y, obj, found);
        else InstancePosition(x, y, obj, found);
        from[0] = x, from[1] = y;
    });
}
void F_InstancePlaceList(RValue& result, CInstance* self, CInstance*, int32_t argc, RValue* args)
{
    PointList(result, self, argc, args, true);
}
void F_InstancePositionList(RValue& result, CInstance* self, CInstance*, int32_t argc, RValue* args)
{
    PointList(result, self, argc, args, false);
}

// ---- placement and position ------------------------------------------------

void F_PlaceFree(RValue& result, CInstance* self, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, 0);
    if (!NeedArgs(argc, 2)) return;
    const float x = GetArgFloat(args, 0), y = GetArgFloat(args, 1);
    SetTruth(result, PlaceFree(self, x, y));
}

void F_PlaceEmpty(RValue& result, CInstance* self, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, 0);
    if (!NeedArgs(argc, 2)) return;
    const float x = GetArgFloat(args, 0), y = GetArgFloat(args, 1);
    // The target is optional, so the built-in is registered with two arguments and argc decides
    // here. Without it the search uses -3, the same target position_empty passes.
    const int32_t obj = argc >= 3 ? GetArgInt32(args, 2) : -3;
    SetTruth(result, PlaceEmpty(self, x, y, obj));
}

void F_PlaceMeeting(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args)
{
    SetReal(result, 0);
    if (!NeedArgs(argc, 3)) return;
    const float x = GetArgFloat(args, 0), y = GetArgFloat(args, 1);
    // A script's self and other keywords are turned into real ids first, because PlaceMeeting gets
    // only self and could not tell which instance other is.
    const int32_t obj = ResolveSelfOther(GetArgInt32(args, 2), self, other);
    // Nothing can meet -4, so the 0 stored above stands and no search is made.
    if (obj == kNoone) return;
    SetTruth(result, PlaceMeeting(self, obj, x, y));
}

// Within 0.001 of the nearest multiple of the snap (the quotient rounded, ties
// to even).
bool Snapped(double value, double snap)
{
    // A snap of zero or less puts no limit on that axis and counts as aligned, which also keeps
    // the division below from dividing by zero. Written as a negated test, it covers NaN as well.
    if (!(snap > 0)) return true;
    // With a snap of 16, 47.9995 rounds to 3 steps or 48 and is off by 0.0005, so it counts as
    // snapped. 40 gives 2.5, which rounds to 2 steps or 32, and is off by 8.
    return std::fabs(value - std::nearbyint(value / snap) * snap) < 0.001;
}

void F_PlaceSnapped(RValue& result, CInstance* self, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, 0);
    if (!NeedArgs(argc, 2)) return;
    const double hsnap = GetArgReal(args, 0), vsnap = GetArgReal(args, 1);
    // Only the position of self matters here, so a self that is no instance raises an error and
    // the result stays 0.
    CInstance* s = SelfInstance(self);
    if (!s) return;
    SetTruth(result, Snapped(s->i_x, hsnap) && Snapped(s->i_y, vsnap));
}

void F_PositionEmpty(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, 0);
    if (!NeedArgs(argc, 2)) return;
    const float x = GetArgFloat(args, 0), y = GetArgFloat(args, 1);
    SetTruth(result, !PositionOccupied(x, y, -3));
}

void F_PositionMeeting(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args)
{
    // The result is built by hand because this built-in answers a VALUE_BOOL, where SetTruth would
    // store a real. The old value is released before its fields are overwritten, and the kind is
    // set before the count check so that an early return gives a false of the same kind.
    ReleaseValue(&result);
    result.real = 0;
    result.flags = 0;
    result.kind = VALUE_BOOL;
    if (!NeedArgs(argc, 3)) return;
    const float x = GetArgFloat(args, 0), y = GetArgFloat(args, 1);
    const int32_t obj = ResolveSelfOther(GetArgInt32(args, 2), self, other);
    // Only the number changes; the kind and flags set above stay as they are.
    result.real = InstancePositionMeeting(x, y, obj) ? 1.0 : 0.0;
}

void F_DistanceToPoint(RValue& result, CInstance* self, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, 0);
    if (!NeedArgs(argc, 2)) return;
    const double x = GetArgReal(args, 0), y = GetArgReal(args, 1);
    CInstance* s = SelfInstance(self);
    if (!s) return;
    // The box is brought up to date only when it is marked dirty. Without this step the distance
    // would be measured from where the box was before the instance last changed.
    if (s->flags & kInstBoxDirty) Instance_ComputeBBox(s, true);
    const int32_t* b = s->i_bbox;
    // The box holds left, top, right, bottom. An axis adds nothing while the point lies between
    // its two sides: for a box from (10, 10) to (20, 20), the point (23, 6) gives dx 3 and dy -4,
    // so 5, and a point inside gives 0.
    const double dx = x < b[0] ? x - b[0] : (x > b[2] ? x - b[2] : 0.0);
    const double dy = y < b[1] ? y - b[1] : (y > b[3] ? y - b[3] : 0.0);
    SetReal(result, std::sqrt(dx * dx + dy * dy));
}

void F_DistanceToObject(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args)
{
    // This large value is the answer when there is no instance to measure to, and after an error.
    SetReal(result, 1000000.0);
    if (!NeedArgs(argc, 1)) return;
    // The target goes on as given, without ResolveSelfOther, because the walk below receives both
    // self and other.
    const int32_t obj = GetArgInt32(args, 0);
    CInstance* s = SelfInstance(self);
    if (!s) return;
    // Starting from the same value as the default makes it the upper limit too: an instance
    // farther away than that is never reported with its real distance.
    float best = 1000000.0f;
    ForEachLiveInstance(obj, s, other, [&](CInstance* i) {
        const float d = BoxDistance(i, s);
        if (d <= best) best = d;
        return true;
    });
    SetReal(result, best);
}

// ---- geometry --------------------------------------------------------------

// Reads n float arguments in order.
bool Floats(int32_t argc, RValue* args, int32_t n, float* out)
{
    // The array behind out must have room for n floats. On false it is left unfilled, so callers
    // return without reading it.
    if (!NeedArgs(argc, n)) return false;
    for (int32_t k = 0; k < n; ++k) out[k] = GetArgFloat(args, k);
    return true;
}

void F_PointInRectangle(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, 0);
    float a[6];
    if (!Floats(argc, args, 6, a)) return;
    // The point comes first, then the left, top, right and bottom sides. Points on an edge count
    // as inside. The corners are not sorted, so a rectangle given as (10, 10) to (0, 0) contains
    // nothing, not even (5, 5).
    SetTruth(result, a[2] <= a[0] && a[0] <= a[4] && a[3] <= a[1] && a[1] <= a[5]);
}

void F_PointInCircle(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, 0);
    float a[5];
    if (!Floats(argc, args, 5, a)) return;
    const float dx = a[0] - a[2], dy = a[1] - a[3];
    // A point exactly on the circle is inside: (3, 4) against centre (0, 0) and radius 5 gives 5
    // <= 5. A negative radius matches nothing.
    SetTruth(result, std::sqrt(dx * dx + dy * dy) <= a[4]);
}

void F_PointInTriangle(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, 0);
    float a[8];
    if (!Floats(argc, args, 8, a)) return;
    // The first pair is the point and the other three pairs are the corners of the triangle.
    SetTruth(result, PointInTriangle(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]));
}

void F_RectangleInRectangle(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, 0);
    float a[8];
    if (!Floats(argc, args, 8, a)) return;
    // Stored as the number RectangleInRectangle returns instead of through SetTruth, so the script
    // can tell apart more than yes and no. The circle and triangle forms below do the same.
    SetReal(result, RectangleInRectangle(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]));
}

void F_RectangleInCircle(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, 0);
    float a[7];
    if (!Floats(argc, args, 7, a)) return;
    SetReal(result, RectangleInCircle(a[0], a[1], a[2], a[3], a[4], a[5], a[6]));
}

void F_RectangleInTriangle(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, 0);
    float a[10];
    if (!Floats(argc, args, 10, a)) return;
    SetReal(result, RectangleInTriangle(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9]));
}

struct Row {
    const char* name;
    BuiltinFunctionHandler handler;
    // Must agree with the count the handler checks through NeedArgs; for the list forms that is
    // the shape's arguments plus two for the list and the flag. An optional argument, as in
    // place_empty, is left out.
    int32_t argumentCount;
};

const Row kCollisionFunctions[] = {
    {"collision_circle", F_CollisionCircle, 6},
    {"collision_ellipse", F_CollisionEllipse, 7},
    {"collision_line", F_CollisionLine, 7},
    {"collision_point", F_CollisionPoint, 5},
    {"collision_rectangle", F_CollisionRectangle, 7},
    {"instance_place", F_InstancePlace, 3},
    {"instance_position", F_InstancePosition, 3},
    {"collision_circle_list", F_CollisionCircleList, 8},
    {"collision_ellipse_list", F_CollisionEllipseList, 9},
    {"collision_line_list", F_CollisionLineList, 9},
    {"collision_point_list", F_CollisionPointList, 7},
    {"collision_rectangle_list", F_CollisionRectangleList, 9},
    {"instance_place_list", F_InstancePlaceList, 5},
    {"instance_position_list", F_InstancePositionList, 5},
    {"place_free", F_PlaceFree, 2},
    {"place_empty", F_PlaceEmpty, 2},
    {"place_meeting", F_PlaceMeeting, 3},
    {"place_snapped", F_PlaceSnapped, 2},
    {"position_empty", F_PositionEmpty, 2},
    {"position_meeting", F_PositionMeeting, 3},
    {"distance_to_point", F_DistanceToPoint, 2},
    {"distance_to_object", F_DistanceToObject, 1},
    {"point_in_rectangle", F_PointInRectangle, 6},
    {"point_in_circle", F_PointInCircle, 5},
    {"point_in_triangle", F_PointInTriangle, 8},
    {"rectangle_in_rectangle", F_RectangleInRectangle, 8},
    {"rectangle_in_circle", F_RectangleInCircle, 7},
    {"rectangle_in_triangle", F_RectangleInTriangle, 10},
};

}  // namespace

void InitCollisionFunctions()
{
    // Every row is registered the same way, so a new built-in needs only its handler and a row in
    // the table.
    for (const Row& row : kCollisionFunctions) RegisterBuiltinFunction(row.name, row.handler, row.argumentCount, 0);
}
