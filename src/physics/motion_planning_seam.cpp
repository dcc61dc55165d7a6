/*
 * Answers every motion-planning call with a constant and reads no argument, so null instances or
 * paths and any index are accepted. No state is kept, and calls may come in any order. The
 * functions have the same signatures as those in motion_grid.cpp and motion_step.cpp, so one
 * program cannot link this file together with either.
 */
#include "physics/motion_planning_seam.h"

int32_t MotionGrid_Create(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) { return -1; }
void MotionGrid_Destroy(int32_t) {}
void MotionGrid_ClearAll(int32_t) {}
void MotionGrid_ClearCell(int32_t, int32_t, int32_t) {}
void MotionGrid_ClearRectangle(int32_t, int32_t, int32_t, int32_t, int32_t) {}
void MotionGrid_AddCell(int32_t, int32_t, int32_t) {}
void MotionGrid_AddRectangle(int32_t, int32_t, int32_t, int32_t, int32_t) {}
void MotionGrid_AddInstances(int32_t, CInstance*, bool) {}
// The same value marks a forbidden cell, so a caller sees every cell as blocked.
int32_t MotionGrid_GetCell(int32_t, int32_t, int32_t) { return -1; }
bool MotionGrid_Path(int32_t, CPath*, int32_t, int32_t, int32_t, int32_t, bool) { return false; }
void MotionGrid_Draw(int32_t) {}
void MotionGrid_ToDsGrid(int32_t, int32_t) {}

bool Motion_LinearPath(CInstance*, CPath*, float, float, float, int32_t, bool) { return false; }
bool Motion_LinearStep(CInstance*, float, float, float, int32_t, bool) { return false; }
bool Motion_PotentialPath(CInstance*, CPath*, float, float, float, float, int32_t, bool) { return false; }
bool Motion_PotentialStep(CInstance*, float, float, float, int32_t, bool) { return false; }
void Motion_PotentialSettings(float, float, float, bool) {}
