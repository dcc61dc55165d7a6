/*
 * Moves an instance, or turns its velocity, after testing positions with Free, which chooses
 * between PlaceFree and PlaceEmpty. The stepping functions turn the direction into a step of one
 * pixel, while the bounce tests where the velocity would lead. Wrapping and random placement need
 * the current room and do nothing without one. StepCount and RoundedInt bring NaN and huge values
 * into range before they are used as integers.
 */
#include "game/instance_move.h"

#include <cmath>
#include <cstdint>

#include "game/collision_queries.h"
#include "game/instance.h"
#include "game/instance_bbox.h"
#include "game/instance_motion.h"
#include "game/run_state.h"
#include "room/room.h"
#include "vm/math_ops.h"

namespace {

bool Free(CInstance* self, float x, float y, bool all)
{
    return all ? PlaceEmpty(self, x, y, -3) : PlaceFree(self, x, y);
}

// In the default rounding mode halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
float Round(float v) { return std::nearbyint(v); }

// maxdist rounded, 1,000 when it is 0 or less; NaN takes no step and huge
// values stop at the 32-bit range.
int64_t StepCount(float maxDistance)
{
    // Tested before rounding, so 0 means 1,000 steps while 0.4 rounds to 0 and takes none.
    if (maxDistance <= 0) return 1000;
    if (!(maxDistance == maxDistance)) return 0;
    const double r = std::nearbyint(static_cast<double>(maxDistance));
    return r >= 2147483647.0 ? 2147483647 : static_cast<int64_t>(r);
}

// cos and sin of the angle in double, rounded to float.
float Cos(float degrees) { return static_cast<float>(std::cos(static_cast<double>(Motion_Radians(degrees)))); }
float Sin(float degrees) { return static_cast<float>(std::sin(static_cast<double>(Motion_Radians(degrees)))); }

// A rounded float as a 64-bit integer, saturating; NaN is 0.
int64_t RoundedInt(double v)
{
    if (!(v == v)) return 0;
    const double r = std::nearbyint(v);
    // The limits lie just inside the 64-bit range, beyond which the cast would be undefined.
    // Saturating at half the range lets one saturated value be subtracted from another without
    // overflow.
    if (r <= -9.2e18) return INT64_MIN / 2;
    if (r >= 9.2e18) return INT64_MAX / 2;
    return static_cast<int64_t>(r);
}

}  // namespace

void MoveContact(CInstance* self, float direction, float maxDistance, bool all)
{
    const int64_t steps = StepCount(maxDistance);
    const float dx = Cos(direction), dy = -Sin(direction);
    if (!Free(self, self->i_x, self->i_y, all)) return;
    for (int64_t s = 0; s < steps; ++s) {
        const float x = self->i_x + dx, y = self->i_y + dy;
        // Tested before the move, so self stops on the last free position: from x = 10 towards
        // direction 0 with x = 12 blocked, it ends at 11.
        if (!Free(self, x, y, all)) return;
        self->Instance_SetPosition(x, y);
    }
}

void MoveOutside(CInstance* self, float direction, float maxDistance, bool all)
{
    const int64_t steps = StepCount(maxDistance);
    const float dx = Cos(direction), dy = -Sin(direction);
    if (Free(self, self->i_x, self->i_y, all)) return;
    for (int64_t s = 0; s < steps; ++s) {
        // Moves first and tests afterwards, so when the steps run out self stays where the last
        // one left it, still not free.
        self->Instance_SetPosition(self->i_x + dx, self->i_y + dy);
        if (Free(self, self->i_x, self->i_y, all)) return;
    }
}

void MoveBounce(CInstance* self, bool advanced, bool all)
{
    bool collided = false;
    if (!Free(self, self->i_x, self->i_y, all)) {
        // Overlapping already, so the tests below start from the previous position.
        self->Instance_SetPosition(self->i_xprevious, self->i_yprevious);
        collided = true;
    }
    const float x = self->i_x, y = self->i_y;
    if (!advanced) {
        const float hs = self->i_hspeed, vs = self->i_vspeed;
        const bool h = Free(self, x + hs, y, all);
        const bool v = Free(self, x, y + vs, all);
        const bool d = Free(self, x + hs, y + vs, all);
        // A blocked axis has its own component reversed. When each axis is free alone but the
        // diagonal is not, self is heading into a corner and both are reversed.
        if (!h) {
            Instance_SetHSpeed(self, -hs);
            if (!v) Instance_SetVSpeed(self, -vs);
        } else if (v) {
            if (!d) {
                Instance_SetHSpeed(self, -hs);
                Instance_SetVSpeed(self, -vs);
            }
        } else {
            Instance_SetVSpeed(self, -vs);
        }
        return;
    }
    const float speed = self->i_speed;
    // The heading is rounded to tens, so 47 searches from 50: d1 goes down from there and d2 up,
    // each until its first free angle.
    const float base = Round(self->i_direction / 10.0f) * 10.0f;
    auto freeTowards = [&](float angle) { return Free(self, x + Cos(angle) * speed, y - Sin(angle) * speed, all); };
    float d1 = base;
    for (int i = 1; i <= 35; ++i) {
        d1 = base - 10.0f * static_cast<float>(i);
        if (freeTowards(d1)) break;
        collided = true;
    }
    float d2 = base;
    bool found = false;
    for (int j = 1; j <= 35; ++j) {
        d2 = base + 10.0f * static_cast<float>(j);
        if (freeTowards(d2)) {
            found = true;
            break;
        }
        collided = true;
    }
    if (found && !collided) return;
    // Mirrors the heading about the two free angles: base 270 onto a floor with 180 and 360 free
    // gives 180 + 360 + 180 - 270 = 450, wrapped to 90. If no angle is free, d1 and d2 end 350
    // either side of base and self turns straight back.
    Instance_SetDirection(self, d1 + d2 + 180.0f - base);
}

void MoveTowardsPoint(CInstance* self, float x, float y, float speed)
{
    // The offset to the point serves as a velocity just to obtain the direction. The speed must
    // come last, as the component setters overwrite it: an offset of (3, 4) has speed 5, and speed
    // 10 then makes it (6, 8).
    Instance_SetHSpeed(self, x - self->i_x);
    Instance_SetVSpeed(self, y - self->i_y);
    Instance_SetSpeed(self, speed);
}

void MoveSnap(CInstance* self, float hsnap, float vsnap)
{
    float x = self->i_x, y = self->i_y;
    // With hsnap 16, x = 37 gives 2.3, rounded to 2, so 32. A snap of 0 or less leaves the axis
    // alone and is never divided by.
    if (hsnap > 0) x = Round(x / hsnap) * hsnap;
    if (vsnap > 0) y = Round(y / vsnap) * vsnap;
    self->Instance_SetPosition(x, y);
}

void MoveWrap(CInstance* self, bool horizontal, bool vertical, float margin)
{
    const CRoom* room = g_RunState.currentRoom;
    if (!room) return;
    const float w = static_cast<float>(room->width), h = static_cast<float>(room->height);
    if (horizontal) {
        // One span is the room plus both margins: width 640 and margin 16 take x = -20 to 652. A
        // single call shifts by one span, however far out self is.
        if (self->i_x < -margin) self->Instance_SetPosition(self->i_x + w + 2 * margin, self->i_y);
        if (self->i_x > w + margin) self->Instance_SetPosition(self->i_x - w - 2 * margin, self->i_y);
    }
    if (vertical) {
        if (self->i_y < -margin) self->Instance_SetPosition(self->i_x, self->i_y + h + 2 * margin);
        if (self->i_y > h + margin) self->Instance_SetPosition(self->i_x, self->i_y - h - 2 * margin);
    }
}

void MoveRandom(CInstance* self, int32_t hsnap, int32_t vsnap)
{
    const CRoom* room = g_RunState.currentRoom;
    if (!room) return;
    int64_t xmin = 0, ymin = 0, xmax = room->width, ymax = room->height;
    if (Instance_CollisionSprite(self)) {
        // The bounds below are derived from the box, so an outdated one is recomputed first.
        if (self->flags & kInstBoxDirty) Instance_ComputeBBox(self, true);
        const int32_t* b = self->i_bbox;
        // Shifts the room's edges by the distance from origin to box: x = 100 with a box from 84
        // to 116 in a room 640 wide gives 16 .. 624.
        xmin = RoundedInt(static_cast<double>(self->i_x) - b[0]);
        ymin = RoundedInt(static_cast<double>(self->i_y) - b[1]);
        xmax = RoundedInt(static_cast<double>(room->width) + self->i_x - b[2]);
        ymax = RoundedInt(static_cast<double>(room->height) + self->i_y - b[3]);
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        double x = static_cast<double>(Random_Int64(xmax - xmin) + xmin);
        double y = static_cast<double>(Random_Int64(ymax - ymin) + ymin);
        if (hsnap > 0) x = hsnap * std::floor(x / hsnap);
        if (vsnap > 0) y = vsnap * std::floor(y / vsnap);
        if (PlaceFree(self, static_cast<float>(x), static_cast<float>(y))) {
            self->Instance_SetPosition(static_cast<float>(x), static_cast<float>(y));
            return;
        }
    }
}
