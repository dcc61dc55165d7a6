// The null back end: chosen when GL cannot start. Every call succeeds and
// nothing is drawn, so frames still run; mapped buffers are scratch memory the
// caller may fill.
#include "platform/gpu.h"

#include <cstring>
#include <vector>

namespace gpu {
namespace {

// Stands in for a real device by handing out fresh non-zero handles, so callers that test a
// creation for 0 carry on. Nothing is remembered about an object: sizes, descriptions and contents
// are dropped, and Release has nothing to free.
class NullDevice final : public Device {
public:
    const char* Name() const override { return "null"; }

    Handle CreateVertexBuffer(size_t, bool) override { return ++next_; }
    void* Map(Handle buffer, size_t, size_t bytes, MapMode) override
    {
        // Handle 0 is the one refused, since no creation returns it.
        if (buffer == 0) return nullptr;
        // One block serves every buffer and only grows. A larger request may move it, so a pointer
        // from an earlier Map must not be used after the next one, and bytes written through one
        // buffer show up through another.
        if (scratch_.size() < bytes) scratch_.resize(bytes);
        return scratch_.data();
    }
    void Unmap(Handle) override {}
    void UpdateBuffer(Handle, const void*, size_t) override {}

    Handle CreateTexture(int32_t, int32_t, TextureFormat, bool, const void*, size_t) override { return ++next_; }
    void UpdateTexture(Handle, int32_t, int32_t, int32_t, int32_t, const void*, size_t) override {}
    void SetTexture(int, Handle) override {}

    void SetRenderTargets(const Handle*, Handle) override {}
    void ClearColour(int, const float*) override {}
    void ClearDepthStencil(bool, float, bool, uint8_t) override {}
    bool ReadPixels(int32_t, int32_t, int32_t width, int32_t height, void* out) override
    {
        if (width <= 0 || height <= 0) return false;
        // Four zero bytes per pixel, so out must hold width * height * 4 bytes: 64 for a 4 x 4
        // read.
        std::memset(out, 0, static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
        return true;
    }

    Handle CreateBlendState(const BlendDesc&) override { return ++next_; }
    Handle CreateDepthStencilState(const DepthStencilDesc&) override { return ++next_; }
    Handle CreateRasterizerState(const RasterizerDesc&) override { return ++next_; }
    Handle CreateSamplerState(const SamplerDesc&) override { return ++next_; }
    void SetBlendState(Handle, const float*) override {}
    void SetDepthStencilState(Handle, uint32_t) override {}
    void SetRasterizerState(Handle) override {}
    void SetSamplers(int, int, const Handle*) override {}

    Handle CreateBuiltinProgram(BuiltinProgram) override { return ++next_; }
    Handle CreateInputLayout(const InputLayoutDesc&, Handle) override { return ++next_; }
    void SetProgram(Handle) override {}
    void SetInputLayout(Handle) override {}
    // Reports success without writing the reflection, failed stage or log, so the caller's own
    // initial values remain.
    Handle CreateProgram(const char*, const char*, ProgramReflection*, int*, std::string*) override { return ++next_; }
    void SetProgramUniforms(Handle, const void*, size_t) override {}
    Handle CreateConstantBuffer(size_t) override { return ++next_; }
    void UpdateConstantBuffer(Handle, const void*, size_t) override {}
    void SetConstantBuffer(ShaderStage, int, Handle) override {}
    void SetViewport(const Viewport&) override {}
    void SetScissor(const Rect&) override {}
    void Draw(uint32_t, uint32_t, Handle, uint32_t, uint32_t) override {}
    void Release(Handle) override {}
    uint32_t Present(Handle, int) override { return TakePresentFault(); }

private:
    // Shared by all kinds of object, so no two handles are equal.
    Handle next_ = 0;
    std::vector<uint8_t> scratch_;
};

}  // namespace

// The class is local to this file, so callers reach it only through the Device interface.
std::unique_ptr<Device> CreateNullDevice() { return std::make_unique<NullDevice>(); }

}  // namespace gpu
