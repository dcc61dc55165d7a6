// Stand-in until particle drawing is built: no particle system is ever
// visible, so the room draw's depth merge never waits on one.
#pragma once

#include <cstdint>

// Draws the system when it draws automatically. Minimal: nothing.
void ParticleSystem_DrawIfVisible(int32_t systemId);
// The greatest depth of a visible particle system; below -1e9 when none.
float Particles_GreatestDepth();
// The next particle depth below `depth`; below -1e9 when none.
float Particles_NextDepthBelow(float depth);
// Draws the systems at that depth. Minimal: nothing.
void Particles_DrawAtDepth(float depth);
