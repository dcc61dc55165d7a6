// Stepping an instance toward a goal while testing for collisions: straight
// (linear) or by turning away from obstacles around the goal direction
// (potential field). The path forms simulate the steps, record the positions
// in a path and put the instance back where it was.
#pragma once

#include <cstdint>

class CInstance;
class CPath;

struct PotentialSettings {
    float maxRotation = 30;   // degrees per step; also the turn on the spot
    float rotationStep = 10;  // increment of the angles tried on each side
    float aheadFactor = 3;    // the look-ahead probe lies this many steps ahead
    bool onSpot = true;       // turn by maxRotation when no direction is free
};
extern PotentialSettings g_PotentialSettings;

// Each number is stored as at least 1.
void Motion_PotentialSettings(float maxRotation, float rotationStep, float aheadFactor, bool onSpot);
// Target -3: every instance (check all) or the solid ones; else an object.
bool Motion_IsFree(CInstance* instance, float x, float y, int32_t target, bool checkAll);
float Motion_PointDirection(float x1, float y1, float x2, float y2);
bool Motion_TryDirection(float direction, CInstance* instance, float step, int32_t target, bool checkAll);

// True when the goal counts as reached (or, for the path forms, a path to
// it was made).
bool Motion_LinearStep(CInstance* instance, float xGoal, float yGoal, float step, int32_t target, bool checkAll);
bool Motion_PotentialStep(CInstance* instance, float xGoal, float yGoal, float step, int32_t target, bool checkAll);
bool Motion_LinearPath(CInstance* instance, CPath* path, float xGoal, float yGoal, float step, int32_t target,
                       bool checkAll);
bool Motion_PotentialPath(CInstance* instance, CPath* path, float xGoal, float yGoal, float step, float factor,
                          int32_t target, bool checkAll);
