/*
 * Gives callers of the shape-texture step a body that does nothing.
 */
#include "physics/startup_seam.h"

void Particles_CreateShapeTextures() {}
