// Test support for drawing code: a recording device for exact tests of what
// reaches the device, and the process's GL device with a small render target
// for tests that compare pixels with golden images (support/golden_image.h).
//
// The GL device runs headless and on software GL so goldens never depend on
// the machine: SDL_VIDEODRIVER=offscreen unless the environment chose a
// driver (xvfb-run with SDL_VIDEODRIVER=x11 is the fallback), and
// GALLIUM_DRIVER=llvmpipe, LIBGL_ALWAYS_SOFTWARE=1 always. It is made once
// per test process; a GL that cannot start fails every GL test with the
// reason, never skips them.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "gfx/gpu_texture.h"
#include "platform/gpu.h"
#include "platform/gpu_recording.h"
#include "support/golden_image.h"

namespace testsupport {

// Back to start: empty batch and ring, frame number 0, counters 0, GPU state
// at its defaults (all dirty), a fresh state manager, no bound textures, no
// textures at all, the render-target stack empty at level 0.
void ResetDrawingState();

// A 32-bit texture of the back end from `pixels` (zeros when null), made
// resident on the current device; freed by the next ResetDrawingState.
GPUTexture* MakeTexture(int32_t width, int32_t height, const uint32_t* pixels = nullptr);
// Its device texture (0 while it has no device side).
gpu::Handle HandleOf(const GPUTexture* texture);

// Installs a new recording device for Graphics and resets the drawing state;
// the device lives until the next one is installed.
gpu::RecordingDevice& UseRecordingDevice();

// The process's GL device installed for Graphics, or null with *error.
gpu::Device* UseGLDevice(std::string* error);

// A GL test with a square colour target bound (kSize unless the fixture asks
// for another size), viewport and scissor over all of it, cleared to opaque
// black and the drawing state reset.
class GLRenderTest : public testing::Test {
protected:
    static constexpr int32_t kSize = 32;
    explicit GLRenderTest(int32_t size = kSize) : size_(size) {}
    void SetUp() override;
    void TearDown() override;
    // The target's pixels, read back through the device.
    Image ReadTarget();

    const int32_t size_;
    gpu::Device* device_ = nullptr;
    gpu::Handle target_ = 0;
};

}  // namespace testsupport
