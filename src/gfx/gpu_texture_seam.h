// Stand-in until the back end's textures are built: a texture is just its
// device handle, binding sends it to the device stage and remembers which
// stages hold one (the sampler state of an empty stage waits until a texture
// is bound there), and `mipenable` is not read since no texture has mips.
#pragma once

#include <cstdint>

#include "platform/gpu.h"

struct GPUTexture {
    gpu::Handle texture = 0;
};

namespace Graphics {
// Binds `texture` (null: none) on `stage` 0-7; counts a texture bind when the
// stage's texture changes, and marks the stage's sampler dirty when a texture
// arrives on an empty stage.
void SetTexture(int stage, GPUTexture* texture);
bool IsTextureBound(int stage);
// Drops the stage bindings (the device went away).
void ForgetBoundTextures();
}  // namespace Graphics
