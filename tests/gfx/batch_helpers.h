// Vertices of the built-in formats, written the way the drawing code does.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "gfx/vertex_batch.h"

namespace gfxtest {

struct V16 {
    float x, y, z;
    uint32_t colour;
};
static_assert(sizeof(V16) == 16);

// Asks the batch for `count` colour vertices and writes them; the vertex i has
// x = first + i so tests can tell them apart.
inline V16* Put16(int32_t type, GPUTexture* texture, int32_t count, float first = 0.0f, uint32_t colour = 0xFFFFFFFF)
{
    auto* v = static_cast<V16*>(Graphics::AllocVerts(type, texture, kFormatColour, count));
    if (v == nullptr) return nullptr;
    for (int32_t i = 0; i < count; ++i) v[i] = {first + static_cast<float>(i), 0.0f, 0.0f, colour};
    return v;
}

// The x of each vertex in a draw's bytes.
inline std::vector<float> Xs(const std::vector<uint8_t>& bytes)
{
    std::vector<float> xs;
    for (size_t at = 0; at + sizeof(V16) <= bytes.size(); at += sizeof(V16)) {
        V16 v;
        std::memcpy(&v, bytes.data() + at, sizeof v);
        xs.push_back(v.x);
    }
    return xs;
}

}  // namespace gfxtest
