// Stand-in until particle drawing, paths and motion planning are built: no
// shape textures, and the path and grid tables are empty and stay empty.
#pragma once

void Path_InitTable();
void Particles_CreateShapeTextures();
void MotionGrids_Shutdown();
