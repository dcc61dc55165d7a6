// Instance motion: the two coupled descriptions of an instance's velocity (a
// direction in degrees with a speed, and a horizontal and vertical speed),
// friction and gravity, motion_add, and path following.
//
// Every recomputation marks the bounding box out of date and queues an
// instance-tree update. Computed direction, speed and component values within
// 0.0001 of a whole number are snapped to it, so that direction 90 gives an
// hspeed of exactly 0. Main thread only.
#pragma once

#include <cstdint>

class CInstance;

// Degrees to radians in single precision, with pi as 3.1415927.
float Motion_Radians(float degrees);

// Direction and speed from hspeed and vspeed.
void Instance_ComputeDirectionSpeed(CInstance* instance);
// Hspeed and vspeed from direction and speed.
void Instance_ComputeHVSpeed(CInstance* instance);
// Wraps into 0 .. 360 and recomputes the components even when unchanged.
void Instance_SetDirection(CInstance* instance, float direction);
// These three recompute only on a change.
void Instance_SetSpeed(CInstance* instance, float speed);
void Instance_SetHSpeed(CInstance* instance, float hspeed);
void Instance_SetVSpeed(CInstance* instance, float vspeed);
// One frame of friction and gravity.
void Instance_ApplyFrictionGravity(CInstance* instance);
// Adds a velocity of `speed` towards `direction`; the position stays.
void Instance_AddMotion(CInstance* instance, float direction, float speed);

// Starts following a path (a negative index ends path following). A missing
// path, one of length 0 or a negative scale leave the path index -1.
void Instance_StartPath(CInstance* instance, int32_t path, float speed, float scale, float orientation,
                        bool relative, int32_t endAction);
// One frame of path following; true when an end was reached with a path
// speed other than 0 (the caller raises the End Of Path event).
bool Instance_AdvancePath(CInstance* instance);

// The path fields; each makes the path block when absent. Positions clamp to
// 0 .. 1.
void Instance_SetPathIndex(CInstance* instance, int32_t path);
void Instance_SetPathPosition(CInstance* instance, float position);
void Instance_SetPathPositionPrevious(CInstance* instance, float position);
void Instance_SetPathSpeed(CInstance* instance, float speed);
void Instance_SetPathScale(CInstance* instance, float scale);
void Instance_SetPathOrientation(CInstance* instance, float orientation);
void Instance_SetPathEndAction(CInstance* instance, int32_t action);
void Instance_SetPathXOffset(CInstance* instance, float offset);
void Instance_SetPathYOffset(CInstance* instance, float offset);
void Instance_SetTimelineIndex(CInstance* instance, int32_t timeline);
