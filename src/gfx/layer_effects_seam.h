// Stand-in until layer effects are built: they have nothing to step.
#pragma once

#include <cstdint>

// The step callbacks of layer effects.
void EffectsManager_StepLayerEffects();

struct RValue;
// Calls the method `name` ("layer_begin", "layer_end") of the effect host
// held by a layer's effect value with the layer id. Minimal: no value is an
// effect yet, so there is nothing to call.
void LayerEffect_CallHook(const RValue& effect, const char* name, int32_t layerId);
