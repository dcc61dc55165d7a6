// Effects: ready-made particle bursts (explosion, ring, ellipse, firework,
// smoke, rising smoke, star, spark, flare, cloud, rain, snow) in three sizes,
// made of ordinary particles of 35 ordinary types in two ordinary systems of
// their own, one drawn above everything and one below.
//
// Main thread only.
#pragma once

#include <cstdint>

// Kinds 0..11 (ef_explosion .. ef_snow); sizes 0 small, 2 large, any other
// value medium. Makes the systems and types when needed; another kind makes
// no particle.
void Effect_Create(bool above, int32_t kind, float x, float y, int32_t size, int32_t colour);
// Removes every particle of both effect systems (effect_clear, room start).
void Effects_Clear();
// Speeds and increments are multiplied, and lives divided, by this: 1 at 30
// frames per second or below, falling as the game's speed rises above 30.
float EffectSpeedFactor();
