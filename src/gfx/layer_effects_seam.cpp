#include "gfx/layer_effects_seam.h"

void EffectsManager_StepLayerEffects() {}
