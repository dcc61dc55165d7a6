// The draw of a batch or a prebuilt vertex buffer: choosing the built-in
// program and input layout for the vertex format, then one device draw.
#include "core/console.h"
#include "gfx/gpu_device.h"
#include "gfx/input_layout.h"
#include "gfx/shader_uniforms.h"
#include "gfx/state_manager.h"
#include "gfx/vertex_batch.h"
#include "gfx/vertex_format.h"

namespace Graphics {

namespace {

gpu::Handle s_programs[kBatchPrograms] = {};
// One input-layout cache per built-in vertex program.
InputLayoutCache s_layoutCaches[kBatchPrograms];

constexpr ShaderAttribute kColourAttributes[] = {{1, 0}, {2, 0}};
constexpr ShaderAttribute kTexturedAttributes[] = {{1, 0}, {2, 0}, {4, 0}};
constexpr ShaderAttribute k3DAttributes[] = {{1, 0}, {3, 0}, {2, 0}, {4, 0}};

// Lighting as the back end has it: the state the vertices were collected
// under (a change that forced this draw is applied after it).
BatchProgram ThreeD() { return g_StateManager.values.lighting ? BatchProgram::Lit3D : BatchProgram::Unlit3D; }

// The built-in program for `format`; false when it has none.
bool ProgramFor(uint32_t format, BatchProgram* program)
{
    if (format & kUserFormatBit) {
        const VertexFormat* f = FindVertexFormat(format);
        if (f == nullptr) return false;
        switch (f->usageMask) {
        case 6: *program = BatchProgram::Colour; return true;
        case 22: *program = BatchProgram::Textured; return true;
        case 30: *program = ThreeD(); return true;
        default: return false;
        }
    }
    switch (format) {
    case kFormatColour: *program = BatchProgram::Colour; return true;
    case kFormatTextured: *program = BatchProgram::Textured; return true;
    case kFormat3D: *program = ThreeD(); return true;
    default: return false;
    }
}

// The layout of `format` against built-in program `program`, through its cache.
gpu::Handle BuiltinLayout(uint32_t format, BatchProgram program)
{
    const ShaderAttribute* attributes = k3DAttributes;
    int count = 4;
    if (program == BatchProgram::Colour) {
        attributes = kColourAttributes;
        count = 2;
    } else if (program == BatchProgram::Textured) {
        attributes = kTexturedAttributes;
        count = 3;
    }
    return GetInputLayout(format, s_layoutCaches[static_cast<int>(program)], attributes, count,
                          BatchProgramHandle(program));
}

gpu::Handle LayoutFor(uint32_t format, BatchProgram* program)
{
    if (!ProgramFor(format, program)) return 0;
    return BuiltinLayout(format, *program);
}

}  // namespace

gpu::Handle BatchProgramHandle(BatchProgram which)
{
    gpu::Device* device = Device();
    gpu::Handle& slot = s_programs[static_cast<int>(which)];
    if (slot == 0 && device) slot = device->CreateBuiltinProgram(static_cast<gpu::BuiltinProgram>(static_cast<int>(which) + 1));
    return slot;
}

void DrawBatchVertices(int32_t type, uint32_t count, uint32_t offset, uint32_t format, gpu::Handle buffer)
{
    gpu::Device* device = Device();
    if (device == nullptr) return;
    const uint32_t stride = VertexFormatStride(format);
    // A usable current game shader draws with its own program and buffers.
    DeviceShader* shader = g_CurrentGameShader;
    if (shader != nullptr && shader->program == 0) shader = nullptr;
    BatchProgram program = BatchProgram::Colour;
    gpu::Handle layout = 0;
    if (stride) layout = shader ? shader->GetInputLayout(format) : LayoutFor(format, &program);
    if (layout == 0) {
        DebugConsole->Output("Draw failed due to invalid input layout\n");
        return;
    }
    device->SetInputLayout(layout);
    if (shader) {
        device->SetProgram(shader->program);
        BindShaderConstantBuffers(*shader);
        UpdateConstantBuffers(false);
    } else {
        device->SetProgram(BatchProgramHandle(program));
        UpdateConstantBuffers(true);
    }
    device->Draw(static_cast<uint32_t>(type), count, buffer, stride, offset);
}

void CreateBuiltinShaders()
{
    FreeVertexBufferRing();
    if (Device() == nullptr) return;
    // The four programs, and the built-in formats' layouts against them.
    static constexpr struct {
        BatchProgram program;
        uint32_t format;
    } kFixed[] = {{BatchProgram::Colour, kFormatColour},
                  {BatchProgram::Textured, kFormatTextured},
                  {BatchProgram::Unlit3D, kFormat3D},
                  {BatchProgram::Lit3D, kFormat3D}};
    for (const auto& f : kFixed) BuiltinLayout(f.format, f.program);
}

void FreeVertexBufferRing()
{
    gpu::Device* device = Device();
    for (auto& record : g_VertexBufferRing.records) record->Release();
    g_VertexBufferRing.records.clear();
    g_VertexBufferRing.current = -1;
    for (InputLayoutCache& cache : s_layoutCaches) ReleaseInputLayoutCache(cache);
    for (gpu::Handle& h : s_programs) {
        if (device && h) device->Release(h);
        h = 0;
    }
}

}  // namespace Graphics
