// What the drawing code left in the open batch, read back as vertices.
#pragma once

#include <cstring>
#include <vector>

#include "gfx/draw_vertices.h"
#include "gfx/vertex_batch.h"

namespace gfxtest {

struct OpenBatch {
    int32_t type = -1;
    uint32_t format = 0;
    GPUTexture* texture = nullptr;
    std::vector<Vertex16> v16;
    std::vector<Vertex24> v24;
};

// Quads at the tail of the batch from `start` on, read as the triangles
// (a, b, c), (c, d, a) they draw.
template <class V>
void ExpandQuads(std::vector<V>& v, uint32_t start)
{
    if (v.size() <= start) return;
    std::vector<V> out(v.begin(), v.begin() + start);
    for (size_t q = start; q + 4 <= v.size(); q += 4)
        for (size_t k : {0, 1, 2, 2, 3, 0}) out.push_back(v[q + k]);
    v = std::move(out);
}

// Quads are read as their triangles (see ExpandQuads).
// A fan that joined a triangle list is read as the fan it was asked for,
// the batch's tail from where it begins, not yet turned into triangles.
inline OpenBatch ReadOpenBatch()
{
    OpenBatch b;
    const VertexBatch& vb = g_VertexBatch;
    const bool tailFan = vb.fanStart < vb.count;
    const uint32_t first = tailFan ? vb.fanStart : 0, count = vb.count - first;
    b.type = tailFan ? kPrimTriangleFan : vb.type;
    b.format = vb.format;
    b.texture = vb.texture;
    if (vb.format == kFormatColour) {
        b.v16.resize(count);
        if (count) std::memcpy(b.v16.data(), vb.staging.data() + first * sizeof(Vertex16), count * sizeof(Vertex16));
    } else if (vb.format == kFormatTextured) {
        b.v24.resize(count);
        if (count) std::memcpy(b.v24.data(), vb.staging.data() + first * sizeof(Vertex24), count * sizeof(Vertex24));
    }
    if (vb.quadStart < vb.count) {
        ExpandQuads(b.v16, vb.quadStart);
        ExpandQuads(b.v24, vb.quadStart);
    }
    return b;
}

}  // namespace gfxtest
