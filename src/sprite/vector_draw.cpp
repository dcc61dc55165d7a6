// Drawing vector sprites. The stored triangles of each placed object are
// transformed, coloured and written straight into the vertex batch; objects
// that clip others are drawn into the stencil buffer, counted up while they
// clip and down again after, and an optional fringe is drawn along the edges
// for anti-aliasing. The render and sampler states touched are restored.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/console.h"
#include "gfx/draw_primitives.h"
#include "gfx/draw_state.h"
#include "gfx/draw_vertices.h"
#include "gfx/gpu_state.h"
#include "gfx/shader_selection.h"
#include "gfx/texture_table.h"
#include "gfx/transform.h"
#include "gfx/vertex_batch.h"
#include "sprite/sprite.h"
#include "sprite/vector_data.h"

namespace {

// These are indices for GPUState_SetRenderState, used side by side with the kRS_ names in
// DrawVector's save list, so both must count in the same numbering.
constexpr int kStencilRef = 30, kStencilFunc = 29, kStencilPass = 28;
constexpr uint32_t kCmpEqual = 3, kCmpAlways = 8;
constexpr uint32_t kOpKeep = 1, kOpIncrement = 7, kOpDecrement = 8;
constexpr uint32_t kAddressWrap = 1, kAddressClamp = 3;

// Shared scratch for transformed points: vector drawing is not re-entrant.
std::vector<float>& Scratch(int which)
{
    // Both buffers already have their full size after the first call, so later calls allocate
    // nothing and the old contents stay. EmitPart writes each entry it reads. Holding references
    // to both at once works because resizing one leaves the other alone.
    static std::vector<float> buffers[2];
    buffers[which].resize(2 * size_t(kVectorMaxPoints));
    return buffers[which];
}

Matrix Translation(float x, float y)
{
    Matrix m;
    Matrix_Identity(m);
    m.SetTranslation(x, y, 0);
    return m;
}

Matrix Scaling(float x, float y)
{
    Matrix m;
    Matrix_Identity(m);
    m.At(0, 0) = x;
    m.At(1, 1) = y;
    return m;
}

// Points are row vectors here, as EmitPart's arithmetic shows, and callers build their products so
// that a acts on a point first and b second.
Matrix Times(const Matrix& a, const Matrix& b)
{
    Matrix out;
    Matrix::Multiply(out, a, b);
    return out;
}

// Channel k lands in bits 8k to 8k + 7, the layout Channel reads back. The values 255, 128, 0, 255
// give 0xFF0080FF.
uint32_t Pack(const int32_t v[4])
{
    uint32_t out = 0;
    for (int k = 0; k < 4; ++k) out |= uint32_t(std::clamp(v[k], 0, 255)) << (8 * k);
    return out;
}

int32_t Channel(uint32_t colour, int k) { return int32_t((colour >> (8 * k)) & 0xFF); }

// A solid colour through the tint and the object's colour transform.
uint32_t SolidColour(uint32_t fill, const int32_t tint[4], const int32_t multiply[4], const int32_t add[4])
{
    // Each step treats 256 as one. A fill of 200 with tint 128, multiply 256 and add 10 gives
    // 25600 >> 8 = 100, then 100 again, then 110. Full tint is 255, not 256, so a fill of 255
    // comes out as 254.
    int32_t v[4];
    for (int k = 0; k < 4; ++k) {
        // The multiply and add values come from the block as full 32-bit integers, so the products
        // and the sum are taken in 64 bits and clamped only at the end.
        const int64_t tinted = (int64_t(Channel(fill, k)) * tint[k]) >> 8;
        v[k] = int32_t(std::clamp<int64_t>(((tinted * multiply[k]) >> 8) + add[k], 0, 255));
    }
    return Pack(v);
}

// The colour a textured fill's texture is multiplied by.
uint32_t TexturedColour(const int32_t tint[4], const int32_t multiply[4], const int32_t add[4])
{
    // The same sum as SolidColour without a fill colour, since the texture supplies that. Tint 255
    // with multiply 256 and add 0 stays exactly 255. Division rounds negative products towards
    // zero, where the shift in SolidColour rounds them down.
    int32_t v[4];
    for (int k = 0; k < 4; ++k)
        v[k] = int32_t(std::clamp<int64_t>(int64_t(tint[k]) * multiply[k] / 256 + add[k], 0, 255));
    return Pack(v);
}

// How one mesh part is painted: its texture (null: untextured), the colours
// and the map from a shape point to a texture coordinate.
struct Paint {
    // A null texture also selects the vertex layout: VertexSink then writes Vertex16 records
    // without texture coordinates, and never looks at uv.
    GPUTexture* texture = nullptr;
    uint32_t colour = 0, fringeColour = 0;
    Matrix uv{};  // shape point to texture coordinate
};

// Triangle-list vertices written into the batch in chunks it can hold.
class VertexSink {
public:
    // The total must be exactly the number of Put calls that follow, and a multiple of three.
    // Space is reserved from it ahead of the writes, so a smaller number of calls would leave
    // reserved vertices unwritten, and further calls would be dropped. The paint is held by
    // reference and has to outlive the sink.
    VertexSink(const Paint& paint, size_t total) : paint_(paint), left_(total) {}
    // The point (x, y) is the transformed position, while (sx, sy) is the same vertex in shape
    // space and serves only to work out the texture coordinate. Once an allocation has failed,
    // each later call returns here without writing.
    void Put(float x, float y, float sx, float sy, uint32_t colour)
    {
        if (room_ == 0 && !Next()) return;
        const float z = Graphics_GetDepth();
        if (paint_.texture) {
            const Matrix& m = paint_.uv;
            *v24_++ = {m.At(0, 0) * sx + m.At(1, 0) * sy + m.At(3, 0), m.At(0, 1) * sx + m.At(1, 1) * sy + m.At(3, 1),
                       colour, x, y, z};
        } else {
            *v16_++ = {x, y, z, colour};
        }
        --room_;
    }

private:
    bool Next()
    {
        if (left_ == 0) return false;
        // Rounding down to a multiple of three keeps a triangle from being split between two
        // allocations. With a limit of 1000 and 2000 vertices left, the chunks are 999, 999 and
        // 2.. the total being a multiple of three in practice, the last one is whole as well.
        const size_t chunk = std::min<size_t>(left_, Graphics::GetMaxBatchVertices() / 3 * 3);
        void* block = paint_.texture
                          ? Graphics::AllocVerts(kPrimTriangleList, paint_.texture, kFormatTextured, int32_t(chunk))
                          : Graphics::AllocVerts(kPrimTriangleList, Draw_WhiteGPUTexture(), kFormatColour,
                                                 int32_t(chunk));
        // Clearing left_ makes the failure final. Otherwise the next Put would ask again and could
        // start in the middle of a triangle.
        if (block == nullptr) {
            left_ = 0;
            return false;
        }
        // Both pointers start at the same block, but Put advances only the one that matches the
        // paint, so the paint's texture must not change while the sink is in use.
        v16_ = static_cast<Vertex16*>(block);
        v24_ = static_cast<Vertex24*>(block);
        room_ = chunk;
        left_ -= chunk;
        return true;
    }

    const Paint& paint_;
    size_t left_;
    size_t room_ = 0;
    Vertex16* v16_ = nullptr;
    Vertex24* v24_ = nullptr;
};

// One mesh part: fringe edges first (when on), then the triangles.
// `points` are the shape-space points, `offsets` their fringe offsets.
void EmitPart(const Matrix& m, const std::vector<float>& points, const std::vector<uint16_t>& triangles,
              const std::vector<uint16_t>& edges, const std::vector<float>& offsets, bool fringe, float g,
              const Paint& paint)
{
    // The scratch buffers hold kVectorMaxPoints points, so anything beyond that is cut off here.
    // Triangles that name a cut point are then skipped whole. DrawVectorShape refuses oversized
    // fills beforehand, but line vertices depend on this limit.
    const size_t count = std::min(points.size() / 2, size_t(kVectorMaxPoints));
    const size_t fringeCount = fringe ? std::min(offsets.size() / 2, count) : 0;
    std::vector<float>& at = Scratch(0);
    std::vector<float>& out = Scratch(1);
    for (size_t i = 0; i < count; ++i) {
        const float x = points[2 * i], y = points[2 * i + 1];
        // All points are transformed once up front, because triangles and fringe edges share them
        // by index.
        at[2 * i] = m.At(0, 0) * x + m.At(1, 0) * y + m.At(3, 0);
        at[2 * i + 1] = m.At(0, 1) * x + m.At(1, 1) * y + m.At(3, 1);
    }
    for (size_t i = 0; i < fringeCount; ++i) {
        // An offset is a direction, so it goes through the scale and rotation part of the matrix
        // without the translation, and is then stretched by g.
        const float dx = offsets[2 * i], dy = offsets[2 * i + 1];
        out[2 * i] = at[2 * i] + (m.At(0, 0) * dx + m.At(1, 0) * dy) * g;
        out[2 * i + 1] = at[2 * i + 1] + (m.At(0, 1) * dx + m.At(1, 1) * dy) * g;
    }
    // Edges whose ends have no fringe offset are left out.
    size_t usableEdges = 0;
    // These two counting loops must use the same conditions as the emitting loops below, as their
    // result is the total promised to the sink. Two usable edges and five usable triangles reserve
    // 6 * 2 + 3 * 5 = 27 vertices.
    if (fringeCount > 0)
        for (size_t e = 0; e + 1 < edges.size(); e += 2)
            if (edges[e] < fringeCount && edges[e + 1] < fringeCount) ++usableEdges;
    size_t usableTriangles = 0;
    for (size_t t = 0; t + 2 < triangles.size(); t += 3)
        if (triangles[t] < count && triangles[t + 1] < count && triangles[t + 2] < count) ++usableTriangles;
    VertexSink sink(paint, 6 * usableEdges + 3 * usableTriangles);
    auto inner = [&](size_t i) {
        sink.Put(at[2 * i], at[2 * i + 1], points[2 * i], points[2 * i + 1], paint.colour);
    };
    // The texture coordinate is taken at the displaced shape point, so a textured fill continues
    // outwards into the fringe instead of repeating its edge colour.
    auto outer = [&](size_t i) {
        sink.Put(out[2 * i], out[2 * i + 1], points[2 * i] + offsets[2 * i] * g,
                 points[2 * i + 1] + offsets[2 * i + 1] * g, paint.fringeColour);
    };
    if (fringeCount > 0) {
        for (size_t e = 0; e + 1 < edges.size(); e += 2) {
            const size_t p = edges[e], q = edges[e + 1];
            if (p >= fringeCount || q >= fringeCount) continue;
            // Each edge becomes a quad of two triangles that share the diagonal from outer p to
            // inner q. The colour runs from paint.colour on the shape's edge to paint.fringeColour
            // on the outside.
            inner(p), inner(q), outer(p);
            outer(p), inner(q), outer(q);
        }
    }
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        if (triangles[t] >= count || triangles[t + 1] >= count || triangles[t + 2] >= count) continue;
        inner(triangles[t]), inner(triangles[t + 1]), inner(triangles[t + 2]);
    }
}

// The mode stays set after the part is drawn. DrawVector saves both address states before the
// first object and puts them back after the last, so a new caller of the functions below it would
// have to do the same.
void SetAddress(uint32_t mode)
{
    GPUState_SetSamplerState(0, kSS_AddressU, mode);
    GPUState_SetSamplerState(0, kSS_AddressV, mode);
}

// The slot of a baked texture-page entry of the sprite, or null.
const TextureSlot* BakedSlot(const std::vector<const TPageEntry*>& entries, int32_t index, const TPageEntry** entry)
{
    // An index outside the list, negative ones included, turns into slot -1 and is left to
    // Texture_Exists to refuse. On a null return *entry is not written.
    const TPageEntry* e = index >= 0 && size_t(index) < entries.size() ? entries[size_t(index)] : nullptr;
    const int32_t slot = e ? TPageEntry_Get(e, kTPageTexture) : -1;
    if (!Texture_Exists(slot)) return nullptr;
    *entry = e;
    return Texture_GetSlot(slot);
}

// Scaled by (sx, sy) texels, then moved to the entry's source position.
Matrix OnEntry(const TPageEntry* e, const TextureSlot* s, float sx, float sy)
{
    // The scale turns texels into texture coordinates, and the translation adds the entry's corner
    // on its page. With texelWidth 1/1024, a source x of 256 and sx = 63, an input of 0 gives
    // 256/1024 and an input of 1 gives 319/1024.
    Matrix place = Scaling(sx * s->texelWidth, sy * s->texelHeight);
    place.SetTranslation(TPageEntry_Get(e, kTPageSourceX) * s->texelWidth,
                         TPageEntry_Get(e, kTPageSourceY) * s->texelHeight, 0);
    return place;
}

// The texture and the shape-to-texture map of a gradient or bitmap fill;
// false when there is nothing to draw it with.
bool TexturedPaint(const VectorFillStyle& fill, const VectorSpriteData& data,
                   const std::vector<const TPageEntry*>& entries, const Matrix& textureMatrix, Paint* paint)
{
    const TPageEntry* e = nullptr;
    if (fill.type == VECTOR_FILL_GRADIENT) {
        SetAddress(kAddressClamp);
        // A negative bakedEntry means the gradient has a texture of its own, whose coordinates are
        // used as they come out of textureMatrix. Otherwise the gradient is part of a texture page
        // and needs OnEntry as a further step.
        if (fill.bakedEntry < 0) {
            if (!Texture_Exists(fill.texture)) return false;
            paint->texture = Texture_GetGPUTexture(fill.texture);
            paint->uv = Times(fill.matrix, textureMatrix);
            return paint->texture != nullptr;
        }
        const TextureSlot* s = BakedSlot(entries, fill.bakedEntry, &e);
        if (s == nullptr) return false;
        paint->texture = s->texture;
        // One is taken off the size so that the coordinate 1 still falls within the entry: for a
        // width of 64 it lands 63 texels from the source position, not on the first texel of
        // whatever comes next.
        paint->uv = Times(Times(fill.matrix, textureMatrix),
                          OnEntry(e, s, float(TPageEntry_Get(e, kTPageSourceWidth) - 1),
                                  float(TPageEntry_Get(e, kTPageSourceHeight) - 1)));
        return paint->texture != nullptr;
    }
    // ReadFill sets bitmapItem only when it finds a matching bitmap item, so the index is checked
    // before use and the fill is left undrawn if it names nothing.
    if (fill.bitmapItem < 0 || size_t(fill.bitmapItem) >= data.items.size()) return false;
    SetAddress(fill.kind == 1 || fill.kind == 3 ? kAddressClamp : kAddressWrap);
    const VectorItem& bitmap = data.items[size_t(fill.bitmapItem)];
    if (bitmap.bakedEntry < 0) {
        if (!Texture_Exists(bitmap.texture)) return false;
        const TextureSlot* s = Texture_GetSlot(bitmap.texture);
        paint->texture = s->texture;
        // The fill matrix yields a position in bitmap pixels, and the texel size turns that into a
        // texture coordinate.
        paint->uv = Times(fill.matrix, Scaling(s->texelWidth, s->texelHeight));
        return paint->texture != nullptr;
    }
    const TextureSlot* s = BakedSlot(entries, bitmap.bakedEntry, &e);
    if (s == nullptr) return false;
    paint->texture = s->texture;
    // Source pixels per full-size pixel (the entry may hold the bitmap smaller).
    const float fullW = TPageEntry_Get(e, kTPageBoundingWidth), fullH = TPageEntry_Get(e, kTPageBoundingHeight);
    // A bitmap 256 wide that is held 128 wide on the page gives 0.5, so pixel 200 of the bitmap is
    // looked up at texel 100 of the entry. A full size of zero falls back to 1 to avoid the
    // division.
    const float rx = fullW != 0 ? TPageEntry_Get(e, kTPageSourceWidth) / fullW : 1.0f;
    const float ry = fullH != 0 ? TPageEntry_Get(e, kTPageSourceHeight) / fullH : 1.0f;
    paint->uv = Times(fill.matrix, OnEntry(e, s, rx, ry));
    return paint->texture != nullptr;
}

}  // namespace

void CSprite::DrawVectorShape(const VectorItem& shape, const Matrix& combined, float fringeScale, bool fringe,
                              bool solidTextured, const Matrix& textureMatrix, const int32_t tint[4],
                              const int32_t fringeTint[4], const int32_t multiply[4], const int32_t add[4],
                              const int32_t fringeAdd[4], GPUTexture* solidTexture, float solidU, float solidV)
{
    const VectorSpriteData* data = vectorData_.get();
    if (data == nullptr) return;
    // With the scale part zeroed only the translation is left, so each vertex of a solid fill gets
    // the same coordinate (solidU, solidV) and samples a single spot of the page.
    Matrix solidUV;
    Matrix_Identity(solidUV);
    solidUV.At(0, 0) = solidUV.At(1, 1) = 0;
    solidUV.SetTranslation(solidU, solidV, 0);
    auto solidPaint = [&](uint32_t colour) {
        Paint p;
        p.texture = solidTextured ? solidTexture : nullptr;
        p.uv = solidUV;
        p.colour = SolidColour(colour, tint, multiply, add);
        p.fringeColour = SolidColour(colour, fringeTint, multiply, fringeAdd);
        return p;
    };
    for (const VectorSubshape& sub : shape.subshapes) {
        for (const VectorMesh& mesh : sub.meshes) {
            const size_t vertices = mesh.fillVertices.size() / 2;
            if (mesh.fillStyle >= 0 && !mesh.fillTriangles.empty()) {
                // The continue leaves the whole mesh, so its line part is not drawn either. A fill
                // style index past the end of sub.fills, by contrast, drops only the fill.
                if (vertices > size_t(kVectorMaxPoints)) {
                    DebugConsole->Output("SWF subshape has too many verts!!");
                    continue;
                }
                // Missing fringe offsets switch the fringe off for this fill alone. The line part
                // below passes the plain flag, as EmitPart treats empty offsets in the same way.
                const bool withFringe = fringe && !mesh.fillFringeOffsets.empty();
                if (withFringe && mesh.fillFringeOffsets.size() / 2 > size_t(kVectorMaxPoints)) {
                    DebugConsole->Output("SWF subshape has too many aa verts!!");
                    continue;
                }
                if (size_t(mesh.fillStyle) < sub.fills.size()) {
                    const VectorFillStyle& fill = sub.fills[size_t(mesh.fillStyle)];
                    Paint paint;
                    bool drawable = true;
                    if (fill.type == VECTOR_FILL_SOLID) {
                        paint = solidPaint(fill.colour);
                    } else if (fill.type == VECTOR_FILL_GRADIENT || fill.type == VECTOR_FILL_BITMAP) {
                        paint.colour = TexturedColour(tint, multiply, add);
                        paint.fringeColour = TexturedColour(fringeTint, multiply, fringeAdd);
                        // The frames passed here are the sprite's texture-page entries, which
                        // bakedEntry indexes. The animation frames are a different list, in the
                        // vector data.
                        drawable = TexturedPaint(fill, *data, frames, textureMatrix, &paint);
                    } else {
                        drawable = false;
                    }
                    if (drawable)
                        EmitPart(combined, mesh.fillVertices, mesh.fillTriangles, mesh.fillFringeEdges,
                                 mesh.fillFringeOffsets, withFringe, fringeScale, paint);
                }
            }
            // Lines are always painted as solid colours, and are drawn after the fill of the same
            // mesh so that they lie on top of it in drawing order.
            if (mesh.lineStyle >= 0 && !mesh.lineTriangles.empty() && size_t(mesh.lineStyle) < sub.lineColours.size()) {
                const Paint paint = solidPaint(sub.lineColours[size_t(mesh.lineStyle)]);
                EmitPart(combined, mesh.lineVertices, mesh.lineTriangles, mesh.lineFringeEdges, mesh.lineFringeOffsets,
                         fringe, fringeScale, paint);
            }
        }
    }
}

void CSprite::DrawVectorObject(const VectorObject& object, const Matrix& spriteMatrix, const Matrix& textureMatrix,
                               const int32_t tint[4], const int32_t fringeTint[4], bool fringe)
{
    const VectorSpriteData* data = vectorData_.get();
    if (data == nullptr || object.item < 0 || size_t(object.item) >= data->items.size()) return;
    // The object's own matrix acts first and places the shape within the sprite; the sprite's
    // matrix then places the sprite.
    const Matrix m = Times(object.matrix, spriteMatrix);
    float g = 1.0f;
    if (fringe) {
        // The object's unit vectors on screen, in pixels.
        const Matrix& wvp = g_Matrices[kMatrixWorldViewProjection];
        // The coordinates after the projection run from -1 to 1 across the port, so half its size
        // converts a length to pixels. The render size stands in when no port size is set.
        const float halfW = 0.5f * float(g_ViewState.portWidth > 0 ? g_ViewState.portWidth : g_ViewState.renderWidth);
        const float halfH =
            0.5f * float(g_ViewState.portHeight > 0 ? g_ViewState.portHeight : g_ViewState.renderHeight);
        float longest = 0;
        // Each pass measures how many pixels one shape unit along that axis covers. The
        // translation plays no part, since only lengths matter.
        for (int axis = 0; axis < 2; ++axis) {
            const float x = m.At(axis, 0), y = m.At(axis, 1);
            const float px = (x * wvp.At(0, 0) + y * wvp.At(1, 0)) * halfW;
            const float py = (x * wvp.At(0, 1) + y * wvp.At(1, 1)) * halfH;
            longest = std::max(longest, std::sqrt(px * px + py * py));
        }
        // The longer axis decides, which keeps the fringe about equally wide on screen at any
        // zoom. If a unit covers 0.05 pixels, g is the level divided by 0.025, and an offset of
        // length 0.5 along that axis ends up as wide as the level in pixels. An object flattened
        // to nothing uses the level itself, avoiding a division by zero.
        g = longest > 0 ? g_SwfAntialiasLevel / (0.5f * longest) : g_SwfAntialiasLevel;
    }
    GPUTexture* solidTexture = nullptr;
    float u = 0, v = 0;
    const TPageEntry* first = frames.empty() ? nullptr : frames[0];
    // With a shader set, solid colours are drawn with textured vertices that all sample the corner
    // of the sprite's first texture-page entry. Without a shader, or without such an entry,
    // solidTexture stays null and VertexSink uses the white texture.
    if (Shader_GetCurrent() != nullptr && first != nullptr) {
        const int32_t slot = TPageEntry_Get(first, kTPageTexture);
        if (Texture_Exists(slot)) {
            const TextureSlot* s = Texture_GetSlot(slot);
            solidTexture = s->texture;
            u = TPageEntry_Get(first, kTPageSourceX) * s->texelWidth;
            v = TPageEntry_Get(first, kTPageSourceY) * s->texelHeight;
        }
    }
    const VectorItem& item = data->items[size_t(object.item)];
    if (item.type != VECTOR_ITEM_SHAPE) return;
    DrawVectorShape(item, m, g, fringe, solidTexture != nullptr, textureMatrix, tint, fringeTint, object.multiply,
                    object.add, object.fringeAdd, solidTexture, u, v);
}

void CSprite::DrawVector(int32_t frame, float originX, float originY, float x, float y, float xscale, float yscale,
                         float angle, uint32_t colour, float alpha)
{
    const VectorSpriteData* data = vectorData_.get();
    // This return comes before any state is read or changed. From the save below to the restore at
    // the end there is no other way out, and an added early return would leave the states altered.
    if (data == nullptr || data->items.empty() || data->frames.empty()) return;
    const uint32_t savedU = GPUState_GetSamplerState(0, kSS_AddressU);
    const uint32_t savedV = GPUState_GetSamplerState(0, kSS_AddressV);
    // The order matters: entries 4 and 5 are read back by position as the caller's colour and
    // depth write settings.
    const int savedIndices[6] = {kStencilRef, kRS_StencilEnable, kStencilFunc, kStencilPass, kRS_ColourWriteEnable,
                                 kRS_ZWriteEnable};
    uint32_t saved[6];
    for (int i = 0; i < 6; ++i) saved[i] = GPUState_GetRenderState(savedIndices[i]);
    const uint32_t colourWrites = saved[4], depthWrites = saved[5];

    const int32_t n = int32_t(data->frames.size());
    // The remainder keeps the sign of the frame number, so negative frames need the correction.
    // With 4 frames, frame 9 shows 1, and frame -1 gives -1 and then 3.
    int32_t f = frame % n;
    if (f < 0) f += n;
    const VectorFrame& current = data->frames[size_t(f)];

    const double scaled = double(alpha) * 255.0;
    // A NaN alpha fails the comparison with itself and becomes 0. Clamping before the conversion
    // matters because converting an out-of-range double to an integer is undefined. An alpha of
    // 0.5 gives 127.
    const int32_t alphaByte = scaled == scaled ? int32_t(std::clamp(scaled, 0.0, 255.0)) : 0;
    const int32_t tint[4] = {Channel(colour, 0), Channel(colour, 1), Channel(colour, 2), alphaByte};
    // With a tint alpha of 0 the multiply term for alpha vanishes, so the outer rim of the fringe
    // keeps only the alpha that fringeAdd contributes.
    const int32_t fringeTint[4] = {tint[0], tint[1], tint[2], 0};

    Matrix rotation;
    Matrix::BuildRotationZ(rotation, angle);
    // The origin is given in pixels and divided by kTwipsToPixels to reach shape units; the
    // scaling multiplies by the same constant to come back to pixels. The shape point at the
    // origin therefore lands on (x, y), and rotation and scale turn about it.
    const Matrix sprite = Times(Times(Times(Translation(-originX / kTwipsToPixels, -originY / kTwipsToPixels),
                                            Scaling(xscale * kTwipsToPixels, yscale * kTwipsToPixels)),
                                      rotation),
                                Translation(x, y));
    // Gradient space from -16384 to 16384 is mapped to 0 to 1: -16384 / 32768 + 0.5 = 0, and 16384
    // / 32768 + 0.5 = 1.
    const Matrix texture = Times(Scaling(1.0f / 32768.0f, 1.0f / 32768.0f), Translation(0.5f, 0.5f));

    // Turning writes back on restores the caller's settings rather than switching everything on,
    // so a channel the caller had masked out stays masked while clipped objects are drawn.
    auto clipWith = [&](uint32_t func, uint32_t op, bool writes) {
        GPUState_SetRenderState(kStencilFunc, func);
        GPUState_SetRenderState(kStencilPass, op);
        GPUState_SetRenderState(kRS_ColourWriteEnable, writes ? colourWrites : 0);
        GPUState_SetRenderState(kRS_ZWriteEnable, writes ? depthWrites : 0);
    };
    // The masks now counted into the stencil, as pointers into the current frame's objects. The
    // vector data must not be replaced while a draw is under way.
    std::vector<const VectorObject*> active;  // allocates only when a clip mask appears
    // Drawing the mask again with the same matrices and again without a fringe covers the same
    // pixels, so the decrement cancels exactly what the increment added.
    auto takeOff = [&](const VectorObject* mask) {
        clipWith(kCmpAlways, kOpDecrement, false);
        DrawVectorObject(*mask, sprite, texture, tint, fringeTint, false);
    };
    for (const VectorObject& object : current.objects) {
        bool removed = false;
        for (size_t i = 0; i < active.size();) {
            // A mask with clipDepth 5 still clips an object at depth 5 and is taken off when one
            // at depth 6 arrives. Once removed it does not come back, so the frame's objects need
            // to be in ascending depth order. The index stays put after an erase because the next
            // mask has moved into its place.
            if (active[i]->clipDepth < object.depth) {
                takeOff(active[i]);
                active.erase(active.begin() + std::ptrdiff_t(i));
                removed = true;
            } else {
                ++i;
            }
        }
        if (removed) {
            // Taking masks off changed the write and stencil settings, so they are set up again
            // for the masks that remain. With none left the reference is 0, and the stencil is
            // switched off before the next plain object.
            GPUState_SetRenderState(kStencilRef, uint32_t(active.size()));
            clipWith(kCmpEqual, kOpKeep, true);
        }
        if (object.clipDepth > 0) {
            GPUState_SetRenderState(kRS_StencilEnable, 1);
            // Masks are counted in everywhere, even outside the masks already active. A pixel
            // passes only when its count equals the number of active masks: inside the second of
            // two masks alone it holds 1 against a reference of 2 and is clipped, and when the
            // first mask goes it passes with 1 against 1. The counting needs the stencil to hold 0
            // under the sprite at the start.
            clipWith(kCmpAlways, kOpIncrement, false);
            DrawVectorObject(object, sprite, texture, tint, fringeTint, false);
            active.push_back(&object);
            GPUState_SetRenderState(kStencilRef, uint32_t(active.size()));
            clipWith(kCmpEqual, kOpKeep, true);
        } else {
            // While masks are active the stencil stays enabled, which the final removal of
            // leftover masks after the loop also depends on.
            if (active.empty()) GPUState_SetRenderState(kRS_StencilEnable, 0);
            DrawVectorObject(object, sprite, texture, tint, fringeTint, g_SwfAntialias);
        }
    }
    // Masks still active at the end of the frame are counted down too, so that the stencil is back
    // at its former values for whatever is drawn next.
    for (const VectorObject* mask : active) takeOff(mask);

    for (int i = 0; i < 6; ++i) GPUState_SetRenderState(savedIndices[i], saved[i]);
    GPUState_SetSamplerState(0, kSS_AddressU, savedU);
    GPUState_SetSamplerState(0, kSS_AddressV, savedV);
}

void CSprite::DrawVectorTiled(int32_t frame, float x, float y, float xscale, float yscale, bool tileHorizontal,
                              bool tileVertical, float regionLeft, float regionTop, float regionWidth,
                              float regionHeight, uint32_t colour, float alpha)
{
    if (xscale == 0 || yscale == 0) return;
    const float copyW = std::fabs(xscale) * float(width), copyH = std::fabs(yscale) * float(height);
    // The offset from a copy's left or top edge to its origin. Mirrored sprites measure from the
    // other side: with width 32, xOrigin 8 and xscale -1 the product is -8, and adding 32 gives
    // 24.
    float ox = float(xOrigin) * xscale, oy = float(yOrigin) * yscale;
    if (ox < 0) ox += copyW;
    if (oy < 0) oy += copyH;
    // A copy of no size cannot tile, and no region needs more copies than
    // this.
    constexpr double kMostCopies = 1 << 20;
    auto axis = [&](bool tiled, float position, float edge, float size, float copy, float origin, float* start,
                    int32_t* count) {
        *start = position;
        *count = 1;
        if (!tiled) return true;
        // Written as a negated comparison so that a NaN size is refused along with zero.
        if (!(copy > 0)) return false;
        // Rest is how far the tile pattern is shifted from the region's edge, brought into the
        // range from 0 to copy. With position 10, edge 0, origin 0 and copies 32 wide, rest is 10
        // and the first copy starts at -22, covering the edge.
        float rest = std::fmod(position - edge - origin, copy);
        if (rest < 0) rest += copy;
        *start = edge + origin + rest - (rest > 0 ? copy : 0);
        // The extra copy makes up for the part of the first one that lies before the edge. A
        // region of 100 with copies of 32 gives ceil(3.125) + 1 = 5. Computing in double and
        // testing before the conversion keeps huge or NaN counts away from the integer.
        const double copies = std::ceil(double(size) / double(copy)) + 1;
        if (!(copies >= 0) || copies > kMostCopies) return false;
        *count = int32_t(copies);
        return true;
    };
    float startX = 0, startY = 0;
    int32_t columns = 0, rows = 0;
    if (!axis(tileHorizontal, x, regionLeft, regionWidth, copyW, ox, &startX, &columns)) return;
    if (!axis(tileVertical, y, regionTop, regionHeight, copyH, oy, &startY, &rows)) return;
    // Each axis may pass on its own and still give too many copies together, so the product is
    // checked as well, in double to avoid integer overflow.
    if (double(columns) * double(rows) > kMostCopies) return;
    for (int32_t j = 0; j < rows; ++j)
        for (int32_t i = 0; i < columns; ++i)
            DrawVector(frame, float(xOrigin), float(yOrigin), startX + float(i) * copyW, startY + float(j) * copyH,
                       xscale, yscale, 0, colour, alpha);
}
