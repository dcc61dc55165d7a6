// The instance's collision box: the axis-aligned box (kept in the instance,
// integers with right and bottom inclusive, recomputed when marked out of
// date) and the rotated box that rotated-rectangle sprites are tested with.
#pragma once

#include <cstdint>

class CInstance;
class CSprite;

// Four corners, in order (x1, y1), (x2, y1), (x2, y2), (x1, y2) of a local box.
struct BoxCorners {
    double x[4] = {0, 0, 0, 0};
    double y[4] = {0, 0, 0, 0};
};

// The sprite collisions use: the mask when it is 0 or more, else the sprite;
// null when that sprite does not exist.
CSprite* Instance_CollisionSprite(const CInstance* instance);
// The same, and null as well when it has no frames.
CSprite* Instance_CollisionSpriteWithFrames(const CInstance* instance);

// Recomputes the box from the collision sprite, position, scales and angle,
// sets the precise flag (512) from the sprite and clears the out-of-date flag
// (8); with updateTree the instance's tree entry moves.
void Instance_ComputeBBox(CInstance* instance, bool updateTree);
// The sprite's box turned by the image angle about the instance position.
void Instance_RotatedBox(const CInstance* instance, BoxCorners* out);
