// Emitters: regions of a particle system that emit particles at once
// (a burst) or every update (a stream).
//
// Emitter indices are positions in the system's emitter array; a destroyed
// emitter keeps its slot and record until Emitter_Create reuses the slot.
// Every operation needs a valid system and ignores a bad emitter quietly,
// except the stream's two warnings.
//
// Main thread only.
#pragma once

#include <cstdint>

struct CParticleSystem;

inline constexpr int32_t kEmitterShapeRectangle = 0;
inline constexpr int32_t kEmitterShapeEllipse = 1;
inline constexpr int32_t kEmitterShapeDiamond = 2;
inline constexpr int32_t kEmitterShapeLine = 3;

int32_t Emitter_Create(int32_t system);  // -1 for a bad system
void Emitter_Destroy(int32_t system, int32_t emitter);
void Emitter_DestroyAll(int32_t system);
bool Emitter_Exists(int32_t system, int32_t emitter);
void Emitter_Clear(int32_t system, int32_t emitter);
void Emitter_SetRegion(int32_t system, int32_t emitter, float xMin, float xMax, float yMin, float yMax,
                       int32_t shape, int32_t distribution);
// Sets the stream of any slot within the array, in use or not; the update
// emits only from slots in use.
void Emitter_Stream(int32_t system, int32_t emitter, int32_t type, int32_t number);
// Emits at once; -k emits one particle with a chance of one in k.
void Emitter_Burst(int32_t system, int32_t emitter, int32_t type, int32_t number);

// Frees every emitter record of the system (it must be valid).
void Emitters_Free(CParticleSystem& system);
// Emitters in use across all systems.
int32_t Emitters_CountLive();
