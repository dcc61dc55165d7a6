/*
 * Moves an instance one step toward a goal, straight or by trying angles around the goal
 * direction, and builds whole paths by repeating such steps. The path forms really move the
 * instance, because the collision tests work on it; two scoped objects then store the recorded
 * points and put the instance back on every way out. Angles are degrees counter-clockwise with y
 * growing downward. The potential steps read the shared settings, so a change there affects every
 * later call.
 */
#include "physics/motion_step.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/angles.h"
#include "game/collision_queries.h"
#include "game/instance.h"
#include "game/instance_motion.h"
#include "physics/path.h"

PotentialSettings g_PotentialSettings;

namespace {

constexpr int32_t kAllInstances = -3;
constexpr int32_t kStallLimit = 101;

// Brings an angle into 0 up to but not including 360: -30 becomes 330, and 360 becomes 0. Infinity
// is caught first, since adding or subtracting 360 would never change it and the loops would not
// end.
float Wrap(float degrees)
{
    if (!std::isfinite(degrees)) return 0;
    while (degrees <= 0) degrees += 360;
    while (degrees >= 360) degrees -= 360;
    return degrees;
}

float Distance(float x1, float y1, float x2, float y2)
{
    const float dx = x2 - x1, dy = y2 - y1;
    return std::sqrt(dx * dx + dy * dy);
}

bool OnGoal(const CInstance* instance, float xGoal, float yGoal)
{
    // Exact comparison works because a final step copies the goal coordinates instead of computing
    // them.
    return instance->i_x == xGoal && instance->i_y == yGoal;
}

void MoveTo(CInstance* instance, float x, float y)
{
    // The direction has to be set first, as it is measured from the old position.
    Instance_SetDirection(instance, Motion_PointDirection(instance->i_x, instance->i_y, x, y));
    instance->Instance_SetPosition(x, y);
}

// One linear step: moves when the candidate is free; true when the goal was
// within the step.
bool LinearStepOnce(CInstance* instance, float xGoal, float yGoal, float step, int32_t target, bool checkAll)
{
    const float x = instance->i_x, y = instance->i_y;
    const float d = Distance(x, y, xGoal, yGoal);
    // Also covers a distance of 0 for any step of 0 or more, which keeps the divisions below from
    // dividing by zero. From (0,0) to (30,40) with step 10, the distance is 50 and the candidate
    // is (6,8).
    const bool reached = step >= d;
    const float cx = reached ? xGoal : x + step * (xGoal - x) / d;
    const float cy = reached ? yGoal : y + step * (yGoal - y) / d;
    if (Motion_IsFree(instance, cx, cy, target, checkAll)) MoveTo(instance, cx, cy);
    // Tells about distance, not movement: a goal within reach but occupied still gives true while
    // the instance stays put.
    return reached;
}

// The turn-and-move of a potential step far from the goal.
void PotentialTurn(CInstance* instance, float xGoal, float yGoal, float step, int32_t target, bool checkAll)
{
    const PotentialSettings& s = g_PotentialSettings;
    const float g = Motion_PointDirection(instance->i_x, instance->i_y, xGoal, yGoal);
    // Fans out from the goal direction: with rotationStep 10 it tries 0, then -10, +10, -20, +20
    // up to 170, and the first direction that works ends the search. The settings keep
    // rotationStep at 1 or more, so the loop advances.
    for (float a = 0; a < 180; a += s.rotationStep) {
        if (Motion_TryDirection(g - a, instance, step, target, checkAll)) return;
        if (Motion_TryDirection(g + a, instance, step, target, checkAll)) return;
    }
    // Turning in place brings new directions within maxRotation of the current one, so a later
    // call may get out where this one could not.
    if (s.onSpot) Instance_SetDirection(instance, instance->i_direction + s.maxRotation);
}

// Puts the instance back where a path simulation found it.
struct SavedPlace {
    explicit SavedPlace(CInstance* i) : instance(i), x(i->i_x), y(i->i_y), direction(i->i_direction) {}
    // Runs on early returns as well. Just the position and direction are restored.
    ~SavedPlace()
    {
        instance->Instance_SetPosition(x, y);
        Instance_SetDirection(instance, direction);
    }
    CInstance* instance;
    float x, y, direction;
};

// The points a path simulation records, kept here and handed to the path in
// one go: the path would otherwise be resampled after every point. The
// running length sums the segments in the order the path's own sampling
// does, so it equals the path's length at every point.
class RecordedRoute {
public:
    // The instance must still stand at its starting place, which becomes the first point. The path
    // loses its earlier points here, even if the walk then fails.
    RecordedRoute(CPath* path, const CInstance* instance) : path_(path)
    {
        path_->ClearPoints();
        path_->SetKind(0);
        path_->SetClosed(false);
        Add(instance->i_x, instance->i_y);
    }
    void Add(float x, float y)
    {
        if (!points_.empty()) {
            const float dx = x - points_.back().x, dy = y - points_.back().y;
            length_ += std::sqrt(dx * dx + dy * dy);
        }
        points_.push_back({x, y, 100.0f});
    }
    float Length() const { return length_; }
    // Loads whatever was recorded, so a failed walk leaves its partial route in the path.
    ~RecordedRoute()
    {
        path_->LoadFromChunk(0, false, path_->GetPrecision(), points_.data(), int32_t(points_.size()));
    }

private:
    CPath* path_;
    std::vector<PathControlPoint> points_;
    float length_ = 0;
};

}  // namespace

void Motion_PotentialSettings(float maxRotation, float rotationStep, float aheadFactor, bool onSpot)
{
    // NaN is taken as 1 too: the angle loop must advance.
    auto atLeastOne = [](float v) { return v >= 1 ? v : 1.0f; };
    g_PotentialSettings = {atLeastOne(maxRotation), atLeastOne(rotationStep), atLeastOne(aheadFactor), onSpot};
}

bool Motion_IsFree(CInstance* instance, float x, float y, int32_t target, bool checkAll)
{
    // checkAll matters just for this target; for any other the test is whether the instance would
    // meet the target there.
    if (target == kAllInstances) return checkAll ? PlaceEmpty(instance, x, y, kAllInstances) : PlaceFree(instance, x, y);
    return !PlaceMeeting(instance, target, x, y);
}

float Motion_PointDirection(float x1, float y1, float x2, float y2)
{
    const float dx = x2 - x1, dy = y2 - y1;
    // Vertical directions return exact values, and two equal points give 0 instead of an arbitrary
    // angle.
    if (dx == 0) {
        if (dy > 0) return 270;
        if (dy < 0) return 90;
        return 0;
    }
    const float a = std::atan2(dy, dx) * 180.0f / kPiF;
    // atan2 is clockwise here because y grows downward, so the sign is flipped: an offset of
    // (10,10) gives 45 and returns 315, while (10,-10) returns 45.
    return a <= 0 ? -a : 360 - a;
}

bool Motion_TryDirection(float direction, CInstance* instance, float step, int32_t target, bool checkAll)
{
    const PotentialSettings& s = g_PotentialSettings;
    direction = Wrap(direction);
    float diff = std::fabs(direction - Wrap(instance->i_direction));
    // Takes the shorter way round: 350 against 10 differs by 340, which becomes 20 and passes a
    // maxRotation of 30.
    if (diff > 180) diff = 360 - diff;
    if (diff > s.maxRotation) return false;
    const float r = direction * kPiF / 180.0f;
    const float c = std::cos(r), sn = std::sin(r);
    const float x = instance->i_x, y = instance->i_y;
    // Two places must be free, the look-ahead probe and the step itself. With step 4 and
    // aheadFactor 3 the probe lies 12 away; points in between are not tested. The instance is not
    // turned or moved until both pass.
    if (!Motion_IsFree(instance, x + c * step * s.aheadFactor, y - sn * step * s.aheadFactor, target, checkAll))
        return false;
    const float nx = x + c * step, ny = y - sn * step;
    if (!Motion_IsFree(instance, nx, ny, target, checkAll)) return false;
    Instance_SetDirection(instance, direction);
    instance->Instance_SetPosition(nx, ny);
    return true;
}

bool Motion_LinearStep(CInstance* instance, float xGoal, float yGoal, float step, int32_t target, bool checkAll)
{
    if (OnGoal(instance, xGoal, yGoal)) return true;
    return LinearStepOnce(instance, xGoal, yGoal, step, target, checkAll);
}

bool Motion_PotentialStep(CInstance* instance, float xGoal, float yGoal, float step, int32_t target, bool checkAll)
{
    if (OnGoal(instance, xGoal, yGoal)) return true;
    // The last step goes straight to the goal and ignores maxRotation. It reports true even when
    // the goal is occupied and the instance stays.
    if (step >= Distance(instance->i_x, instance->i_y, xGoal, yGoal)) {
        if (Motion_IsFree(instance, xGoal, yGoal, target, checkAll)) MoveTo(instance, xGoal, yGoal);
        return true;
    }
    PotentialTurn(instance, xGoal, yGoal, step, target, checkAll);
    return false;
}

bool Motion_LinearPath(CInstance* instance, CPath* path, float xGoal, float yGoal, float step, int32_t target,
                       bool checkAll)
{
    // Written as a negation so that NaN is refused too. Returning before the route exists leaves
    // the path untouched.
    if (!path || !(step > 0)) return false;
    // Declared before the route, so it is destroyed after it: the points are stored first, then
    // the instance goes back.
    SavedPlace saved(instance);
    RecordedRoute route(path, instance);
    bool success = false;
    for (;;) {
        if (OnGoal(instance, xGoal, yGoal)) {
            success = true;
            break;
        }
        const float x = instance->i_x, y = instance->i_y;
        if (LinearStepOnce(instance, xGoal, yGoal, step, target, checkAll)) {
            success = true;
            break;
        }
        // A position that is not a number never reaches the goal nor stands still.
        if ((instance->i_x == x && instance->i_y == y) || !std::isfinite(instance->i_x) ||
            !std::isfinite(instance->i_y))
            break;
        route.Add(instance->i_x, instance->i_y);
    }
    if (success) route.Add(xGoal, yGoal);
    return success;
}

bool Motion_PotentialPath(CInstance* instance, CPath* path, float xGoal, float yGoal, float step, float factor,
                          int32_t target, bool checkAll)
{
    if (!path || !(factor >= 1) || !(step > 0)) return false;
    // Longest route accepted: factor 4 over a straight distance of 100 allows 400. A factor below
    // 1 is refused above, as no route is shorter than the straight line.
    const float limit = factor * Distance(instance->i_x, instance->i_y, xGoal, yGoal);
    // Without a finite limit the walk could never end.
    if (!std::isfinite(limit)) return false;
    SavedPlace saved(instance);
    RecordedRoute route(path, instance);
    float previous = route.Length();
    int32_t stalls = 0;
    for (;;) {
        if (OnGoal(instance, xGoal, yGoal)) break;
        if (step >= Distance(instance->i_x, instance->i_y, xGoal, yGoal)) {
            if (Motion_IsFree(instance, xGoal, yGoal, target, checkAll)) MoveTo(instance, xGoal, yGoal);
            break;
        }
        PotentialTurn(instance, xGoal, yGoal, step, target, checkAll);
        route.Add(instance->i_x, instance->i_y);
        const float length = route.Length();
        if (length > limit || !std::isfinite(length)) return false;
        // An unchanged length means the instance at most turned in place. The 101st such step in a
        // row gives up; at 30 degrees each that is more than eight full turns.
        stalls = length == previous ? stalls + 1 : 0;
        if (stalls >= kStallLimit) return false;
        previous = length;
    }
    // The goal closes the route even if it was occupied and the instance stopped short of it.
    route.Add(xGoal, yGoal);
    return true;
}
