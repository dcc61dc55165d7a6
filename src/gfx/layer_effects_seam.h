// Stand-in until layer effects are built: they have nothing to step.
#pragma once

// The step callbacks of layer effects.
void EffectsManager_StepLayerEffects();
