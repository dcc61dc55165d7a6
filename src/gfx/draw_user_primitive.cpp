// The primitive scripts fill vertex by vertex, and the world-space view bounds.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cmath>
#include <cstring>

#include "gfx/draw_primitives.h"
#include "gfx/draw_state.h"
#include "gfx/draw_vertices.h"
#include "gfx/texture_table.h"
#include "gfx/transform.h"
#include "gfx/vertex_batch.h"
#include "vm/runtime_error.h"

// Gathers vertices in one static buffer between a begin and an end call, then copies them as a
// block into the vertex batch; apart from that, it derives the culling rectangle from the view and
// the world matrix. Begin clears the buffer and settles the texture, the vertex calls append
// through one shared helper, and end turns the vertex count into a primitive count. A new begin
// discards whatever was not yet submitted, since there is only one buffer.
WorldBounds g_WorldBounds;

namespace {

constexpr int32_t kMaxUserVertices = 1001;
constexpr int64_t kLargestTextureNumber = 0x4000;

struct UserPrimitive {
    int32_t kind = 0;
    int32_t texture = -1;
    // Set only when the texture was given as a page entry; it switches on the coordinate mapping
    // in AddVertex.
    const TPageEntry* entry = nullptr;
    float textureWidth = 0.0f, textureHeight = 0.0f;
    int32_t count = 0;
    Vertex24 vertices[kMaxUserVertices];
};
UserPrimitive s_primitive;

void AddVertex(float x, float y, float u, float v, uint32_t colour, bool textured)
{
    UserPrimitive& p = s_primitive;
    // Over 1000 already: dropped, so 1001 are kept at most.
    if (p.count > kMaxUserVertices - 1) return;
    // Maps coordinates within the entry to the whole texture. With target width 64, source x 128
    // and a texture 256 wide, u = 0.5 becomes (64 * 0.5 + 128) / 256 = 0.625. A plain texture
    // number has no entry, so its coordinates pass through unchanged.
    if (textured && p.entry != nullptr && p.textureWidth > 0.0f && p.textureHeight > 0.0f) {
        u = (float(TPageEntry_Get(p.entry, kTPageTargetWidth)) * u + float(TPageEntry_Get(p.entry, kTPageSourceX))) /
            p.textureWidth;
        v = (float(TPageEntry_Get(p.entry, kTPageTargetHeight)) * v +
             float(TPageEntry_Get(p.entry, kTPageSourceY))) / p.textureHeight;
    }
    if (!textured) u = v = 0.0f;
    // Depth is read as each vertex is added, so changing it between calls affects only later
    // vertices.
    p.vertices[p.count++] = Vertex24{u, v, colour, x, y, Graphics_GetDepth()};
}

// The shift binds before the or: colour 0x12345678 with alpha byte 0xFF gives 0xFF345678.
uint32_t VertexColour(uint32_t colour, float alpha) { return (colour & 0xFFFFFFu) | Alpha_ToByte(alpha) << 24; }

}  // namespace

void Draw_PrimitiveBegin(int32_t kind, int64_t texture)
{
    UserPrimitive& p = s_primitive;
    p.count = 0;
    p.kind = kind;
    p.entry = nullptr;
    p.texture = -1;
    p.textureWidth = p.textureHeight = 0.0f;
    // -1 asks for an untextured primitive and is no error.
    if (texture == -1) return;
    if (texture >= 0 && texture <= kLargestTextureNumber && Texture_Exists(int32_t(texture))) {
        p.texture = int32_t(texture);
        return;
    }
    // Only entries handed out are taken as pointers; any other number is refused.
    const TPageEntry* entry = texture > kLargestTextureNumber ? TPageEntry_FromValue(uint64_t(texture)) : nullptr;
    if (entry == nullptr) {
        RaiseRuntimeError("Illegal texture supplied.");
        return;
    }
    p.entry = entry;
    p.texture = TPageEntry_Get(entry, kTPageTexture);
    // A slot without a texture gives no size: the primitive draws untextured.
    if (const GPUTexture* t = Texture_GetGPUTexture(p.texture)) {
        p.textureWidth = float(t->width);
        p.textureHeight = float(t->height);
    } else {
        p.texture = -1;
    }
}

void Draw_Vertex(float x, float y) { AddVertex(x, y, 0.0f, 0.0f, Draw_GetColour(), false); }

void Draw_VertexColour(float x, float y, uint32_t colour, float alpha)
{
    AddVertex(x, y, 0.0f, 0.0f, VertexColour(colour, alpha), false);
}

void Draw_VertexTexture(float x, float y, float u, float v) { AddVertex(x, y, u, v, Draw_GetColour(), true); }

void Draw_VertexTextureColour(float x, float y, float u, float v, uint32_t colour, float alpha)
{
    AddVertex(x, y, u, v, VertexColour(colour, alpha), true);
}

void Draw_PrimitiveEnd()
{
    const UserPrimitive& p = s_primitive;
    int32_t primitives = 0;
    switch (p.kind) {
    case kPrimPointList: primitives = p.count; break;
    case kPrimLineList: primitives = p.count / 2; break;
    case kPrimLineStrip: primitives = p.count - 1; break;
    case kPrimTriangleList: primitives = p.count / 3; break;
    case kPrimTriangleStrip:
    case kPrimTriangleFan: primitives = p.count - 2; break;
    default: return;
    }
    // Also stops the negative counts: an empty line strip gives -1 and an empty triangle fan -2.
    if (primitives < 1) return;
    GPUTexture* texture = Texture_GetGPUTexture(p.texture);
    auto* v = static_cast<Vertex24*>(Graphics::AllocVerts(p.kind, texture, kFormatTextured, p.count));
    if (v) std::memcpy(v, p.vertices, sizeof(Vertex24) * size_t(p.count));
}

// Still answers for the last primitive after its end, because only begin clears the count.
int32_t Draw_PrimitiveVertexCount() { return s_primitive.count; }

namespace {

int32_t BoundInt(float v)
{
    // Written as a negation so that NaN also lands here; casting NaN or an out-of-range float to
    // int is undefined.
    if (!(v > -1e9f)) return -1000000000;
    return v < 1e9f ? static_cast<int32_t>(v) : 1000000000;
}

}  // namespace

// Drawing code culls positions given in the world matrix's own space, so the
// bounds are the view mapped back through the matrix (its inverse), widened
// to whole pixels; a flattened matrix leaves nothing to cull against.
void Graphics_UpdateWorldBounds()
{
    if (!g_ViewState.boundsDirty) return;
    const Matrix& m = g_Matrices[kMatrixWorld];
    const float a = m.At(0, 0), b = m.At(0, 1), c = m.At(1, 0), d = m.At(1, 1);
    const float e = m.At(3, 0), f = m.At(3, 1);
    const float det = a * d - b * c;
    // A zero scale on either axis makes the determinant 0, and the divisions below would fail.
    if (!std::isfinite(det) || std::fabs(det) < 1e-12f) {
        g_WorldBounds = {INT32_MIN / 2, INT32_MIN / 2, INT32_MAX / 2, INT32_MAX / 2};
        g_ViewState.boundsDirty = false;
        return;
    }
    const float xs[4] = {float(g_ViewState.left), float(g_ViewState.right), float(g_ViewState.right),
                         float(g_ViewState.left)};
    const float ys[4] = {float(g_ViewState.top), float(g_ViewState.top), float(g_ViewState.bottom),
                         float(g_ViewState.bottom)};
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (int i = 0; i < 4; ++i) {
        const float px = xs[i] - e, py = ys[i] - f;
        // Inverse of the 2x2 part after removing the translation. With a = d = 2, b = c = 0 and e
        // = 10, view x 110 gives 100 * 2 / 4 = 50. All four corners are needed because rotation
        // can put an extreme at any of them.
        const float x = (px * d - py * c) / det, y = (py * a - px * b) / det;
        minX = i ? std::min(minX, x) : x;
        maxX = i ? std::max(maxX, x) : x;
        minY = i ? std::min(minY, y) : y;
        maxY = i ? std::max(maxY, y) : y;
    }
    g_WorldBounds = {BoundInt(std::floor(minX)), BoundInt(std::floor(minY)), BoundInt(std::ceil(maxX)),
                     BoundInt(std::ceil(maxY))};
    g_ViewState.boundsDirty = false;
}
