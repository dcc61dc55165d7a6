/*
 * Builds vertex formats element by element, packs their elements without padding, and keeps
 * finished formats in a registry that owns them by id. A format under construction hangs off the
 * global builder. Once its descriptions are prepared and it is registered, the registry frees it
 * on deletion or at shutdown. Lookups go through a one-entry cache, so removing a format must also
 * drop the cache if it points there.
 */
#include "gfx/vertex_format.h"

#include <memory>
#include <unordered_map>
#include <utility>

#include "gfx/vertex_batch.h"

VertexFormatBuilder g_VertexFormatBuilder;

namespace {

std::unordered_map<uint32_t, std::unique_ptr<VertexFormat>> s_registry;
// The last lookup's result; it does not own the format.
VertexFormat* s_formatCache = nullptr;
// Never reset, so a deleted id is never handed out again.
uint32_t s_nextFormatSerial = 0;

gpu::VertexType DeviceType(uint32_t type)
{
    switch (type) {
    case kVertexTypeFloat1: return gpu::VertexType::Float1;
    case kVertexTypeFloat2: return gpu::VertexType::Float2;
    case kVertexTypeFloat3: return gpu::VertexType::Float3;
    case kVertexTypeFloat4: return gpu::VertexType::Float4;
    case kVertexTypeColour: return gpu::VertexType::UByte4Norm;
    default: return gpu::VertexType::UByte4;
    }
}

}  // namespace

uint32_t VertexFormat_TypeSize(uint32_t type)
{
    switch (type) {
    case kVertexTypeFloat1: return 4;
    case kVertexTypeFloat2: return 8;
    case kVertexTypeFloat3: return 12;
    case kVertexTypeFloat4: return 16;
    case kVertexTypeColour:
    case kVertexTypeUByte4: return 4;
    default: return 0;
    }
}

void VertexFormat_AddElement(VertexFormat* format, uint32_t type, uint32_t usage, uint32_t bit)
{
    // The new offset is the sum of the earlier sizes: after a float2 and a colour the next element
    // starts at 12, and a float2 there makes the stride 20.
    uint32_t offset = 0;
    for (const VertexFormatElement& e : format->elements) offset += VertexFormat_TypeSize(e.type);
    format->elements.push_back({offset, type, usage, bit});
    format->stride = offset + VertexFormat_TypeSize(type);
    format->writtenMask |= bit;
    // The guard keeps the shift below the width of the mask, where it would be undefined.
    if (usage < 32) format->usageMask |= 1u << usage;
}

void VertexFormat_Prepare(VertexFormat* format)
{
    format->descriptions.clear();
    for (size_t i = 0; i < format->elements.size(); ++i) {
        const VertexFormatElement& e = format->elements[i];
        uint32_t index = 0;
        // Two texcoord elements get indices 0 and 1, even with other usages between them.
        for (size_t j = 0; j < i; ++j)
            if (format->elements[j].usage == e.usage) ++index;
        format->descriptions.push_back({static_cast<gpu::VertexUsage>(e.usage), DeviceType(e.type), e.offset, index});
    }
}

uint32_t VertexFormat_Register(VertexFormat* format)
{
    format->id = kVertexFormatIdBit | s_nextFormatSerial++;
    s_registry[format->id].reset(format);
    return format->id;
}

VertexFormat* FindVertexFormat(uint32_t id)
{
    if (s_formatCache && s_formatCache->id == id) return s_formatCache;
    auto it = s_registry.find(id);
    // A miss caches null, which the test above never accepts, so an id registered later is still
    // found.
    s_formatCache = it == s_registry.end() ? nullptr : it->second.get();
    return s_formatCache;
}

void VertexFormat_Delete(uint32_t id)
{
    // Vertices still waiting in the batch may name this format, so they are drawn before it goes.
    Graphics::Flush();
    auto it = s_registry.find(id);
    if (it == s_registry.end()) return;
    if (s_formatCache == it->second.get()) s_formatCache = nullptr;
    s_registry.erase(it);
}

void VertexFormat_FreeAll()
{
    Graphics::Flush();
    s_registry.clear();
    s_formatCache = nullptr;
    // A half-built format is not in the registry yet, so clearing the map does not free it.
    delete g_VertexFormatBuilder.format;
    g_VertexFormatBuilder = {};
}

void VertexFormat_EndianSwap(const VertexFormat* format, uint8_t* data, uint32_t count, uint32_t offset,
                             uint32_t size, bool wraps)
{
    if (format == nullptr || data == nullptr || size == 0) return;
    auto at = [&](uint64_t position) -> uint8_t* {
        if (wraps) return data + position % size;
        return position < size ? data + position : nullptr;
    };
    for (uint64_t v = 0; v < count; ++v) {
        const uint64_t base = offset + v * format->stride;
        for (const VertexFormatElement& e : format->elements) {
            // The float types are numbered 1 to 4, so the type doubles as the component count
            // below.
            if (e.type < kVertexTypeFloat1 || e.type > kVertexTypeFloat4) continue;
            for (uint32_t c = 0; c < e.type; ++c) {
                uint8_t* b[4];
                for (int k = 0; k < 4; ++k) {
                    // Each byte is located on its own because a float may straddle the end: with
                    // size 10 and wrapping, a float at 8 uses bytes 8, 9, 0 and 1.
                    b[k] = at(base + e.offset + c * 4 + k);
                    if (b[k] == nullptr) return;
                }
                std::swap(*b[0], *b[3]);
                std::swap(*b[1], *b[2]);
            }
        }
    }
}
