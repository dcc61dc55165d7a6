/*
 * Brings the graphics layer's global state to a known start and installs the device a test draws
 * on. Both Use functions install their device first and reset the drawing state afterwards, so the
 * reset runs with that device in place. A recording device is made per call and handed over to
 * Graphics, while the GL device is made once and lent. GLRenderTest builds on the GL device and
 * needs a flush before its pixels are read.
 */
#include "support/gpu_harness.h"

#include <cstdlib>
#include <memory>
#include <vector>

#include "core/header_flags.h"
#include "gfx/draw_state.h"
#include "gfx/surface.h"
#include "gfx/texture_table.h"
#include "gfx/gpu_device.h"
#include "gfx/gpu_state.h"
#include "gfx/gpu_texture.h"
#include "gfx/render_targets.h"
#include "gfx/builtin_constants.h"
#include "gfx/shader_uniforms.h"
#include "gfx/state_manager.h"
#include "gfx/transform.h"
#include "gfx/vertex_batch.h"

namespace testsupport {

namespace {

// The GL device lives as long as the test process: ending it unloads Mesa's
// driver, after which LeakSanitizer sees the driver's own never-freed blocks
// with no module to name, so they could not be told apart from ours.
gpu::Device* s_gl = nullptr;
std::string s_glError;
// Set before the first attempt, so a failed start is remembered and later calls report the saved
// error without trying again.
bool s_glTried = false;

}  // namespace

void ResetDrawingState()
{
    g_VertexBatch = VertexBatch{};
    g_GPUState = GPUState{};
    g_StateManager = StateManager{};
    g_BatchFrameNumber = 0;
    Graphics::ResetFrameCounters();
    Graphics::ResetRenderTargets();
    Graphics::FreeScreenTextures();
    while (g_TextureList) Graphics::FreeTexture(g_TextureList);
    Texture_ClearTable();  // its textures are gone
    Surface_ResetAll();    // and with them every surface's
    DrawState_Reset();
    Graphics::ForgetBoundTextures();
    GPUState_SetDefaults();
    Graphics::ResetTransforms();
    Graphics::ResetLights();
    g_CurrentGameShader = nullptr;
    // Comes after the fresh StateManager and the defaults, so whatever those steps did to the
    // mask, all dirty bits are set at the end.
    g_StateManager.dirty = kSMDirtyAll;
}

GPUTexture* MakeTexture(int32_t width, int32_t height, const uint32_t* pixels)
{
    std::vector<uint32_t> zeros;
    if (pixels == nullptr) {
        // Both sizes are widened before the multiplication. The vector lives to the end of the
        // function, so `pixels` stays valid through the creation call.
        zeros.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
        pixels = zeros.data();
    }
    GPUTexture* t = Graphics::CreateTextureFromPixels(pixels, width, height, nullptr);
    Graphics::EnsureTexture(t, false, 0);
    return t;
}

gpu::Handle HandleOf(const GPUTexture* texture) { return texture && texture->device ? texture->device->texture : 0; }

gpu::RecordingDevice& UseRecordingDevice()
{
    auto device = std::make_unique<gpu::RecordingDevice>();
    // Taken before the move, which leaves `device` empty.
    gpu::RecordingDevice& ref = *device;
    Graphics::SetDevice(std::move(device));
    ResetDrawingState();
    return ref;
}

gpu::Device* UseGLDevice(std::string* error)
{
    if (!s_glTried) {
        s_glTried = true;
        // The last argument is the precedence: 0 keeps a value already in the environment, 1
        // replaces it. All three are set before the device is created, so the driver sees them
        // when it loads.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("GALLIUM_DRIVER", "llvmpipe", 1);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        s_gl = gpu::CreateGLDevice(nullptr, &s_glError).release();
    }
    if (!s_gl) {
        *error = "OpenGL could not start: " + s_glError;
        return nullptr;
    }
    if (Graphics::Device() != s_gl) Graphics::SetBorrowedDevice(s_gl);
    ResetDrawingState();
    return s_gl;
}

void GLRenderTest::SetUp()
{
    std::string error;
    device_ = UseGLDevice(&error);
    // A fatal failure here skips the test body but not TearDown, which is why TearDown checks
    // device_ and target_.
    ASSERT_NE(device_, nullptr) << error;
    target_ = device_->CreateTexture(size_, size_, gpu::TextureFormat::RGBA8, true, nullptr, 0);
    ASSERT_NE(target_, 0u);
    const gpu::Handle colour[gpu::kColourTargets] = {target_, 0, 0, 0};
    device_->SetRenderTargets(colour, 0);
    device_->SetViewport({0, 0, size_, size_, 0.0f, 1.0f});
    device_->SetScissor({0, 0, size_, size_});
    static constexpr float kBlack[4] = {0, 0, 0, 1};
    device_->ClearColour(0, kBlack);
    // The defaults reach the state manager before the first draw.
    Graphics::Flush();
}

void GLRenderTest::TearDown()
{
    if (device_ && target_) {
        const gpu::Handle none[gpu::kColourTargets] = {};
        device_->SetRenderTargets(none, 0);
        device_->Release(target_);
    }
}

Image GLRenderTest::ReadTarget()
{
    // Drawing still held in the batch would otherwise be missing from the pixels.
    Graphics::Flush();
    Image image;
    image.width = size_;
    image.height = size_;
    image.rgba.assign(static_cast<size_t>(size_) * size_ * 4, 0);
    EXPECT_TRUE(device_->ReadPixels(0, 0, size_, size_, image.rgba.data()));
    return image;
}

}  // namespace testsupport
