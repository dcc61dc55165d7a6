/*
 * Matches the attributes a vertex program reads against a vertex format and caches the device
 * layout per format code. GetInputLayout searches the caller's cache; on a miss, Describe gathers
 * elements from a vertex-format id or from BuiltinFormatLayout, and the device builds the layout.
 * A result of 0 is cached as well, so that format is not tried again until ReleaseInputLayoutCache
 * empties the cache.
 */
#include "gfx/input_layout.h"

#include "core/console.h"
#include "gfx/gpu_device.h"
#include "gfx/vertex_batch.h"
#include "gfx/vertex_format.h"

namespace Graphics {

using gpu::VertexType;
using gpu::VertexUsage;

gpu::InputLayoutDesc BuiltinFormatLayout(uint32_t format)
{
    gpu::InputLayoutDesc d;
    auto add = [&d](VertexUsage usage, VertexType type, uint32_t offset) { d.elements[d.count++] = {usage, type, offset}; };
    switch (format) {
    case kFormatColour:
        add(VertexUsage::Position, VertexType::Float3, 0);
        add(VertexUsage::Colour, VertexType::UByte4Norm, 12);
        break;
    // Elements are added in a different order from memory: bytes 0-7 hold the texture coordinates,
    // 8-11 the colour and 12-23 the position.
    case kFormatTextured:
        add(VertexUsage::Position, VertexType::Float3, 12);
        add(VertexUsage::Colour, VertexType::UByte4Norm, 8);
        add(VertexUsage::TexCoord, VertexType::Float2, 0);
        break;
    case kFormat3D:
        add(VertexUsage::Position, VertexType::Float3, 0);
        add(VertexUsage::Normal, VertexType::Float3, 12);
        add(VertexUsage::Colour, VertexType::UByte4Norm, 24);
        add(VertexUsage::TexCoord, VertexType::Float2, 28);
        break;
    default: return d;
    }
    // A built-in code is also the vertex size in bytes: the 3D format's 36 is 12 + 12 + 4 + 8.
    d.stride = format;
    d.formatCode = format;
    return d;
}

namespace {

// For each attribute in order, the element of the format that feeds it.
gpu::InputLayoutDesc Describe(uint32_t format, const ShaderAttribute* attributes, int count)
{
    gpu::InputLayoutDesc d;
    d.formatCode = format;
    auto append = [&d](const gpu::VertexElement& e) {
        if (d.count < gpu::InputLayoutDesc::kMaxElements) d.elements[d.count++] = e;
    };
    if (format & kVertexFormatIdBit) {
        const VertexFormat* f = FindVertexFormat(format);
        // An unknown id leaves the count at 0, so GetInputLayout stores 0 without asking the
        // device or printing a message.
        if (f == nullptr) return d;
        d.stride = f->stride;
        for (int a = 0; a < count; ++a)
            for (const gpu::VertexElement& e : f->descriptions)
                if (static_cast<uint32_t>(e.usage) == attributes[a].usage && e.semanticIndex == attributes[a].index) {
                    append(e);
                    break;
                }
        return d;
    }
    const gpu::InputLayoutDesc fixed = BuiltinFormatLayout(format);
    d.stride = fixed.stride;
    // Built-in elements serve semantic index 0 only; an attribute with another index, or a usage
    // the format lacks, adds no element.
    for (int a = 0; a < count; ++a)
        for (int i = 0; i < fixed.count; ++i)
            if (static_cast<uint32_t>(fixed.elements[i].usage) == attributes[a].usage && attributes[a].index == 0) {
                append(fixed.elements[i]);
                break;
            }
    return d;
}

}  // namespace

gpu::Handle GetInputLayout(uint32_t format, InputLayoutCache& cache, const ShaderAttribute* attributes, int count,
                           gpu::Handle program)
{
    const int size = static_cast<int>(cache.entries.size());
    if (cache.lastUsed >= 0 && cache.lastUsed < size && cache.entries[cache.lastUsed].first == format)
        return cache.entries[cache.lastUsed].second;
    for (int i = 0; i < size; ++i)
        if (cache.entries[i].first == format) {
            cache.lastUsed = i;
            return cache.entries[i].second;
        }
    gpu::Handle layout = 0;
    const gpu::InputLayoutDesc desc = Describe(format, attributes, count);
    gpu::Device* device = Device();
    if (desc.count > 0 && device != nullptr) {
        layout = device->CreateInputLayout(desc, program);
        if (layout == 0)
            DebugConsole->Output(
                "Could not generate input layout (is there a mismatch between your shader and vertex format?)\n");
    }
    // The key is the format alone, so one cache must serve a single program and attribute list.
    cache.entries.emplace_back(format, layout);
    cache.lastUsed = static_cast<int>(cache.entries.size()) - 1;
    return layout;
}

void ReleaseInputLayoutCache(InputLayoutCache& cache)
{
    gpu::Device* device = Device();
    for (auto& [format, layout] : cache.entries)
        if (device && layout) device->Release(layout);
    // Resetting the cache drops the released handles and sets lastUsed back to -1.
    cache = {};
}

}  // namespace Graphics
