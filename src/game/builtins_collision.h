// The collision, placement, position, distance and geometry built-ins of the
// game family: thin handlers over the query back ends (collision_queries.h)
// and the geometry tests (collision_geometry.h). Instance results are ids as reals, -4 when
// nothing is found; truth results are the reals 1 and 0 (position_meeting
// answers a bool value).
#pragma once

#include <cstdint>

// Registers the collision and geometry built-ins (part of the game family).
void InitCollisionFunctions();
