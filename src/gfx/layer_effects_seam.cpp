/*
 * Gives both effect calls empty bodies, so calling them changes nothing.
 */
#include "gfx/layer_effects_seam.h"

void EffectsManager_StepLayerEffects() {}
void LayerEffect_CallHook(const RValue&, const char*, int32_t) {}
