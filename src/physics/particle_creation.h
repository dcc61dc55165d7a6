// Creating and initialising particles, and the random sampling every particle
// range and emitter region shares.
//
// Sampling draws from the core generator only, in a fixed order, so a seeded
// game repeats its particles exactly. Arithmetic is single precision except
// where a step is stated to run in double.
//
// Main thread only.
#pragma once

#include <cstdint>

struct CParticle;

inline constexpr int32_t kDistributionLinear = 0;
inline constexpr int32_t kDistributionGaussian = 1;
inline constexpr int32_t kDistributionInverseGaussian = 2;

// Appends `number` particles of the type at (x, y); none for number <= 0.
// A bad system or type writes its warning and creates nothing.
void Particles_Create(int32_t system, float x, float y, int32_t type, int32_t number);
// The same, each particle then taking the given colour (two- and three-colour
// types recompute theirs at the next update).
void Particles_CreateColour(int32_t system, float x, float y, int32_t type, int32_t colour, int32_t number);
// Fills one particle of a valid type.
void Particle_Init(float x, float y, int32_t type, CParticle& particle);
// The colour from the type, age and life; draws at creation for modes 3 to 5.
int32_t Particle_ComputeColour(const CParticle& particle);
// A sample between minimum and maximum; the minimum when the range is empty.
// Distribution 1 is a gaussian, 2 its inverse, anything else linear.
float Particle_RandomInRange(float minimum, float maximum, int32_t distribution);
