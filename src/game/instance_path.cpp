// Path following: starting a path and the per-frame path step with its end
// actions (0 stop, 1 restart, 2 continue, 3 reverse; any other value stops).
#include <algorithm>
#include <cmath>

#include "game/instance.h"
#include "game/instance_motion.h"
#include "physics/path_table.h"

namespace {

// Clamped to 0 .. 1; a NaN (from a zero scale or length) becomes 0.
float ClampUnit(float v)
{
    // Written as a negated comparison because every ordered comparison with NaN is false; testing
    // v <= 0 would let NaN through.
    if (!(v > 0.0f)) return 0.0f;
    return std::min(v, 1.0f);
}

// The path's point at t relative to its first point, turned by the
// orientation and scaled, placed at the offsets.
void PathPoint(const CInstance* instance, const CPath* path, float t, float* x, float* y)
{
    const PathTimelineState* p = instance->pathTimeline;
    const double r = Motion_Radians(p->pathOrientation);
    const float c = static_cast<float>(std::cos(r));
    const float s = static_cast<float>(std::sin(r));
    // Taking off the first point makes t = 0 land exactly on the offsets, whatever the orientation
    // and scale. With orientation 90, a path running right by 10 runs up by 10.
    const float dx = path->GetX(t) - path->GetX(0.0f);
    const float dy = path->GetY(t) - path->GetY(0.0f);
    *x = p->pathXOffset + (c * dx + s * dy) * p->pathScale;
    *y = p->pathYOffset + (c * dy - s * dx) * p->pathScale;
}

// The end action at an end of the path; `atStart` or `atEnd` says which end
// the path speed runs into (neither: the position was left there before).
void ApplyEndAction(CInstance* instance, const CPath* path, bool atStart, bool atEnd)
{
    PathTimelineState* p = instance->pathTimeline;
    switch (p->pathEndAction) {
        case 0:
            // With neither flag set the path goes on, so an instance resting at an end with path
            // speed 0 is not stopped.
            if (atStart || atEnd) {
                p->pathPosition = atStart ? 0.0f : 1.0f;
                p->pathIndex = -1;
            }
            break;
        case 1:
            // The position was clamped before this call, so the restart lands exactly on the
            // opposite end and any overshoot is dropped.
            if (atStart) p->pathPosition += 1.0f;
            if (atEnd) p->pathPosition -= 1.0f;
            break;
        case 2: {
            if (!atStart && !atEnd) break;
            const double r = Motion_Radians(p->pathOrientation);
            const float c = static_cast<float>(std::cos(r));
            const float s = static_cast<float>(std::sin(r));
            // The path's turned and scaled displacement from first to last point. Moving the
            // offsets by it while the position jumps to the other end keeps the instance in place:
            // offsets (50, 20) and a displacement of (100, 0) give (150, 20), where position 0 is
            // the point position 1 was before.
            const float ex = path->GetX(1.0f) - path->GetX(0.0f);
            const float ey = path->GetY(1.0f) - path->GetY(0.0f);
            const float mx = (c * ex + s * ey) * p->pathScale;
            const float my = (c * ey - s * ex) * p->pathScale;
            const float sign = atStart ? -1.0f : 1.0f;
            p->pathPosition -= sign;
            p->pathXOffset += sign * mx;
            p->pathYOffset += sign * my;
            break;
        }
        case 3:
            if (atStart) {
                // From an exact end the position keeps its value and only the speed turns: at 1
                // with speed 4 it becomes 2 - 1 = 1 with speed -4, so the next step leads back
                // inside.
                p->pathPosition = -p->pathPosition;
                p->pathSpeed = std::fabs(p->pathSpeed);
            }
            if (atEnd) {
                p->pathPosition = 2.0f - p->pathPosition;
                p->pathSpeed = -std::fabs(p->pathSpeed);
            }
            break;
        default:
            // Does not look at the flags: the path stops at position 1 whichever end was reached.
            p->pathPosition = 1.0f;
            p->pathIndex = -1;
            break;
    }
}

}  // namespace

// Only the index changes here, without the checks of Instance_StartPath; position, speed and
// offsets stay as they were.
void Instance_SetPathIndex(CInstance* instance, int32_t path) { instance->PathTimeline()->pathIndex = path; }
void Instance_SetPathPosition(CInstance* instance, float position)
{
    instance->PathTimeline()->pathPosition = ClampUnit(position);
}
void Instance_SetPathPositionPrevious(CInstance* instance, float position)
{
    instance->PathTimeline()->pathPositionPrevious = ClampUnit(position);
}
void Instance_SetPathSpeed(CInstance* instance, float speed) { instance->PathTimeline()->pathSpeed = speed; }
void Instance_SetPathScale(CInstance* instance, float scale) { instance->PathTimeline()->pathScale = scale; }
void Instance_SetPathOrientation(CInstance* instance, float orientation)
{
    instance->PathTimeline()->pathOrientation = orientation;
}
void Instance_SetPathEndAction(CInstance* instance, int32_t action) { instance->PathTimeline()->pathEndAction = action; }
void Instance_SetPathXOffset(CInstance* instance, float offset) { instance->PathTimeline()->pathXOffset = offset; }
void Instance_SetPathYOffset(CInstance* instance, float offset) { instance->PathTimeline()->pathYOffset = offset; }
void Instance_SetTimelineIndex(CInstance* instance, int32_t timeline)
{
    instance->PathTimeline()->timelineIndex = timeline;
}

void Instance_StartPath(CInstance* instance, int32_t path, float speed, float scale, float orientation,
                        bool relative, int32_t endAction)
{
    PathTimelineState* p = instance->PathTimeline();
    // Written before the checks, so a negative index ends path following and leaves the other path
    // fields untouched.
    p->pathIndex = path;
    if (path < 0) return;
    const CPath* data = Path_Data(path);
    // The length is a divisor in Instance_AdvancePath, so 0 must not get through; the negated test
    // also refuses NaN.
    if (data == nullptr || !(data->GetLength() > 0.0f)) {
        p->pathIndex = -1;
        return;
    }
    p->pathSpeed = speed;
    // A negative speed runs the path backwards and so starts at its end.
    p->pathPosition = speed >= 0.0f ? 0.0f : 1.0f;
    p->pathPositionPrevious = p->pathPosition;
    p->pathScale = scale;
    // By now the speed, position and scale have been stored, and they keep the new values although
    // the path does not start.
    if (scale < 0.0f) {
        p->pathIndex = -1;
        return;
    }
    p->pathOrientation = orientation;
    p->pathEndAction = endAction;
    if (relative) {
        // The path's first point is laid on the instance's present position.
        p->pathXOffset = instance->i_x;
        p->pathYOffset = instance->i_y;
        return;
    }
    instance->Instance_SetPosition(data->GetX(p->pathPosition), data->GetY(p->pathPosition));
    // With its own first point as offset, a path of orientation 0 and scale 1 is followed in its
    // own coordinates.
    p->pathXOffset = data->GetX(0.0f);
    p->pathYOffset = data->GetY(0.0f);
}

bool Instance_AdvancePath(CInstance* instance)
{
    PathTimelineState* p = instance->pathTimeline;
    if (p == nullptr) return false;
    const CPath* path = Path_Data(p->pathIndex);
    if (path == nullptr) return false;
    const float length = path->GetLength();
    if (!(length > 0.0f)) return false;

    float px = 0, py = 0, pointSpeed = 0;
    path->GetPosition(p->pathPosition, &px, &py, &pointSpeed);
    // Speed as a share of the length: point speed 100, scale 1, path speed 4 and length 200 give
    // 0.02, or 50 frames for the path. Scale 2 halves the share, so the pixels covered each frame
    // stay the same on the larger path.
    const float step = (pointSpeed / (p->pathScale * 100.0f)) * p->pathSpeed / length;
    Instance_SetPathPosition(instance, p->pathPosition + step);

    bool ended = false;
    // Clamping makes the ends exactly 0 or 1, so comparing them with == is reliable. The flags
    // also need a speed running into that end.
    if (!(p->pathPosition > 0.0f && p->pathPosition < 1.0f)) {
        ended = p->pathSpeed != 0.0f;
        const bool atStart = p->pathPosition == 0.0f && p->pathSpeed < 0.0f;
        const bool atEnd = p->pathPosition == 1.0f && p->pathSpeed > 0.0f;
        ApplyEndAction(instance, path, atStart, atEnd);
    }

    float tx = 0, ty = 0;
    // Taken after the end action, so it uses the adjusted position and offsets. A path stopped
    // just now still places the instance this frame.
    PathPoint(instance, path, p->pathPosition, &tx, &ty);
    // The way to the new point is written as a velocity to derive the direction: from (100, 50) to
    // (103, 46) it is (3, -4), direction about 53.13. If neither component changes, the direction
    // is left alone.
    const float h = tx - instance->i_x;
    if (h != instance->i_hspeed) {
        instance->i_hspeed = h;
        Instance_ComputeDirectionSpeed(instance);
    }
    const float v = ty - instance->i_y;
    if (v != instance->i_vspeed) {
        instance->i_vspeed = v;
        Instance_ComputeDirectionSpeed(instance);
    }
    if (instance->i_speed != 0.0f) {
        // The direction keeps pointing along the path; the path moves the instance.
        instance->i_speed = 0.0f;
        // Rebuilding from direction and speed clears both components and keeps the direction;
        // Instance_ComputeDirectionSpeed would reset it to 0. Leaving the components set would let
        // the ordinary motion add the same step again.
        Instance_ComputeHVSpeed(instance);
    }
    instance->Instance_SetPosition(tx, ty);
    return ended;
}
