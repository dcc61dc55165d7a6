#include "physics/startup_seam.h"

void Path_InitTable() {}
void Particles_CreateShapeTextures() {}
void MotionGrids_Shutdown() {}
