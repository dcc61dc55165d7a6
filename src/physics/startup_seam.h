// Minimal: what start-up and shutdown ask of particles, paths and motion
// planning, until they are built: the tables are empty and stay empty.
#pragma once

void Particles_Init();
void Path_InitTable();
void Particles_CreateShapeTextures();
void MotionGrids_Shutdown();
void Particles_Shutdown();
