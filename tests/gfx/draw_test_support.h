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

inline OpenBatch ReadOpenBatch()
{
    OpenBatch b;
    const VertexBatch& vb = g_VertexBatch;
    b.type = vb.type;
    b.format = vb.format;
    b.texture = vb.texture;
    if (vb.format == kFormatColour) {
        b.v16.resize(vb.count);
        if (vb.count) std::memcpy(b.v16.data(), vb.staging.data(), vb.count * sizeof(Vertex16));
    } else if (vb.format == kFormatTextured) {
        b.v24.resize(vb.count);
        if (vb.count) std::memcpy(b.v24.data(), vb.staging.data(), vb.count * sizeof(Vertex24));
    }
    return b;
}

}  // namespace gfxtest
