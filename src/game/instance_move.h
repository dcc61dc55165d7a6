// Moving self by the placement tests: into contact, out of collisions,
// bouncing, towards a point, snapping, wrapping round the room and random
// placement. "Free" is PlaceFree (solid instances only) or, with `all`,
// PlaceEmpty against every instance. Positions change through
// Instance_SetPosition and velocities through the motion setters, so boxes and
// the instance tree follow. Self must be an instance (the callers check).
#pragma once

#include <cstdint>

class CInstance;

// Steps one pixel at a time towards `direction` while the next position is
// free: at most maxdist (rounded) steps, 1,000 when maxdist <= 0; nothing when
// the start is not free.
void MoveContact(CInstance* self, float direction, float maxDistance, bool all);
// Steps towards `direction` until the position is free (same step count);
// nothing when the start is free.
void MoveOutside(CInstance* self, float direction, float maxDistance, bool all);
// Bounces off what is not free: the simple form reverses hspeed and/or vspeed,
// the advanced form searches the free directions 10 degrees apart.
void MoveBounce(CInstance* self, bool advanced, bool all);
void MoveTowardsPoint(CInstance* self, float x, float y, float speed);
// Rounds x to a multiple of hsnap (> 0) and y of vsnap (> 0).
void MoveSnap(CInstance* self, float hsnap, float vsnap);
// Wraps the position round the current room, `margin` beyond its edges.
void MoveWrap(CInstance* self, bool horizontal, bool vertical, float margin);
// Up to 100 random positions inside the room (snapped when hsnap / vsnap > 0);
// moves to the first free one, else stays.
void MoveRandom(CInstance* self, int32_t hsnap, int32_t vsnap);
