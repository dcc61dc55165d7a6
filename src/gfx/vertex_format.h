// Game-declared vertex formats: an ordered list of typed elements with a
// usage each, built between vertex_format_begin and vertex_format_end and
// named by an id with bit 24 set. The batch and vertex buffers use the id as
// their format code; input layouts match the prepared element descriptions
// against a program's attributes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gpu.h"

// Element types (sizes 4, 8, 12, 16, 4, 4).
constexpr uint32_t kVertexTypeFloat1 = 1;
constexpr uint32_t kVertexTypeFloat2 = 2;
constexpr uint32_t kVertexTypeFloat3 = 3;
constexpr uint32_t kVertexTypeFloat4 = 4;
constexpr uint32_t kVertexTypeColour = 5;
constexpr uint32_t kVertexTypeUByte4 = 6;

// Usage codes.
constexpr uint32_t kUsagePosition = 1;
constexpr uint32_t kUsageColour = 2;
constexpr uint32_t kUsageNormal = 3;
constexpr uint32_t kUsageTexCoord = 4;
constexpr uint32_t kUsageBlendWeight = 5;
constexpr uint32_t kUsageBlendIndices = 6;
constexpr uint32_t kUsageSample = 14;

// Usage bits of a format's mask: 1 << usage.
constexpr uint32_t kVertexUsagePosition = 1u << kUsagePosition;
constexpr uint32_t kVertexUsageColour = 1u << kUsageColour;
constexpr uint32_t kVertexUsageNormal = 1u << kUsageNormal;
constexpr uint32_t kVertexUsageTexCoord = 1u << kUsageTexCoord;

constexpr uint32_t kVertexFormatIdBit = 0x1000000;

struct VertexFormatElement {
    uint32_t offset = 0;
    uint32_t type = 0;
    uint32_t usage = 0;
    uint32_t bit = 0;
};

struct VertexFormat {
    uint32_t id = 0;
    std::vector<VertexFormatElement> elements;
    // Made at vertex_format_end: one per element, semantic index = the count
    // of earlier elements with the same usage.
    std::vector<gpu::VertexElement> descriptions;
    uint32_t writtenMask = 0;  // OR of the element bits
    uint32_t stride = 0;
    uint32_t usageMask = 0;
};

// Builder state: the format under construction and the next element bit
// (1 at begin, doubled per named element, 0 after 32).
struct VertexFormatBuilder {
    VertexFormat* format = nullptr;
    uint32_t nextBit = 0;
};
extern VertexFormatBuilder g_VertexFormatBuilder;

// The size of an element type; 0 for an unknown one.
uint32_t VertexFormat_TypeSize(uint32_t type);
void VertexFormat_AddElement(VertexFormat* format, uint32_t type, uint32_t usage, uint32_t bit);
// Fills the prepared descriptions from the elements.
void VertexFormat_Prepare(VertexFormat* format);
// Gives `format` the next id and registers it; returns the id.
uint32_t VertexFormat_Register(VertexFormat* format);
// The format with `id`, or null.
VertexFormat* FindVertexFormat(uint32_t id);
// Flushes the batch and removes format `id`; an unknown id is ignored.
void VertexFormat_Delete(uint32_t id);
// Shutdown: flushes the batch and deletes every format (and a half-built one).
void VertexFormat_FreeAll();
// Reverses the byte order of every float component of `count` vertices of
// `format` starting at byte `offset` of a `size`-byte area (colour and ubyte4
// bytes stay). With `wraps` a vertex running past the end continues at byte
// 0; without it the area's end stops the swap. For big-endian hosts only.
void VertexFormat_EndianSwap(const VertexFormat* format, uint8_t* data, uint32_t count, uint32_t offset,
                             uint32_t size, bool wraps);

void InitVertexFormatFunctions();
