// The effects manager: creates layer effects from their descriptions, sets
// up the effects of every room layer at start-up, steps them once a frame,
// and holds the neutral instance under which effect constructors run.
#pragma once

#include <cstdint>

#include "gfx/effect_info.h"
#include "gfx/effect_instance.h"

class CInstance;
class CRoom;
struct RoomLayer;

namespace EffectsManager {
// A new effect of the named kind, or null (no name, kind 0, no constructor
// script or no shader of the target's name).
EffectInstance* CreateEffect(const char* name);
// The step pass over the room's layers with effects (null: the current
// room); each instance steps at most once per pass.
void StepLayerEffects(CRoom* room = nullptr);
// Creates and attaches the effect of one layer (stored settings, else an
// "effect_" / "filter_" name).
void SetupLayerEffect(CRoom* room, RoomLayer* layer);
// Start-up, once the rooms exist: the effect-context instance and the
// effects of every room layer.
void Init();
// Program end: every description, the effect-context instance, and the
// game shaders' table.
void Shutdown();
// The self of effect constructor scripts; null outside Init..Shutdown.
CInstance* ContextInstance();
// Passes so far.
int32_t StepCounter();
}  // namespace EffectsManager

// Frees the surfaces of filter hosts the collector destroyed without their
// dispose call (main thread; the step pass calls it).
void FilterHost_FreeOrphanSurfaces();
// Drops them without freeing (the surfaces went with the display).
void FilterHost_ForgetOrphanSurfaces();
