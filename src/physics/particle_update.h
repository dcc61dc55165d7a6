// The particle update: once per frame every system whose automatic-update
// flag is set advances one step; part_system_update advances one on demand.
//
// A step ages every particle and lets it spawn (death and step particles),
// removes the dead keeping the order of the living, moves the survivors,
// updates their size, colour and alpha, and then lets every streaming emitter
// emit. Everything counts in steps; nothing is scaled by the frame time.
// Arithmetic is single precision; sines and cosines are taken in double and
// stored as floats.
//
// Main thread only, inside the frame.
#pragma once

#include <cstdint>

// Particles one system may create by spawning within one pass. Chains that
// never end inside a pass (a cycle of step types, a type that spawns itself
// on a death at life 1) stop spawning here instead of running forever.
inline constexpr int64_t kParticleSpawnBudget = 1000000;

void Particles_UpdateAll();
// Ages and spawns, moves, updates the looks, then emits the streams. A bad
// index does nothing.
void ParticleSystem_Update(int32_t system);

// The passes of one step; each skips the motion and looks of particles whose
// type no longer exists (they still age and die).
void Particles_AgeAndSpawn(int32_t system);
void Particles_Move(int32_t system);
void Particles_UpdateLooks(int32_t system);
