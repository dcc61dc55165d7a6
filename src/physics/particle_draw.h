// Drawing particle systems: each particle as its type's sprite, else as one of
// the fourteen built-in shapes (the game's "pt_shape_*" embedded images when it
// carries them, else the program's own 64 x 64 images as plain quads).
//
// Main thread only, inside a frame's drawing.
#pragma once

#include <cstdint>

struct CParticleSystem;

inline constexpr int32_t kParticleShapeCount = 14;

// Start-up, once the graphics device exists: the fallback shape textures
// (built-in images 1 to 14) and the texture of built-in image 16.
void Particle_CreateTextures();
// Shutdown: frees the textures Particle_CreateTextures made.
void ParticleTextures_Free();
// While the data file is read, after its embedded images: for each shape the
// first embedded image whose name contains the shape's name, when that image
// is one of the file's texture-page entries.
void ParticleShapes_Create();
// Forgets the shape entries (the data file is going away).
void ParticleShapes_Clear();

// part_system_drawit: every particle, oldest first when the system draws old
// to new, newest first otherwise; the automatic-draw flag is not consulted.
void ParticleSystem_Draw(int32_t system);
// The room draw's entry: draws the system when its automatic draw is on.
void ParticleSystem_DrawIfVisible(int32_t system);
// Particles first, first + step, ... up to but not including end. A dead
// particle or an unusable shape or sprite ends the system's drawing; the
// blend mode is normal again afterwards.
void ParticleSystem_DrawRange(CParticleSystem& system, int32_t first, int32_t end, int32_t step);

// For games without layers, over the systems whose automatic draw is on.
inline constexpr float kNoParticleDepth = -1000000000.0f;
// The greatest depth, kNoParticleDepth when there is none.
float ParticleSystems_MaxDepth();
// The greatest depth strictly below `depth`, kNoParticleDepth when none.
float ParticleSystems_NextDepthBelow(float depth);
// Draws, in table order, every such system within 0.01 of `depth`.
void ParticleSystems_DrawAtDepth(float depth);
