#include "physics/startup_seam.h"

void Particles_Init() {}
void Path_InitTable() {}
void Particles_CreateShapeTextures() {}
void MotionGrids_Shutdown() {}
void Particles_Shutdown() {}
