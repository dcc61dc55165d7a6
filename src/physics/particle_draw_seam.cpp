/*
 * Particle depths are always reported as -2e9, and both draw functions do nothing.
 */
#include "physics/particle_draw_seam.h"

namespace {
constexpr float kNoParticles = -2e9f;
}

void ParticleSystem_DrawIfVisible(int32_t) {}
float Particles_GreatestDepth() { return kNoParticles; }
float Particles_NextDepthBelow(float) { return kNoParticles; }
void Particles_DrawAtDepth(float) {}
