// The draw of a batch or a prebuilt vertex buffer: choosing the program and
// input layout for the vertex format, then one device draw.
//
// The batch's built-in programs are made by the shaders' owner; until then
// every choice is backed by the device layer's own colour program, and the
// choice (colour, textured, unlit or lit 3-D) is still made and kept apart,
// so each gets its own program handle and layouts.
#include <unordered_map>

#include "core/console.h"
#include "gfx/gpu_device.h"
#include "gfx/state_manager.h"
#include "gfx/vertex_batch.h"
#include "gfx/vertex_format_seam.h"

namespace Graphics {

namespace {

using gpu::VertexType;
using gpu::VertexUsage;

gpu::Handle s_programs[kBatchPrograms] = {};
gpu::Handle s_builtinLayouts[3][kBatchPrograms] = {};
std::unordered_map<uint64_t, gpu::Handle> s_userLayouts;

gpu::InputLayoutDesc BuiltinLayout(uint32_t format)
{
    gpu::InputLayoutDesc d;
    auto add = [&d](VertexUsage usage, VertexType type, uint32_t offset) { d.elements[d.count++] = {usage, type, offset}; };
    switch (format) {
    case kFormatColour:
        add(VertexUsage::Position, VertexType::Float3, 0);
        add(VertexUsage::Colour, VertexType::UByte4Norm, 12);
        break;
    case kFormatTextured:
        add(VertexUsage::TexCoord, VertexType::Float2, 0);
        add(VertexUsage::Colour, VertexType::UByte4Norm, 8);
        add(VertexUsage::Position, VertexType::Float3, 12);
        break;
    default:  // kFormat3D
        add(VertexUsage::Position, VertexType::Float3, 0);
        add(VertexUsage::Normal, VertexType::Float3, 12);
        add(VertexUsage::Colour, VertexType::UByte4Norm, 24);
        add(VertexUsage::TexCoord, VertexType::Float2, 28);
        break;
    }
    d.stride = format;
    d.formatCode = format;
    return d;
}

int BuiltinIndex(uint32_t format)
{
    switch (format) {
    case kFormatColour: return 0;
    case kFormatTextured: return 1;
    case kFormat3D: return 2;
    default: return -1;
    }
}

// Lighting as the back end has it: the state the vertices were collected
// under (a change that forced this draw is applied after it).
BatchProgram ThreeD() { return g_StateManager.values.lighting ? BatchProgram::Lit3D : BatchProgram::Unlit3D; }

// The layout for `format` against `program`; 0 when the format has none.
gpu::Handle LayoutFor(gpu::Device* device, uint32_t format, BatchProgram* program)
{
    if (format & kUserFormatBit) {
        const VertexFormat* f = FindVertexFormat(format);
        if (f == nullptr) return 0;
        switch (f->usageMask) {
        case 6: *program = BatchProgram::Colour; break;
        case 22: *program = BatchProgram::Textured; break;
        case 30: *program = ThreeD(); break;
        default: return 0;
        }
        const uint64_t key = (static_cast<uint64_t>(format) << 8) | static_cast<uint64_t>(*program);
        gpu::Handle& slot = s_userLayouts[key];
        if (slot == 0) {
            gpu::InputLayoutDesc desc = f->layout;
            desc.stride = f->stride;
            desc.formatCode = format;
            slot = device->CreateInputLayout(desc, BatchProgramHandle(*program));
        }
        return slot;
    }
    const int index = BuiltinIndex(format);
    if (index < 0) return 0;
    *program = index == 0 ? BatchProgram::Colour : index == 1 ? BatchProgram::Textured : ThreeD();
    gpu::Handle& slot = s_builtinLayouts[index][static_cast<int>(*program)];
    if (slot == 0) slot = device->CreateInputLayout(BuiltinLayout(format), BatchProgramHandle(*program));
    return slot;
}

}  // namespace

gpu::Handle BatchProgramHandle(BatchProgram which)
{
    gpu::Device* device = Device();
    gpu::Handle& slot = s_programs[static_cast<int>(which)];
    if (slot == 0 && device) slot = device->CreateBuiltinProgram(gpu::BuiltinProgram::Colour);
    return slot;
}

void DrawBatchVertices(int32_t type, uint32_t count, uint32_t offset, uint32_t format, gpu::Handle buffer)
{
    gpu::Device* device = Device();
    if (device == nullptr) return;
    const uint32_t stride = VertexFormatStride(format);
    BatchProgram program = BatchProgram::Colour;
    const gpu::Handle layout = stride ? LayoutFor(device, format, &program) : 0;
    if (layout == 0) {
        DebugConsole->Output("Draw failed due to invalid input layout\n");
        return;
    }
    device->SetInputLayout(layout);
    device->SetProgram(BatchProgramHandle(program));
    UpdateConstantBuffers(true);
    device->Draw(static_cast<uint32_t>(type), count, buffer, stride, offset);
}

void FreeVertexBufferRing()
{
    gpu::Device* device = Device();
    for (auto& record : g_VertexBufferRing.records) record->Release();
    g_VertexBufferRing.records.clear();
    g_VertexBufferRing.current = -1;
    for (auto& row : s_builtinLayouts)
        for (gpu::Handle& h : row) {
            if (device && h) device->Release(h);
            h = 0;
        }
    for (auto& [key, h] : s_userLayouts)
        if (device && h) device->Release(h);
    s_userLayouts.clear();
    for (gpu::Handle& h : s_programs) {
        if (device && h) device->Release(h);
        h = 0;
    }
}

}  // namespace Graphics
