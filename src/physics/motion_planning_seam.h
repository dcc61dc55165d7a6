// Stand-in until motion-planning grids and planners are built: no grid is
// ever made (creation answers -1, every other grid operation does nothing or
// answers its "outside" value) and every planner reports failure without
// moving the instance or touching the path.
#pragma once

#include <cstdint>

class CInstance;
class CPath;

int32_t MotionGrid_Create(int32_t left, int32_t top, int32_t columns, int32_t rows, int32_t cellWidth,
                          int32_t cellHeight);
void MotionGrid_Destroy(int32_t id);
void MotionGrid_ClearAll(int32_t id);
void MotionGrid_ClearCell(int32_t id, int32_t column, int32_t row);
void MotionGrid_ClearRectangle(int32_t id, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void MotionGrid_AddCell(int32_t id, int32_t column, int32_t row);
void MotionGrid_AddRectangle(int32_t id, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void MotionGrid_AddInstances(int32_t id, CInstance* instance, bool precise);
// The cell's value; -1 outside (or without the grid).
int32_t MotionGrid_GetCell(int32_t id, int32_t column, int32_t row);
bool MotionGrid_Path(int32_t id, CPath* path, int32_t xStart, int32_t yStart, int32_t xGoal, int32_t yGoal,
                     bool diagonal);
void MotionGrid_Draw(int32_t id);
void MotionGrid_ToDsGrid(int32_t grid, int32_t dsGrid);

// True when the goal is reached or a path was made.
bool Motion_LinearPath(CInstance* instance, CPath* path, float xGoal, float yGoal, float step, int32_t target,
                       bool checkAll);
bool Motion_LinearStep(CInstance* instance, float xGoal, float yGoal, float step, int32_t target, bool checkAll);
bool Motion_PotentialPath(CInstance* instance, CPath* path, float xGoal, float yGoal, float step, float factor,
                          int32_t target, bool checkAll);
bool Motion_PotentialStep(CInstance* instance, float xGoal, float yGoal, float step, int32_t target, bool checkAll);
void Motion_PotentialSettings(float maxRotation, float rotationStep, float lookAhead, bool onSpot);
