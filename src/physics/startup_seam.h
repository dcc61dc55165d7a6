// Stand-in until particles, paths and motion planning are built: their tables
// are empty and stay empty.
#pragma once

void Particles_Init();
void Path_InitTable();
void Particles_CreateShapeTextures();
void MotionGrids_Shutdown();
void Particles_Shutdown();
