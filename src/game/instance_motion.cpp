/*
 * Keeps an instance's direction and speed in step with its hspeed and vspeed. A setter writes one
 * side and then calls the compute function that rebuilds the other, and both compute functions end
 * in MarkMoved. Friction works on the speed and gravity on the components, in that order. Since y
 * grows downwards while angles turn counterclockwise, each sine is subtracted.
 */
#include "game/instance_motion.h"

#include <cmath>

#include "core/angles.h"
#include "game/instance.h"
#include "game/instance_pass_notes.h"
#include "game/instance_tree.h"

namespace {

constexpr double kSnap = 0.0001;

// Within 0.0001 of the nearest whole number: that number.
float Snap(double v)
{
    const double nearest = std::nearbyint(v);
    return static_cast<float>(std::fabs(v - nearest) < kSnap ? nearest : v);
}

// Every write of hspeed and vspeed ends here.
void MarkMoved(CInstance* instance)
{
    InstancePassNotes_Motion();
    instance->flags |= kInstBoxDirty;
    InstanceTree_QueueUpdate(instance);
}

}  // namespace

float Motion_Radians(float degrees) { return degrees * kPiF / 180.0f; }

void Instance_ComputeDirectionSpeed(CInstance* instance)
{
    const float h = instance->i_hspeed;
    const float v = instance->i_vspeed;
    double direction;
    // With both components 0 the direction becomes 0, so the old heading is lost here.
    if (h == 0.0f) {
        direction = v > 0.0f ? 270.0 : (v < 0.0f ? 90.0 : 0.0);
    } else {
        const double a = std::atan2(static_cast<double>(v), static_cast<double>(h)) * 180.0 / kPiF;
        // Turns the y-down angle into 0 .. 360: h = 1, v = 1 gives a = 45 and direction 315; h =
        // 1, v = -1 gives a = -45 and direction 45.
        direction = a > 0.0 ? 360.0 - a : -a;
    }
    // Snapping can yield 360 itself, which fmod brings back to 0: 359.99995 becomes 360, then 0.
    instance->i_direction = std::fmod(Snap(direction), 360.0f);
    instance->i_speed = Snap(std::sqrt(static_cast<double>(h) * h + static_cast<double>(v) * v));
    MarkMoved(instance);
}

void Instance_ComputeHVSpeed(CInstance* instance)
{
    // The direction is only read, so an instance whose speed is set to 0 keeps its heading.
    const double r = Motion_Radians(instance->i_direction);
    instance->i_hspeed = Snap(std::cos(r) * instance->i_speed);
    instance->i_vspeed = Snap(-std::sin(r) * instance->i_speed);
    MarkMoved(instance);
}

void Instance_SetDirection(CInstance* instance, float direction)
{
    float d = std::fmod(direction, 360.0f);
    // fmod keeps the sign of its input: -450 leaves -90, which becomes 270.
    if (d < 0.0f) d += 360.0f;
    instance->i_direction = d;
    Instance_ComputeHVSpeed(instance);
}

void Instance_SetSpeed(CInstance* instance, float speed)
{
    if (speed == instance->i_speed) return;
    instance->i_speed = speed;
    Instance_ComputeHVSpeed(instance);
}

void Instance_SetHSpeed(CInstance* instance, float hspeed)
{
    if (hspeed == instance->i_hspeed) return;
    instance->i_hspeed = hspeed;
    Instance_ComputeDirectionSpeed(instance);
}

void Instance_SetVSpeed(CInstance* instance, float vspeed)
{
    if (vspeed == instance->i_vspeed) return;
    instance->i_vspeed = vspeed;
    Instance_ComputeDirectionSpeed(instance);
}

void Instance_ApplyFrictionGravity(CInstance* instance)
{
    if (instance->i_friction != 0.0f) {
        const float speed = instance->i_speed;
        const float slowed = speed > 0.0f ? speed - instance->i_friction : speed + instance->i_friction;
        bool set = false;
        // With friction 2 a speed of 5 goes 3, 1, 0: the last step would give -1, a change of
        // sign, so it stops. A negative speed rises towards 0 in the same way.
        if ((speed > 0.0f && slowed < 0.0f) || (speed < 0.0f && slowed > 0.0f)) {
            instance->i_speed = 0.0f;  // friction stops, it never reverses
            set = true;
        } else if (speed != 0.0f && speed != slowed) {
            instance->i_speed = slowed;
            set = true;
        }
        if (set) Instance_ComputeHVSpeed(instance);
    }
    if (instance->i_gravity != 0.0f) {
        const double r = Motion_Radians(instance->i_gravitydir);
        instance->i_hspeed = static_cast<float>(instance->i_hspeed + std::cos(r) * instance->i_gravity);
        instance->i_vspeed = static_cast<float>(instance->i_vspeed - std::sin(r) * instance->i_gravity);
        Instance_ComputeDirectionSpeed(instance);
    }
}

void Instance_AddMotion(CInstance* instance, float direction, float speed)
{
    const double r = Motion_Radians(direction);
    instance->i_hspeed = static_cast<float>(instance->i_hspeed + std::cos(r) * speed);
    instance->i_vspeed = static_cast<float>(instance->i_vspeed - std::sin(r) * speed);
    Instance_ComputeDirectionSpeed(instance);
}
