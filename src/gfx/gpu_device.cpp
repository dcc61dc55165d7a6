#include "gfx/gpu_device.h"
#include "gfx/gpu_texture.h"

#include "core/builtin_images.h"
#include "core/console.h"
#include "gfx/game_shaders.h"
#include "gfx/state_manager.h"
#include "gfx/vertex_batch.h"
#include "gfx/vertex_buffer.h"

uint32_t Graphics_DisplayFlags = 0;

namespace Graphics {

uint32_t DrawCallCount = 0;
uint32_t TextureBindCount = 0;

namespace {
std::unique_ptr<gpu::Device> s_owned;

GPUTexture* MakeEmbeddedTexture(const void* data, uint32_t size)
{
    return CreateTextureFromMemory(data, size, nullptr, true);
}
gpu::Device* s_device = nullptr;

void Replace(std::unique_ptr<gpu::Device> owned, gpu::Device* device)
{
    if (s_device) {
        FreeVertexBufferRing();
        VertexBuffer_ReleaseGPUBuffers();
        ReleaseStateObjects();
        // Game shaders keep their CPU copies; their device objects go with the device.
        ReleaseAllShaders();
        // Textures keep their CPU copies and source blocks and come back on next use.
        ReleaseAllTextureObjects();
        ForgetBoundTextures();
    }
    s_owned = std::move(owned);
    s_device = device;
    InitMaxTextureSize();
    EmbeddedImages_SetTextureMaker(MakeEmbeddedTexture);
    // Everything is sent again to a new device.
    g_StateManager.dirty = kSMDirtyAll;
}
}  // namespace

gpu::Device* Device() { return s_device; }

void SetDevice(std::unique_ptr<gpu::Device> device)
{
    gpu::Device* raw = device.get();
    Replace(std::move(device), raw);
}

void SetBorrowedDevice(gpu::Device* device) { Replace(nullptr, device); }

bool StartDevice(void* window, GLDeviceFactory factory)
{
    std::string error;
    std::unique_ptr<gpu::Device> gl = (factory ? factory : gpu::CreateGLDevice)(window, &error);
    if (gl) {
        SetDevice(std::move(gl));
        CreateBuiltinShaders();
        return true;
    }
    DebugConsole->Output("GPU: OpenGL could not start (%s); nothing will be drawn\n", error.c_str());
    SetDevice(gpu::CreateNullDevice());
    return false;
}

void ResetFrameCounters()
{
    DrawCallCount = 0;
    TextureBindCount = 0;
}

}  // namespace Graphics
