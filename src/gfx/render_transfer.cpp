// Pixel transfer between textures and the CPU, copying a rectangle of one
// texture into the current target, and whole-texture draws done as copies.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/memory_manager.h"
#include "gfx/draw_state.h"
#include "gfx/gpu_device.h"
#include "gfx/gpu_state.h"
#include "gfx/render_targets.h"
#include "gfx/shader_selection.h"
#include "gfx/transform.h"
#include "gfx/vertex_batch.h"

namespace {
// The part of (x, y, width, height) on a texture of texWidth x texHeight.
struct ClippedRect {
    int32_t x0 = 0, y0 = 0, width = 0, height = 0;
};
// The ends are added in 64 bits, so a large x plus width cannot wrap. A rectangle wholly outside
// gives a size of 0, not a negative one, and callers test for that. Example: x = -2, width = 5 on
// a texture 4 wide gives x0 = 0, right = 3, width 3; x = 10, width = 4 on a texture 8 wide gives 8
// - 10 = -2, raised to 0.
ClippedRect Clip(int32_t x, int32_t y, int32_t width, int32_t height, int32_t texWidth, int32_t texHeight)
{
    ClippedRect r;
    r.x0 = std::max(x, 0);
    r.y0 = std::max(y, 0);
    const int64_t right = std::min<int64_t>(static_cast<int64_t>(x) + width, texWidth);
    const int64_t bottom = std::min<int64_t>(static_cast<int64_t>(y) + height, texHeight);
    r.width = static_cast<int32_t>(std::max<int64_t>(right - r.x0, 0));
    r.height = static_cast<int32_t>(std::max<int64_t>(bottom - r.y0, 0));
    return r;
}

// Written straight into the batch memory by Graphics_EmitQuad, so the order and sizes of the
// fields must match kFormatTextured: 8 bytes of u and v, 4 of colour, 12 of position, 24 in all.
struct V24 {
    float u, v;
    uint32_t colour;
    float x, y, z;
};


// Off by at most this part of a pixel, a sample still rounds to its texel's
// value under any filter.
constexpr float kPixelTolerance = 1.0f / 1024.0f;

// A copy moves texels unaltered, so each state here that could blend, reject, mask or recolour a
// pixel must be off. A shader that is only pending refuses too, because selection is lazy and it
// may become the one that draws.
bool NothingChangesAFetchedTexel()
{
    const auto rs = [](int index) { return GPUState_GetRenderState(index); };
    const uint32_t fill = rs(kRS_FillMode);
    return rs(kRS_BlendEnable) == 0 && rs(kRS_AlphaTestEnable) == 0 && rs(kRS_FogEnable) == 0 &&
           rs(kRS_ColourWriteEnable) == 15 && rs(kRS_StencilEnable) == 0 && rs(kRS_ZTestEnable) == 0 &&
           rs(kRS_CullMode) == 0 && fill != 1 && fill != 2 && Shader_GetCurrent() == nullptr &&
           Shader_GetPending() == nullptr;
}

// True when (x, y, z) lands on the clip-space point (cx, cy), inside the depth
// range, within the tolerance of a target `width` x `height` pixels.
bool LandsOn(const Matrix& m, float x, float y, float z, float cx, float cy, int32_t width, int32_t height)
{
    // Row vector times matrix, with the translation in row 3.
    const float px = x * m.At(0, 0) + y * m.At(1, 0) + z * m.At(2, 0) + m.At(3, 0);
    const float py = x * m.At(0, 1) + y * m.At(1, 1) + z * m.At(2, 1) + m.At(3, 1);
    const float pz = x * m.At(0, 2) + y * m.At(1, 2) + z * m.At(2, 2) + m.At(3, 2);
    const float pw = x * m.At(0, 3) + y * m.At(1, 3) + z * m.At(2, 3) + m.At(3, 3);
    // Written as a negated comparison so that a NaN fails as well as a zero or negative w; the
    // divisions below then have a positive divisor.
    if (!(pw > 0.0f)) return false;
    // Points exactly on the near or far limit are refused along with those beyond. The test after
    // it turns a clip-space distance into pixels: at width 1024 an error of 0.000001 is 0.000001 *
    // 1024 / 2 = 0.0005 pixel, which is within 1/1024.
    const float nz = pz / pw;
    if (!(nz > 0.0f && nz < 1.0f)) return false;
    // A pixel is 2 / size of clip space.
    return std::fabs(px / pw - cx) * static_cast<float>(width) / 2.0f <= kPixelTolerance &&
           std::fabs(py / pw - cy) * static_cast<float>(height) / 2.0f <= kPixelTolerance;
}
}  // namespace

namespace Graphics {

// The block returned has the full width x height asked for, with the visible part at its own place
// in it, so callers index it as if nothing had been clipped. The caller owns it and releases it
// with MemoryManager::Free. Null means there was nothing to read or the read failed.
uint32_t* ReadSurfacePixels(GPUTexture* texture, int32_t x, int32_t y, int32_t width, int32_t height)
{
    // Draws still in the batch must reach the texture first, or the pixels read would lack them.
    Flush();
    gpu::Device* device = Device();
    if (texture == nullptr || device == nullptr || width <= 0 || height <= 0) return nullptr;
    EnsureTexture(texture, true, -1);
    if (texture->device == nullptr) return nullptr;
    // Clipped against what the device holds, never read past it.
    const ClippedRect r = Clip(x, y, width, height, std::min(texture->width, texture->device->width),
                               std::min(texture->height, texture->device->height));
    // A rectangle with no visible pixel gives null, not an empty block, so callers must test the
    // result.
    if (r.width < 1 || r.height < 1) return nullptr;
    // The device read is packed to the visible width; the loop below spreads its rows out to the
    // requested width. The block is allocated only after the read succeeds, so the failure return
    // has nothing to free.
    std::vector<uint32_t> visible(static_cast<size_t>(r.width) * static_cast<size_t>(r.height));
    if (!device->ReadTexturePixels(texture->device->texture, r.x0, r.y0, r.width, r.height, visible.data()))
        return nullptr;
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    auto* block = static_cast<uint32_t*>(MemoryManager::Alloc(bytes, __FILE__, __LINE__, true));
    // Pixels cut off on the left and top shift the copy. With x = -2, y = -1, width = 5, the first
    // visible row starts at 5 * (0 + 1) + 2 = 7 in the block. Negating x cannot overflow here: the
    // lowest int32 leaves nothing visible and has already returned.
    const size_t left = static_cast<size_t>(std::max(-x, 0)), top = static_cast<size_t>(std::max(-y, 0));
    for (int32_t i = 0; i < r.height; ++i)
        std::memcpy(block + static_cast<size_t>(width) * (static_cast<size_t>(i) + top) + left,
                    visible.data() + static_cast<size_t>(i) * static_cast<size_t>(r.width),
                    static_cast<size_t>(r.width) * 4);
    return block;
}

// The block is owned by the caller, as with ReadSurfacePixels.
uint32_t* GetTexturePixels(GPUTexture* texture, int32_t x, int32_t y, int32_t width, int32_t height)
{
    return ReadSurfacePixels(texture, x, y, width, height);
}

// Reads g_ApplicationSurface. The two sizes are only read through their pointers and not written
// back, so a clipped grab still yields a block of the size passed in.
uint32_t* GrabScreenPixels(int32_t, int32_t, int32_t x, int32_t y, int32_t* width, int32_t* height)
{
    Flush();
    if (width == nullptr || height == nullptr) return nullptr;
    return ReadSurfacePixels(g_ApplicationSurface, x, y, *width, *height);
}

void WriteTexturePixels(const uint32_t* pixels, GPUTexture* texture, int32_t x, int32_t y, int32_t width,
                        int32_t height)
{
    // Queued draws that sample this texture must see its old texels, so they go out before the
    // update.
    Flush();
    gpu::Device* device = Device();
    if (pixels == nullptr || texture == nullptr || device == nullptr || width <= 0 || height <= 0) return;
    // Clipping uses the texture's own size. If the device texture turns out smaller than the
    // clipped part, the whole write is dropped below, not clipped again.
    const ClippedRect r = Clip(x, y, width, height, texture->width, texture->height);
    if (r.width < 1 || r.height < 1) return;
    EnsureTexture(texture, false, -1);
    if (texture->device == nullptr || r.x0 + r.width > texture->device->width ||
        r.y0 + r.height > texture->device->height)
        return;
    // Source rows start at the first visible pixel; the pitch keeps the layout.
    const uint32_t* first =
        pixels + static_cast<size_t>(r.y0 - y) * static_cast<size_t>(width) + static_cast<size_t>(r.x0 - x);
    // The pitch is that of the full source row, so each step down skips the clipped columns too.
    // With x = -2 and width = 5, rows start 2 pixels in and lie 20 bytes apart.
    device->UpdateTexture(texture->device->texture, r.x0, r.y0, r.width, r.height, first,
                          static_cast<size_t>(width) * 4);
}

// Draws one quad through the normal batch. The destination only supplies the size of the view and
// is not bound here, so the caller must already have made it the current target. The matrices are
// put back before returning.
void CopySurfacePart(GPUTexture* destination, int32_t x, int32_t y, GPUTexture* source, int32_t sourceX,
                     int32_t sourceY, int32_t width, int32_t height)
{
    if (destination == nullptr || source == nullptr || source->width <= 0 || source->height <= 0) return;
    // Vertices queued earlier belong to the old matrices and must be drawn before these change.
    Flush();
    Matrix saved[kMatrixCount];
    for (int i = 0; i < kMatrixCount; ++i) GetMatrix(i, saved[i]);
    Graphics_SetViewMatrices(0.0f, 0.0f, static_cast<float>(destination->width),
                             static_cast<float>(destination->height), 0.0f);
    const float sw = static_cast<float>(source->width), sh = static_cast<float>(source->height);
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    const float fw = static_cast<float>(width), fh = static_cast<float>(height);
    // Top left, top right, bottom right, bottom left: the order Graphics_EmitQuad expects.
    const float corners[4][2] = {{fx, fy}, {fx + fw, fy}, {fx + fw, fy + fh}, {fx, fy + fh}};
    const uint32_t white[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    // Texture coordinates are fractions of the source, whose size was checked above to be
    // positive. With sourceX = 16, width = 32 and a source 64 wide, u runs from 0.25 to 0.75.
    Graphics_EmitQuad(source, corners, static_cast<float>(sourceX) / sw, static_cast<float>(sourceY) / sh,
                      static_cast<float>(sourceX + width) / sw, static_cast<float>(sourceY + height) / sh, white);
    // The quad must be drawn while the temporary view is in place; left in the batch, it would go
    // out with the restored matrices.
    Flush();
    // All the saved matrices go back into the global array as they were, derived ones included,
    // before the world, view and projection are set again through SetMatrices.
    for (int i = 0; i < kMatrixCount; ++i) g_Matrices[i] = saved[i];
    SetMatrices(&saved[kMatrixWorld], &saved[kMatrixView], &saved[kMatrixProjection]);
    SetViewport(g_Viewport.x, g_Viewport.y, g_Viewport.width, g_Viewport.height);
}


// Returns true when the copy has taken the place of the draw; on false the caller still has to
// draw. The checks come before any side effect, so a refusal among them leaves the batch and the
// device as they were.
bool CopyTextureIfDrawIsExact(GPUTexture* texture, float u1, float v1, float x, float y, float width, float height,
                              float z)
{
    gpu::Device* device = Device();
    if (device == nullptr || texture == nullptr) return false;
    const GPUTextureDevice* from = texture->device;
    const RenderTargetLevel& level = g_RenderTargets.levels[g_RenderTargets.current];
    GPUTexture* target = level.colour[0];
    // A texture cannot be copied onto itself, and both sides need a device texture.
    if (from == nullptr || target == nullptr || target == texture || target->device == nullptr) return false;
    // The copy fills one texture, so a second bound colour target would miss its output.
    for (int i = 1; i < gpu::kColourTargets; ++i)
        if (level.colour[i] != nullptr) return false;
    const GPUTextureDevice* to = target->device;
    const int32_t w = to->width, h = to->height;
    // Equal sizes make one texel fall on one pixel. With more than one mip level the draw might
    // sample a smaller level than the one copied.
    if ((from->flags & kDevMultisampled) || (to->flags & kDevMultisampled) || from->mipLevels > 1 ||
        from->width != w || from->height != h)
        return false;
    if (g_Viewport.x != 0 || g_Viewport.y != 0 || g_Viewport.width != w || g_Viewport.height != h) return false;
    // The error is measured in texels at the far edge: with w = 1024, u1 may differ from 1 by
    // about 0.00000095.
    if (std::fabs(u1 - 1.0f) * static_cast<float>(w) > kPixelTolerance ||
        std::fabs(v1 - 1.0f) * static_cast<float>(h) > kPixelTolerance)
        return false;
    if (!NothingChangesAFetchedTexel()) return false;
    // The four corners on the four corners of clip space (its top is row 0).
    const Matrix& m = g_Matrices[kMatrixWorldViewProjection];
    // Each corner is tied to its own clip-space point, so a mirrored or rotated draw fails even
    // though it covers the whole target.
    if (!LandsOn(m, x, y, z, -1, 1, w, h) || !LandsOn(m, x + width, y, z, 1, 1, w, h) ||
        !LandsOn(m, x + width, y + height, z, 1, -1, w, h) || !LandsOn(m, x, y + height, z, -1, -1, w, h))
        return false;
    // Earlier queued draws must land first; sent after the copy, they would cover it.
    Flush();
    if (!device->CopyTexture(from->texture, to->texture)) return false;
    // The copy bypasses the vertex batch, so the stage and texture the draw would have used are
    // handed to StandInForDraw, and only once the copy has succeeded.
    StandInForDraw(g_VertexBatch.textureStage, texture);
    return true;
}

}  // namespace Graphics

// Reads a 1 x 1 block. Returns 0 for a point off the surface or a failed read, which callers
// cannot tell from a pixel whose value is 0.
uint32_t Graphics_GetScreenPixel(int32_t x, int32_t y)
{
    int32_t w = 1, h = 1;
    uint32_t* block = Graphics::GrabScreenPixels(0, 0, x, y, &w, &h);
    if (block == nullptr) return 0;
    const uint32_t pixel = block[0];
    MemoryManager::Free(block);
    return pixel;
}

// Colours follow the corner order: top left, top right, bottom right, bottom left. The quad is
// only queued here; a caller that changes state afterwards must flush first, as CopySurfacePart
// does.
void Graphics_EmitQuad(GPUTexture* texture, const float corners[4][2], float u0, float v0, float u1, float v1,
                       const uint32_t colours[4])
{
    // The triangles (tl, tr, br) and (br, bl, tl).
    auto* q = static_cast<V24*>(Graphics::AllocQuads(texture, kFormatTextured, 1));
    // Without room in the batch the quad is silently dropped.
    if (q == nullptr) return;
    // One depth is shared by the four corners, taken at the time of queuing.
    const float z = Graphics_GetDepth();
    q[0] = {u0, v0, colours[0], corners[0][0], corners[0][1], z};
    q[1] = {u1, v0, colours[1], corners[1][0], corners[1][1], z};
    q[2] = {u1, v1, colours[2], corners[2][0], corners[2][1], z};
    q[3] = {u0, v1, colours[3], corners[3][0], corners[3][1], z};
}
