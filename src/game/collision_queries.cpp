/*
 * Finds the instances of a target that meet a shape, a point or a moved instance, and also ranks,
 * counts and measures instances. A shape or placement query opens a QueryScope, fills s_query and
 * then walks candidates, either with Scan over the instance lists or with a tree search through
 * TreeCallback. Both walks end in Visit, which filters, runs the exact test stored in the context
 * and records the match. The scope must be opened before the context is filled, because opening it
 * resets all fields. Rank, InstanceNumber and BoxDistance do not use the context.
 */
#include "game/collision_queries.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <vector>

#include "core/value.h"
#include "data/ds_list.h"
#include "game/instance.h"
#include "game/instance_access.h"
#include "game/instance_bbox.h"
#include "game/instance_collision.h"
#include "game/instance_tree.h"
#include "game/object_definitions.h"
#include "game/run_state.h"
#include "vm/runtime_error.h"

namespace {

// The query context the search callbacks read and write.
struct QueryContext {
    // Three ranges share this number: -3 is everything, 100000 and up is an instance id, and 0 to
    // 99999 is an object index.
    int32_t target = -3;
    CInstance* self = nullptr;  // excluded when set
    CInstance* result = nullptr;
    CDS_List* list = nullptr;
    // Must be set before a walk starts, since Visit calls it without a null check; it sees the
    // query's coordinates through the context it is passed.
    bool (*test)(CInstance* candidate, const QueryContext& q) = nullptr;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool precise = false;
    bool solidOnly = false;
    bool active = false;
};
QueryContext s_query;

// Holds the context for one query; queries do not nest.
class QueryScope {
public:
    QueryScope()
    {
        assert(!s_query.active && "collision queries do not nest");
        // A full reset, so that a list, a result or the solid filter of the previous query cannot
        // leak into this one.
        s_query = QueryContext{};
        s_query.active = true;
    }
    ~QueryScope() { s_query.active = false; }
    QueryScope(const QueryScope&) = delete;
    QueryScope& operator=(const QueryScope&) = delete;
};

bool IsLiveInstanceObject(const CInstance* i)
{
    return i && static_cast<const QvObjectBase*>(i)->kindTag == OBJECT_KIND_INSTANCE;
}

bool MatchesTarget(const CInstance* i, int32_t target)
{
    // Example: an instance of object 7, whose parent is object 2, matches target 7 on the first
    // step of the chain and target 2 on the second.
    if (target == -3) return true;
    if (target >= 100000) return i->i_id == target;
    // The parent chain read directly (the game owns the definitions); the
    // bound keeps a damaged table from looping forever.
    int32_t depth = 0;
    for (const CObjectDef* d = i->object; d && depth < 100000; d = d->parent, ++depth)
        if (d->index == target) return true;
    return false;
}

void Collect(CDS_List* list, CInstance* i)
{
    // The entry is a bare instance pointer, the form AddInstanceIdsToList looks for when it turns
    // the matches into ids.
    RValue v{};
    v.ptr = i;
    v.flags = 0;
    v.kind = VALUE_PTR;
    list->Add(v);
}

// One candidate: skipped or tested; false ends the walk.
bool Visit(CInstance* i)
{
    // The cheap exclusions come before the exact test. The context's self is null when the query
    // may find the asking instance, and then this comparison excludes nobody.
    if (!Instance_IsLive(i) || i == s_query.self) return true;
    if (s_query.solidOnly && (i->flags & kInstSolid) == 0) return true;
    if (!s_query.test(i, s_query)) return true;
    // Without a list one match answers the query, so the walk stops; with a list it has to run on
    // to gather the rest.
    if (!s_query.list) {
        s_query.result = i;
        return false;
    }
    Collect(s_query.list, i);
    return true;
}

bool TreeCallback(CInstance* i, void*)
{
    // The tree is searched by rectangle alone, so the target is checked here. Scan needs no such
    // check because it picks its lists by target. A mismatch returns true to keep the search
    // going.
    if (!IsLiveInstanceObject(i) || !MatchesTarget(i, s_query.target)) return true;
    return Visit(i);
}

// The linear scan over what the target names.
void Scan()
{
    CRoom* room = g_RunState.currentRoom;
    if (!room) return;
    const int32_t target = s_query.target;
    if (target == -3) {
        for (CInstance* i = Room_FirstActive(room); i; i = i->roomNext)
            if (!Visit(i)) return;
        // Instances queued for reactivation that no list holds yet would be missed by the loop
        // above. They come last, and not at all once a match has ended the walk.
        ForEachUnlistedReactivation(-3, Visit);
        return;
    }
    if (target >= 100000) {
        // The one instance the target names is the excluded one, so the lookup can be skipped.
        if (s_query.self && s_query.self->i_id == target) return;
        if (CInstance* i = FindInstanceById(target)) Visit(i);
        return;
    }
    if (target < 0) return;
    const CObjectDef* d = Object_Data(target);
    if (!d) return;
    for (ObjectInstanceNode* n = ObjectDef_Instances(d); n && n->element; n = n->next)
        if (!Visit(n->element)) return;
    ForEachUnlistedReactivation(target, Visit);
}

// Serves the query from the tree with the rectangle, or by a scan.
void SearchOrScan(const InstanceRTree::Rect& rect)
{
    if (!g_RunState.currentRoom) return;
    // The answer picks the route: no result at all, a linear scan, or the tree. The scan also
    // serves when no tree exists.
    const int32_t how = InstanceTree_EnsureObject(s_query.target, nullptr);
    if (how == kTreeNothing) return;
    if (how == kTreeScan || !InstanceTree_Exists()) return Scan();
    // Must precede the search, which would otherwise work on a tree that lacks the pending
    // changes.
    InstanceTree_FlushPending();
    const int32_t lo[2] = {rect.minX, rect.minY}, hi[2] = {rect.maxX, rect.maxY};
    InstanceTree_Get()->Search(lo, hi, TreeCallback, nullptr);
}

int32_t Trunc(float v)
{
    // NaN is the one value that differs from itself. It and the out-of-range values are handled
    // first because casting them to int32_t is undefined. Otherwise the fraction is cut toward
    // zero: 3.9 gives 3 and -3.9 gives -3.
    if (!(v == v)) return 0;
    if (v <= -2147483648.0f) return INT32_MIN;
    if (v >= 2147483648.0f) return INT32_MAX;
    return static_cast<int32_t>(v);
}

InstanceRTree::Rect TruncatedRect(float x1, float y1, float x2, float y2)
{
    // Accepts the corners in any order: (5.7, 2.2) and (1.9, 8.4) give 1, 2, 5, 8. The rectangle
    // only selects candidates; the exact test still uses the coordinates as given.
    return InstanceRTree::Rect{Trunc(std::min(x1, x2)), Trunc(std::min(y1, y2)), Trunc(std::max(x1, x2)),
                               Trunc(std::max(y1, y2))};
}

void Begin(CInstance* self, int32_t target, bool notMe, CDS_List* list, bool precise)
{
    s_query.target = target;
    // Self is stored only when it is to be left out, since Visit skips whatever instance stands
    // here. The test and its coordinates are not set here and remain the caller's job.
    s_query.self = notMe ? self : nullptr;
    s_query.list = list;
    s_query.precise = precise;
}

CInstance* Finish() { return s_query.list ? nullptr : s_query.result; }

bool TestEllipse(CInstance* i, const QueryContext& q)
{
    return Instance_CollisionEllipse(i, q.x1, q.y1, q.x2, q.y2, q.precise);
}
bool TestLine(CInstance* i, const QueryContext& q) { return Instance_CollisionLine(i, q.x1, q.y1, q.x2, q.y2, q.precise); }
bool TestPoint(CInstance* i, const QueryContext& q) { return Instance_CollisionPoint(i, q.x1, q.y1, q.precise); }
bool TestRectangle(CInstance* i, const QueryContext& q)
{
    return Instance_CollisionRectangle(i, q.x1, q.y1, q.x2, q.y2, q.precise);
}
// x1 carries nothing here: the placed instance is the context's self.
CInstance* s_placed = nullptr;
bool TestPlaced(CInstance* i, const QueryContext&) { return Instance_CollisionInstance(i, s_placed, true, true); }

// Self moved to (x, y) for a placement test; moved back by Restore.
struct QueryPlacement {
    // A scoped move: the constructor places the instance and the destructor puts it back, so the
    // object has to live exactly as long as the search. With keepBox the old box is restored by
    // copy instead of being left for a later recomputation.
    CInstance* self;
    float keptX, keptY;
    int32_t keptBox[4];
    bool keepBox;
    QueryPlacement(CInstance* s, float x, float y, bool withBox)
        : self(s), keptX(s->i_x), keptY(s->i_y), keepBox(withBox)
    {
        // The box must be current before it is saved, because the destructor marks the restored
        // copy as up to date.
        if (withBox && (s->flags & kInstBoxDirty)) Instance_ComputeBBox(s, true);
        std::copy(s->i_bbox, s->i_bbox + 4, keptBox);
        s->Instance_SetPosition(x, y);
        // The search rectangle and the exact test need the box at the new place, so it is brought
        // up to date at once.
        if (s->flags & kInstBoxDirty) Instance_ComputeBBox(s, false);
    }
    ~QueryPlacement()
    {
        // The position goes back before the box, since setting it can mark the box dirty; the copy
        // and the cleared flag then have the last word.
        self->Instance_SetPosition(keptX, keptY);
        if (keepBox) {
            std::copy(keptBox, keptBox + 4, self->i_bbox);
            self->flags &= ~kInstBoxDirty;
        }
    }
    QueryPlacement(const QueryPlacement&) = delete;
    QueryPlacement& operator=(const QueryPlacement&) = delete;
};

// Self at (x, y) against the target; the caller has checked self.
void PlaceSearch(CInstance* self, int32_t target, bool solidOnly, bool alwaysTree)
{
    // Fills the context itself instead of calling Begin and leaves the list alone, so
    // InstancePlace can set one beforehand. Self must already be at the tested position, because
    // the rectangle comes from its box.
    s_query.target = target;
    s_query.self = self;
    s_query.solidOnly = solidOnly;
    s_query.test = TestPlaced;
    s_placed = self;
    const InstanceRTree::Rect rect = InstanceTree_BoxRect(self->i_bbox);
    // With alwaysTree neither EnsureObject nor the scan is used; if there is no tree, nothing is
    // found.
    if (!alwaysTree) return SearchOrScan(rect);
    InstanceTree_FlushPending();
    if (!InstanceTree_Exists()) return;
    const int32_t lo[2] = {rect.minX, rect.minY}, hi[2] = {rect.maxX, rect.maxY};
    InstanceTree_Get()->Search(lo, hi, TreeCallback, nullptr);
}

// Distance ranking over the target's live instances; `better` decides.
CInstance* Rank(float x, float y, int32_t target, float start, bool nearest)
{
    CRoom* room = g_RunState.currentRoom;
    if (!room || target >= 100000) return nullptr;
    CInstance* best = nullptr;
    // Holds squared distances, which rank like real ones without a square root. The comparison is
    // strict, so of two equally distant instances the one met first stays. From (0, 0), an
    // instance at (3, 4) scores 25 and is nearer than one at (6, 0) with 36.
    float bestValue = start;
    auto consider = [&](CInstance* i) {
        if (!Instance_IsLive(i)) return;
        const float dx = i->i_x - x, dy = i->i_y - y;
        const float d = dx * dx + dy * dy;
        if (nearest ? d < bestValue : d > bestValue) {
            bestValue = d;
            best = i;
        }
    };
    // The queue walk expects a bool that says whether to go on; ranking has to see every
    // candidate, so this is always true.
    auto considerQueued = [&consider](CInstance* i) { return consider(i), true; };
    if (target == -3) {
        for (CInstance* i = Room_FirstActive(room); i; i = i->roomNext) consider(i);
        ForEachUnlistedReactivation(-3, considerQueued);
        return best;
    }
    const CObjectDef* d = target >= 0 ? Object_Data(target) : nullptr;
    if (!d) return nullptr;
    for (ObjectInstanceNode* n = ObjectDef_Instances(d); n && n->element; n = n->next) consider(n->element);
    ForEachUnlistedReactivation(target, considerQueued);
    return best;
}

bool SelfIsInstance(CInstance* self)
{
    // When the check fails the placement queries leave before self is read: InstancePlace then
    // gives null, PlaceEmpty and PlaceFree give true.
    if (IsLiveInstanceObject(self)) return true;
    RaiseRuntimeError("%s", kSelfNotInstanceText);
    return false;
}

}  // namespace

CInstance* CollisionQuery_Ellipse(CInstance* self, float x1, float y1, float x2, float y2, int32_t target,
                                  bool precise, bool notMe, CDS_List* list)
{
    QueryScope scope;
    Begin(self, target, notMe, list, precise);
    s_query.test = TestEllipse;
    s_query.x1 = x1, s_query.y1 = y1, s_query.x2 = x2, s_query.y2 = y2;
    // Ellipses do not use the tree; each candidate goes straight to the exact test.
    Scan();
    return Finish();
}

CInstance* CollisionQuery_Line(CInstance* self, float x1, float y1, float x2, float y2, int32_t target, bool precise,
                               bool notMe, CDS_List* list)
{
    QueryScope scope;
    Begin(self, target, notMe, list, precise);
    s_query.test = TestLine;
    s_query.x1 = x1, s_query.y1 = y1, s_query.x2 = x2, s_query.y2 = y2;
    if (!g_RunState.currentRoom) return nullptr;
    const int32_t how = InstanceTree_EnsureObject(target, nullptr);
    if (how == kTreeNothing) return nullptr;
    if (how == kTreeScan || !InstanceTree_Exists()) {
        Scan();
        return Finish();
    }
    InstanceTree_FlushPending();
    // The tree gets the segment between truncated end points, as a start and a delta, swapped so
    // that the x delta is not negative. (9.8, 1.2) to (2.5, 6.9) becomes start (2, 6) with delta
    // (7, -5). TestLine still sees the original end points.
    float ax = static_cast<float>(Trunc(x1)), ay = static_cast<float>(Trunc(y1));
    float bx = static_cast<float>(Trunc(x2)), by = static_cast<float>(Trunc(y2));
    if (bx < ax) std::swap(ax, bx), std::swap(ay, by);
    InstanceTree_Get()->SearchSegment(ax, ay, bx - ax, by - ay, TreeCallback, nullptr);
    return Finish();
}

CInstance* CollisionQuery_Point(CInstance* self, float x, float y, int32_t target, bool precise, bool notMe,
                                CDS_List* list)
{
    QueryScope scope;
    Begin(self, target, notMe, list, precise);
    s_query.test = TestPoint;
    s_query.x1 = x, s_query.y1 = y;
    Scan();
    return Finish();
}

CInstance* CollisionQuery_Rectangle(CInstance* self, float x1, float y1, float x2, float y2, int32_t target,
                                    bool precise, bool notMe, CDS_List* list)
{
    QueryScope scope;
    // Self asked for by its own id while excluded can never match, so no search is started.
    if (notMe && IsLiveInstanceObject(self) && self->i_id == target) return nullptr;
    Begin(self, target, notMe, list, precise);
    s_query.test = TestRectangle;
    s_query.x1 = x1, s_query.y1 = y1, s_query.x2 = x2, s_query.y2 = y2;
    SearchOrScan(TruncatedRect(x1, y1, x2, y2));
    return Finish();
}

CInstance* InstancePlace(CInstance* self, float x, float y, int32_t target, CDS_List* list)
{
    if (!g_RunState.currentRoom) return nullptr;
    if (!SelfIsInstance(self)) return nullptr;
    QueryScope scope;
    s_query.list = list;
    {
        // The inner block ends the placement right after the search, so self is back in its place
        // before the result is returned.
        QueryPlacement placed(self, x, y, true);
        PlaceSearch(self, target, false, false);
    }
    return Finish();
}

bool PlaceMeeting(CInstance* self, int32_t target, float x, float y)
{
    return InstancePlace(self, x, y, target, nullptr) != nullptr;
}

bool PlaceEmpty(CInstance* self, float x, float y, int32_t target)
{
    if (!g_RunState.currentRoom) return true;
    if (!SelfIsInstance(self)) return true;
    QueryScope scope;
    {
        QueryPlacement placed(self, x, y, false);
        PlaceSearch(self, target, false, false);
    }
    return s_query.result == nullptr;
}

bool PlaceFree(CInstance* self, float x, float y)
{
    if (!g_RunState.currentRoom) return true;
    if (!SelfIsInstance(self)) return true;
    QueryScope scope;
    {
        QueryPlacement placed(self, x, y, false);
        // Looks at solid instances of all objects, where PlaceEmpty looks at one target, solid or
        // not.
        PlaceSearch(self, -3, true, true);
    }
    return s_query.result == nullptr;
}

CInstance* InstancePosition(float x, float y, int32_t target, CDS_List* list)
{
    return CollisionQuery_Point(nullptr, x, y, target, true, false, list);
}

CInstance* InstancePositionMeeting(float x, float y, int32_t target)
{
    if (!g_RunState.currentRoom) return nullptr;
    const int32_t how = InstanceTree_EnsureObject(target, nullptr);
    if (how == kTreeNothing) return nullptr;
    // The scan keeps the fractional point; the tree path tests the pixel.
    if (how == kTreeScan || !InstanceTree_Exists()) return InstancePosition(x, y, target, nullptr);
    // Opened only after the fallback above: InstancePosition opens a scope of its own, and two at
    // once would trip the assertion.
    QueryScope scope;
    Begin(nullptr, target, false, nullptr, true);
    s_query.test = TestPoint;
    const int32_t px = Trunc(x), py = Trunc(y);
    s_query.x1 = static_cast<float>(px), s_query.y1 = static_cast<float>(py);
    InstanceTree_FlushPending();
    // A rectangle of one pixel: the point (10.7, 4.2) searches and tests (10, 4).
    const int32_t lo[2] = {px, py}, hi[2] = {px, py};
    InstanceTree_Get()->Search(lo, hi, TreeCallback, nullptr);
    return Finish();
}

bool PositionOccupied(float x, float y, int32_t target) { return InstancePosition(x, y, target, nullptr) != nullptr; }

// The start values lose to any ordinary distance: the largest float for nearest, and -1 for
// furthest so that even an instance exactly at the point, at distance 0, is accepted.
CInstance* InstanceNearest(float x, float y, int32_t target) { return Rank(x, y, target, 3.4028235e38f, true); }
CInstance* InstanceFurthest(float x, float y, int32_t target) { return Rank(x, y, target, -1.0f, false); }

int32_t InstanceNumber(int32_t target)
{
    CRoom* room = g_RunState.currentRoom;
    if (!room) return 0;
    int32_t count = 0;
    if (target == -3) {
        for (CInstance* i = Room_FirstActive(room); i; i = i->roomNext) count += Instance_IsLive(i) ? 1 : 0;
        ForEachUnlistedReactivation(-3, [&count](CInstance*) { return ++count, true; });
        return count;
    }
    if (target >= 100000) {
        CInstance* i = FindInstanceById(target);
        return i && Instance_IsLive(i) ? 1 : 0;
    }
    const CObjectDef* d = target >= 0 ? Object_Data(target) : nullptr;
    if (!d) return 0;
    // An instance waiting for an object change counts under its new object
    // only (from the change queue); a reactivation no list holds yet counts
    // from the activation queue, unless the change queue counted it.
    for (ObjectInstanceNode* n = ObjectDef_Instances(d); n && n->element; n = n->next) {
        const CInstance* i = n->element;
        // Example: an instance on object 3's list waits to become object 5. It is skipped here
        // when 3 is counted, and the queue loop below counts it for 5, because its i_objindex
        // already names the new object.
        if (Instance_IsLive(i) && (i->flags & kInstObjectChangeQueued) == 0) ++count;
    }
    for (int32_t k = 0; k < ObjectChangeQueue.count; ++k) {
        const CInstance* i = ObjectChangeQueue.items[k];
        if (i && i->i_objindex == target && Instance_IsLive(i)) ++count;
    }
    ForEachUnlistedReactivation(target, [&count, target](CInstance* i) {
        if ((i->flags & kInstObjectChangeQueued) == 0 || i->i_objindex != target) ++count;
        return true;
    });
    return count;
}

void AddInstanceIdsToList(const CDS_List* found, CDS_List* list, float x, float y, bool ordered)
{
    if (!found || !list) return;
    struct Entry {
        float distance;
        int32_t id;
    };
    // Distance and id are copied out first, so that sorting moves small entries and the output
    // list is written in its final order.
    std::vector<Entry> entries;
    entries.reserve(static_cast<size_t>(found->Size()));
    for (int32_t k = 0; k < found->Size(); ++k) {
        const RValue* v = found->GetEntry(k);
        if (!v || v->Kind() != VALUE_PTR || !v->ptr) continue;
        const auto* i = static_cast<const CInstance*>(v->ptr);
        const float dx = i->i_x - x, dy = i->i_y - y;
        entries.push_back(Entry{dx * dx + dy * dy, i->i_id});
    }
    if (ordered)
        std::stable_sort(entries.begin(), entries.end(),
                         [](const Entry& a, const Entry& b) { return a.distance < b.distance; });
    for (const Entry& e : entries) {
        RValue v{};
        // A double holds every 32-bit id exactly.
        v.real = static_cast<double>(e.id);
        v.flags = 0;
        v.kind = VALUE_REAL;
        list->Add(v);
    }
}

float BoxDistance(CInstance* instance, CInstance* self)
{
    if (!instance || !self || instance == self || !Instance_IsLive(instance)) return 1000000.0f;
    if (instance->flags & kInstBoxDirty) Instance_ComputeBBox(instance, true);
    if (self->flags & kInstBoxDirty) Instance_ComputeBBox(self, true);
    // By the comparisons below, elements 0 and 2 are the x limits and 1 and 3 the y limits.
    const int32_t* a = instance->i_bbox;
    const int32_t* s = self->i_bbox;
    float dx = 0, dy = 0;
    // An axis on which the boxes overlap or touch adds 0. Example: gaps of 4 in x and 3 in y give
    // a distance of 5. The subtraction is done in 64 bits because the difference of two int32_t
    // limits can overflow.
    if (a[2] < s[0]) dx = static_cast<float>(static_cast<int64_t>(s[0]) - a[2]);
    else if (s[2] < a[0]) dx = static_cast<float>(static_cast<int64_t>(a[0]) - s[2]);
    if (a[3] < s[1]) dy = static_cast<float>(static_cast<int64_t>(s[1]) - a[3]);
    else if (s[3] < a[1]) dy = static_cast<float>(static_cast<int64_t>(a[1]) - s[3]);
    return std::sqrt(dx * dx + dy * dy);
}
