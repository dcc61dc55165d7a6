// Stand-in until user vertex formats are built: no format id is registered,
// so every user format code is unknown to the batch.
#pragma once

#include <cstdint>

#include "platform/gpu.h"

// Usage bits of a format's mask.
constexpr uint32_t kVertexUsagePosition = 0x2;
constexpr uint32_t kVertexUsageColour = 0x4;
constexpr uint32_t kVertexUsageNormal = 0x8;
constexpr uint32_t kVertexUsageTexCoord = 0x10;

struct VertexFormat {
    uint32_t id = 0;
    uint32_t stride = 0;
    uint32_t usageMask = 0;
    gpu::InputLayoutDesc layout;  // its elements in device terms
};

// The registered format with id `id` (bit 24 set), or null.
VertexFormat* FindVertexFormat(uint32_t id);
