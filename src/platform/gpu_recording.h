// The recording back end: keeps every draw with its primitive, count,
// textures, input layout (and the vertex format it was made for), the state
// objects bound at that moment and the vertex bytes drawn, and every buffer
// creation and mapping. The exact tests of the drawing code read these
// records; nothing reaches pixels.
#pragma once

#include <map>
#include <vector>

#include "platform/gpu.h"

namespace gpu {

struct BufferRecord {
    Handle handle = 0;
    size_t bytes = 0;
    bool dynamic = false;
};

struct MapRecord {
    Handle buffer = 0;
    size_t offset = 0;
    size_t bytes = 0;
    MapMode mode = MapMode::Discard;
};

struct DrawRecord {
    uint32_t primitive = 0;  // a quad list's is recorded as its triangles
    bool quadList = false;   // sent as a quad list
    uint32_t count = 0;
    uint32_t stride = 0;
    uint32_t offset = 0;
    Handle buffer = 0;
    Handle textures[kTextureStages] = {};
    Handle program = 0;
    Handle layout = 0;
    uint32_t formatCode = 0;  // of the bound input layout
    BlendDesc blend;
    float blendFactor[4] = {};
    DepthStencilDesc depthStencil;
    uint32_t stencilRef = 0;
    RasterizerDesc rasterizer;
    SamplerDesc samplers[kTextureStages];
    bool samplerBound[kTextureStages] = {};
    Viewport viewport;
    Rect scissor;
    std::vector<uint8_t> vertices;  // count * stride bytes from the offset
    BuiltinProgram builtin{};       // of the bound program (0: not a built-in)
    // The bytes of the constant buffer at each binding point (vertex slot s
    // at s, pixel slot s at 14 + s); empty where none is bound.
    std::vector<uint8_t> constants[kConstantBindingPoints];
};

class RecordingDevice final : public Device {
public:
    const char* Name() const override { return "recording"; }
    bool SupportsAnisotropy() const override { return anisotropy; }

    Handle CreateVertexBuffer(size_t bytes, bool dynamic) override;
    void* Map(Handle buffer, size_t offset, size_t bytes, MapMode mode) override;
    void Unmap(Handle buffer) override;
    void UpdateBuffer(Handle buffer, const void* data, size_t bytes) override;

    Handle CreateTexture(int32_t width, int32_t height, TextureFormat format, bool renderTarget, const void* pixels,
                         size_t pitch) override;
    void UpdateTexture(Handle texture, int32_t x, int32_t y, int32_t width, int32_t height, const void* pixels,
                       size_t pitch) override;
    void SetTexture(int stage, Handle texture) override;
    void UploadTextureLevel(Handle texture, int level, int32_t width, int32_t height, const void* pixels,
                            size_t pitch) override;
    bool ReadTexturePixels(Handle texture, int32_t x, int32_t y, int32_t width, int32_t height, void* out) override;

    void SetRenderTargets(const Handle colour[kColourTargets], Handle depthStencil) override;
    void ClearColour(int target, const float rgba[4]) override;
    void ClearDepthStencil(bool, float, bool, uint8_t) override { ++clears; }
    bool ReadPixels(int32_t x, int32_t y, int32_t width, int32_t height, void* out) override;

    Handle CreateBlendState(const BlendDesc& desc) override;
    Handle CreateDepthStencilState(const DepthStencilDesc& desc) override;
    Handle CreateRasterizerState(const RasterizerDesc& desc) override;
    Handle CreateSamplerState(const SamplerDesc& desc) override;
    void SetBlendState(Handle state, const float blendFactor[4]) override;
    void SetDepthStencilState(Handle state, uint32_t stencilRef) override;
    void SetRasterizerState(Handle state) override;
    void SetSamplers(int firstStage, int count, const Handle* samplers) override;

    Handle CreateBuiltinProgram(BuiltinProgram which) override { return Keep(programs, which); }
    Handle CreateInputLayout(const InputLayoutDesc& desc, Handle program) override;
    // Answers with `reflection` below, or fails at `failStage` (>= 0) with
    // `failLog`.
    Handle CreateProgram(const char* vertexText, const char* pixelText, ProgramReflection* out, int* failedStage,
                         std::string* log) override;
    void SetProgram(Handle program) override { program_ = program; }
    void SetProgramUniforms(Handle program, const void* data, size_t bytes) override
    {
        const auto* b = static_cast<const uint8_t*>(data);
        programUniforms[program].assign(b, b + bytes);
    }
    void SetInputLayout(Handle layout) override { layout_ = layout; }
    void SetViewport(const Viewport& viewport) override { viewport_ = viewport; }
    void SetScissor(const Rect& rect) override { scissor_ = rect; }
    Handle CreateConstantBuffer(size_t bytes) override;
    void UpdateConstantBuffer(Handle buffer, const void* data, size_t bytes) override;
    void SetConstantBuffer(ShaderStage stage, int slot, Handle buffer) override;

    void Draw(uint32_t primitiveType, uint32_t count, Handle buffer, uint32_t stride, uint32_t offset) override;
    void Release(Handle object) override;
    // Counts the presents and keeps the last one's texture and interval.
    uint32_t Present(Handle texture, int syncInterval) override
    {
        ++presents;
        presentedTexture = texture;
        presentInterval = syncInterval;
        return TakePresentFault();
    }
    uint32_t SupportedSampleCounts() const override { return sampleCounts; }

    // Forgets the records (objects and bindings stay).
    void ClearRecords();
    // Objects alive now (made and not released).
    size_t LiveObjects() const { return live_.size(); }

    // Every live texture: its creation, the levels it samples and, for RGBA8,
    // its level-0 pixels as uploaded (zeros where nothing was).
    struct TextureRecord {
        int32_t width = 0, height = 0;
        TextureFormat format = TextureFormat::RGBA8;
        bool renderTarget = false;
        int levels = 1;
        std::vector<uint32_t> pixels;
        std::vector<std::vector<uint32_t>> mipPixels;  // levels 1 and up, as uploaded
    };
    std::map<Handle, TextureRecord> textures;
    // The targets of the last SetRenderTargets.
    Handle colourTargets[kColourTargets] = {};
    Handle depthTarget = 0;
    int targetBinds = 0;
    // Stage bindings now.
    Handle BoundTexture(int stage) const { return stage >= 0 && stage < kTextureStages ? textures_[stage] : 0; }

    std::vector<DrawRecord> draws;
    std::vector<BufferRecord> buffers;
    std::vector<MapRecord> maps;
    std::map<Handle, InputLayoutDesc> layouts;
    std::map<Handle, BuiltinProgram> programs;
    // Contents of every live constant buffer, and the count of updates.
    std::map<Handle, std::vector<uint8_t>> constantBuffers;
    int constantUpdates = 0;
    ProgramReflection reflection;
    std::map<Handle, std::vector<uint8_t>> programUniforms;  // last loose-uniform bytes
    int failStage = -1;
    std::string failLog;
    int clears = 0;
    int presents = 0;
    Handle presentedTexture = 0;
    int presentInterval = -1;
    uint32_t sampleCounts = 0;
    bool anisotropy = true;

private:
    // A new live handle naming `desc` in `table`.
    template <class Desc>
    Handle Keep(std::map<Handle, Desc>& table, const Desc& desc)
    {
        const Handle h = ++next_;
        live_[h] = 1;
        table[h] = desc;
        return h;
    }

    Handle next_ = 0;
    std::map<Handle, int> live_;
    std::map<Handle, std::vector<uint8_t>> bufferData_;
    std::map<Handle, BlendDesc> blends_;
    std::map<Handle, DepthStencilDesc> depthStencils_;
    std::map<Handle, RasterizerDesc> rasterizers_;
    std::map<Handle, SamplerDesc> samplerDescs_;
    Handle textures_[kTextureStages] = {};
    Handle samplers_[kTextureStages] = {};
    Handle blend_ = 0, depthStencil_ = 0, rasterizer_ = 0;
    float blendFactor_[4] = {};
    uint32_t stencilRef_ = 0;
    Handle program_ = 0, layout_ = 0;
    Handle constantBound_[kConstantBindingPoints] = {};
    Viewport viewport_;
    Rect scissor_;
    Handle target_ = 0;
    float clearColour_[4] = {};
};

}  // namespace gpu
