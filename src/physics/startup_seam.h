// Stand-in until particle drawing is built: no shape textures.
#pragma once

void Particles_CreateShapeTextures();
