// The view tests: a legacy view's area is its rectangle, rotated about its
// centre when its angle is not negligible; a camera view's area (version-2
// games) is the quadrilateral its camera's inverse view-projection gives for
// the corners of the view, and a missing camera gives an empty area. The
// axis-aligned bounds of the area decide first, and only a rotated or camera
// area is tested edge by edge.
#include "game/event_passes.h"

#include <cmath>

#include "debug/profiler.h"
#include "game/builtins_alarm_speed.h"
#include "game/event_dispatch.h"
#include "game/event_pass_dispatch.h"
#include "game/event_types.h"
#include "game/header_flags.h"
#include "game/instance_bbox.h"
#include "game/run_state.h"
#include "game/timelines.h"
#include "gfx/camera.h"
#include "room/room.h"

namespace {

// In degrees, like the view's angle. Up to this size the view stays an exact rectangle, which
// spares it the edge tests and the cutting of its corners to whole numbers.
constexpr float kNegligibleAngle = 0.0001f;

struct Point {
    float x, y;
};

// Without rotation the bounds are the area itself. An empty area has all-zero corners and bounds
// that mean nothing, so a test has to look at `empty` first.
struct ViewArea {
    Point corners[4];  // in order around the area
    float left, top, right, bottom;
    bool rotated;
    bool empty = false;  // nothing is inside it
};

// Without an existing sprite or mask the bounding box is not used; the tests fall back on the
// position or report no contact.
bool HasShape(const CInstance* i) { return Sprite_Exists(i->i_spriteindex) || Sprite_Exists(i->i_maskindex); }

// Boxes are recomputed on demand, so this has to run before i_bbox is read; otherwise the tests
// could see the box from before a move.
void RefreshBox(CInstance* i)
{
    if (i->flags & kInstBoxDirty) Instance_ComputeBBox(i, false);
}

ViewArea LegacyViewArea(const RoomView& v)
{
    ViewArea a{};
    const float x0 = v.viewX, y0 = v.viewY, x1 = v.viewX + v.viewWidth, y1 = v.viewY + v.viewHeight;
    Point c[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    a.rotated = std::fabs(v.angle) > kNegligibleAngle;
    if (a.rotated) {
        const float cx = v.viewX + v.viewWidth * 0.5f, cy = v.viewY + v.viewHeight * 0.5f;
        // Turns each corner about the centre and cuts it to a whole number towards zero. A 200 by
        // 100 view at (0, 0) with angle 90 has its centre at (100, 50); its corner (0, 0) goes to
        // (150, -50), and the bounds become 50..150 by -50..150.
        const double r = v.angle * M_PI / 180.0;
        const double cs = std::cos(r), sn = std::sin(r);
        for (Point& p : c) {
            const double dx = p.x - cx, dy = p.y - cy;
            p.x = static_cast<float>(static_cast<int32_t>(cx + dx * cs - dy * sn));
            p.y = static_cast<float>(static_cast<int32_t>(cy + dx * sn + dy * cs));
        }
    }
    // Seeded from a real corner: starting at 0 would stretch the bounds to the origin for a view
    // that lies away from it.
    a.left = a.right = c[0].x;
    a.top = a.bottom = c[0].y;
    for (int k = 0; k < 4; ++k) {
        a.corners[k] = c[k];
        a.left = std::fmin(a.left, c[k].x);
        a.right = std::fmax(a.right, c[k].x);
        a.top = std::fmin(a.top, c[k].y);
        a.bottom = std::fmax(a.bottom, c[k].y);
    }
    return a;
}

// The side of the edge k -> k+1 a point lies on, signed so that the area's
// own corners give values of one sign.
float EdgeSide(const ViewArea& a, int k, Point p)
{
    // A cross product, with % 4 closing the ring from corner 3 to corner 0. For an edge from (0,
    // 0) to (100, 0), the point (50, 10) gives 1000 and (50, -10) gives -1000.
    const Point& s = a.corners[k];
    const Point& e = a.corners[(k + 1) % 4];
    return (e.x - s.x) * (p.y - s.y) - (e.y - s.y) * (p.x - s.x);
}

// Corner 2 lies opposite edge 0, so its side is the inner one. Multiplying by this sign makes
// inner values non-negative whichever way round the corners run, which a camera matrix may
// reverse.
float Orientation(const ViewArea& a) { return EdgeSide(a, 0, a.corners[2]) >= 0 ? 1.0f : -1.0f; }

bool PointInArea(const ViewArea& a, Point p)
{
    // Limits are inclusive here and in the edge test below, so a point exactly on the border is
    // inside.
    if (p.x < a.left || p.x > a.right || p.y < a.top || p.y > a.bottom) return false;
    if (!a.rotated) return true;
    const float o = Orientation(a);
    for (int k = 0; k < 4; ++k)
        if (EdgeSide(a, k, p) * o < 0) return false;
    return true;
}

void InstanceBoxCorners(const CInstance* i, Point out[4])
{
    const float l = static_cast<float>(i->i_bbox[0]), t = static_cast<float>(i->i_bbox[1]);
    const float r = static_cast<float>(i->i_bbox[2]), b = static_cast<float>(i->i_bbox[3]);
    out[0] = {l, t};
    out[1] = {r, t};
    out[2] = {r, b};
    out[3] = {l, b};
}

bool BoxOverlapsBounds(const CInstance* i, const ViewArea& a)
{
    return i->i_bbox[0] <= a.right && i->i_bbox[2] >= a.left && i->i_bbox[1] <= a.bottom && i->i_bbox[3] >= a.top;
}

// A box wholly beyond one edge of a rotated area is outside it.
bool BoxTouchesArea(const CInstance* i, const ViewArea& a)
{
    Point c[4];
    InstanceBoxCorners(i, c);
    const float o = Orientation(a);
    for (int k = 0; k < 4; ++k) {
        // All four corners have to be beyond the same edge; corners beyond different edges prove
        // nothing, as the box may still span the area. The box's own sides are covered by
        // BoxOverlapsBounds, which InsideView runs first.
        bool allOutside = true;
        for (const Point& p : c) allOutside = allOutside && EdgeSide(a, k, p) * o < 0;
        if (allOutside) return false;
    }
    return true;
}

// Four corners are enough because the area is convex: if they are inside, so is everything between
// them.
bool BoxWhollyInArea(const CInstance* i, const ViewArea& a)
{
    Point c[4];
    InstanceBoxCorners(i, c);
    for (const Point& p : c)
        if (!PointInArea(a, p)) return false;
    return true;
}

void SetBounds(ViewArea& a)
{
    a.left = a.right = a.corners[0].x;
    a.top = a.bottom = a.corners[0].y;
    for (const Point& p : a.corners) {
        a.left = std::fmin(a.left, p.x);
        a.right = std::fmax(a.right, p.x);
        a.top = std::fmin(a.top, p.y);
        a.bottom = std::fmax(a.bottom, p.y);
    }
}

ViewArea CameraViewArea(const RoomView& v)
{
    ViewArea a{};
    // Sends every camera area through the edge tests, even when the camera happens to be straight.
    a.rotated = true;
    CCamera* camera = CameraManager_GetCamera(v.cameraId);
    if (!camera) {
        a.empty = true;
        return a;
    }
    // The matrix read next depends on the view, so a changed camera is brought up to date first.
    if (camera->IsViewDirty()) camera->Update();
    const Matrix m = camera->GetInvViewProjMat();
    const Point ndc[4] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
    for (int k = 0; k < 4; ++k) {
        const float x = ndc[k].x, y = ndc[k].y;
        // Transforms (x, y, 0, 1): with z at 0 the index 2 terms drop out. There is no division by
        // w, which fits an orthographic projection. If At(0, 0) and At(3, 0) are 160 and At(1, 0)
        // is 0, x runs from 0 to 320.
        a.corners[k] = {x * m.At(0, 0) + y * m.At(1, 0) + m.At(3, 0), x * m.At(0, 1) + y * m.At(1, 1) + m.At(3, 1)};
    }
    SetBounds(a);
    return a;
}

bool InsideView(CInstance* i, const ViewArea& a)
{
    // With a missing camera nothing counts as inside, so HandleViewEvents runs the outside event
    // for each instance it visits.
    if (a.empty) return false;
    if (!HasShape(i)) return PointInArea(a, {i->i_x, i->i_y});
    RefreshBox(i);
    if (!BoxOverlapsBounds(i, a)) return false;
    return !a.rotated || BoxTouchesArea(i, a);
}

bool OnViewBoundary(CInstance* i, const ViewArea& a)
{
    if (a.empty) return false;
    if (!HasShape(i)) return false;
    RefreshBox(i);
    if (!BoxOverlapsBounds(i, a)) return false;
    if (a.rotated) return !BoxWhollyInArea(i, a);
    // Strict comparisons: in an area 0..100 wide, a box from 0 to 20 touches the left border and
    // counts as on the boundary, one from 1 to 20 does not.
    const bool inside = i->i_bbox[2] < a.right && i->i_bbox[0] > a.left && i->i_bbox[3] < a.bottom && i->i_bbox[1] > a.top;
    return !inside;
}

void HandleViewEvents(CRoom* room)
{
    if (!room->viewsEnabled) return;
    for (int32_t k = 0; k < kRoomViewSlots; ++k) {
        const RoomView& view = room->views[static_cast<size_t>(k)];
        if (!view.visible) continue;
        // Computed once as a copy before either walk, so event code that moves this view does not
        // change the area for the instances still to come.
        const ViewArea area = GameVersion2Flag ? CameraViewArea(view) : LegacyViewArea(view);
        ForEachEventInstance(kEventOther, kOtherOutsideView + k, [&](CInstance* i) {
            if (!InsideView(i, area)) PerformEventSafe(i, i, kEventOther, kOtherOutsideView + k);
        });
        ForEachEventInstance(kEventOther, kOtherViewBoundary + k, [&](CInstance* i) {
            if (OnViewBoundary(i, area)) PerformEventSafe(i, i, kEventOther, kOtherViewBoundary + k);
        });
    }
}

}  // namespace

// The pass with the most events by far: its dispatch is inlined into the walk.
void HandleStepEvents(int32_t subtype)
{
    ProfileMarkerScope marker(kProfileMarkerHandleStep);
    // Has to be built just before the walk and live until it ends: the constructor saves the event
    // state and raises the nesting depth, the destructor puts both back.
    EventPassDispatch<kEventStep> dispatch(subtype);
    dispatch.Run([subtype](auto&& perform) { ForEachEventInstance(kEventStep, subtype, perform); });
}

void HandleAlarmEvents()
{
    ProfileMarkerScope marker(kProfileMarkerHandleAlarm);
    // Alarm numbers form the outer loop, so alarm 0 is finished for all visited instances before
    // alarm 1 starts. If an alarm 0 event sets alarm 1 to 1, that can still run out in this pass.
    for (int32_t alarm = 0; alarm < kAlarmCount; ++alarm) {
        ForEachEventInstance(kEventAlarm, alarm, [alarm](CInstance* i) {
            int32_t& timer = i->i_timer[alarm];
            // Negative means idle. A timer of 1 drops to 0 and runs the event; one of 0 drops to
            // -1 and goes idle without it. Counting comes before the event, so a value the event
            // sets is kept for the next pass.
            if (timer < 0) return;
            if (--timer == 0) PerformEventSafe(i, i, kEventAlarm, alarm);
        });
    }
}

void HandleTimelines()
{
    CRoom* room = g_RunState.currentRoom;
    if (!room) return;
    // The counter moves on before any timeline steps, so an instance stamped from it during this
    // walk is above `pass` and waits for the next one.
    const uint64_t pass = EventPassCounter++;
    for (CInstance* i = room->active.head; i;) {
        // Read before the step, because the code a timeline runs may take the instance out of the
        // list.
        CInstance* next = i->roomNext;
        const PathTimelineState* s = i->pathTimeline;
        if (!(i->flags & (kInstDestroyed | kInstDeactivated)) && i->creationStamp <= pass &&
            (i->flags & kInstTimelineRunning) && s && s->timelineIndex >= 0) {
            const CTimeLine* t = TimeLine_Lookup(s->timelineIndex);
            if (t && t->Count() > 0) TimeLine_StepInstance(i);
        }
        i = next;
    }
}

void HandleOtherEvents()
{
    ProfileMarkerScope marker(kProfileMarkerHandleOther);
    CRoom* room = g_RunState.currentRoom;
    if (!room) return;
    const float w = static_cast<float>(room->width), h = static_cast<float>(room->height);
    auto positionOutside = [w, h](const CInstance* i) { return i->i_x < 0 || i->i_x > w || i->i_y < 0 || i->i_y > h; };

    ForEachEventInstance(kEventOther, kOtherOutsideRoom, [&](CInstance* i) {
        bool outside;
        if (HasShape(i)) {
            RefreshBox(i);
            // Outside means wholly past one side: in a room 640 wide a box from 630 to 650 is not
            // outside yet, one from 641 to 660 is.
            outside = i->i_bbox[2] < 0 || i->i_bbox[0] > w || i->i_bbox[3] < 0 || i->i_bbox[1] > h;
        } else {
            outside = positionOutside(i);
        }
        // The flag makes this event run once per exit; coming back in clears it and arms the event
        // again.
        if (!outside) {
            i->flags &= ~kInstWasOutside;
            return;
        }
        const bool wasOutside = i->flags & kInstWasOutside;
        // Set before the event runs, so the instance is already marked while its code executes.
        i->flags |= kInstWasOutside;
        if (!wasOutside) PerformEventSafe(i, i, kEventOther, kOtherOutsideRoom);
    });

    // Keeps no flag, so the event repeats in each pass while the box reaches over a side,
    // including when it is wholly outside.
    ForEachEventInstance(kEventOther, kOtherIntersectBoundary, [&](CInstance* i) {
        bool crossing;
        if (HasShape(i)) {
            RefreshBox(i);
            crossing = i->i_bbox[0] < 0 || i->i_bbox[2] > w || i->i_bbox[1] < 0 || i->i_bbox[3] > h;
        } else {
            crossing = positionOutside(i);
        }
        if (crossing) PerformEventSafe(i, i, kEventOther, kOtherIntersectBoundary);
    });

    HandleViewEvents(room);
}
