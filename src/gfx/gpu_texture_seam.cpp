/*
 * Binds textures to device stages and remembers in s_bound what each stage holds, so that a
 * repeated bind is skipped.
 */
#include "gfx/gpu_texture_seam.h"

#include "gfx/gpu_device.h"
#include "gfx/state_manager.h"

namespace Graphics {

namespace {
GPUTexture* s_bound[gpu::kTextureStages] = {};
}

void SetTexture(int stage, GPUTexture* texture)
{
    if (stage < 0 || stage >= gpu::kTextureStages || s_bound[stage] == texture) return;
    // Tested before s_bound is overwritten, since the old null is what shows an empty stage.
    if (s_bound[stage] == nullptr && texture != nullptr) g_StateManager.dirty |= kSMDirtySampler0 << stage;
    s_bound[stage] = texture;
    ++TextureBindCount;
    if (gpu::Device* device = Device()) device->SetTexture(stage, texture ? texture->texture : 0);
}

bool IsTextureBound(int stage) { return stage >= 0 && stage < gpu::kTextureStages && s_bound[stage] != nullptr; }

void ForgetBoundTextures()
{
    for (GPUTexture*& t : s_bound) t = nullptr;
}

}  // namespace Graphics
