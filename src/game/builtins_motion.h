// The motion, path and motion-planning built-ins of the game family: they
// move self (instance_move.h, the motion setters), start and end path
// following, and wrap the motion-planning grids and planners.
#pragma once

// Registers the motion, path and motion-planning built-ins (part of the game
// family).
void InitMotionFunctions();
