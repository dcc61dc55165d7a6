/*
 * Turns frame numbers of three sorts into a valid frame index, finds that frame's texture, scales
 * the bounding box and decides whether a draw can be skipped. Both real-number forms pass through
 * one saturating conversion and end in Sprite_WrapFrame, which GetFrameTPage also applies, so it
 * accepts unwrapped numbers. The view test takes its margin from the caller, in the form
 * Sprite_CullMargin computes, and reads the shared view state, refreshing the world bounds first
 * when they are marked dirty.
 */
#include "sprite/sprite_frame_select.h"

#include <cmath>
#include <utility>

#include "core/header_flags.h"
#include "gfx/camera.h"
#include "gfx/draw_primitives.h"
#include "gfx/transform.h"
#include "sprite/nine_slice.h"
#include "sprite/sprite.h"

bool SpriteCullingOff = false;

namespace {

// Toward zero; a NaN gives 0 and values beyond +-INT32_MAX stop there, so a
// script's huge scale cannot make an undefined conversion or negation.
int32_t TruncToInt(double v)
{
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return INT32_MAX;
    if (v <= -2147483647.0) return -INT32_MAX;
    return static_cast<int32_t>(v);
}

}  // namespace

int32_t Sprite_WrapFrame(int32_t frame, int32_t frameCount)
{
    if (frameCount <= 0) return 0;
    // The remainder takes the sign of the dividend: with 4 frames, -1 gives -1 and becomes 3,
    // while -4 gives 0 and stays 0.
    const int32_t r = frame % frameCount;
    return r < 0 ? r + frameCount : r;
}

int32_t Sprite_FrameFromReal(double frame, int32_t frameCount)
{
    // Flooring sends -0.5 to -1, which wraps to the last frame; the image-index form truncates the
    // same value to frame 0.
    const float floored = static_cast<float>(std::floor(frame));
    return Sprite_WrapFrame(TruncToInt(floored), frameCount);
}

int32_t Sprite_FrameFromImageIndex(float imageIndex, int32_t frameCount)
{
    return Sprite_WrapFrame(TruncToInt(imageIndex), frameCount);
}

SpriteFrameTexture CSprite::GetFrameTPage(int32_t frame) const
{
    const CSprite& sprite = *this;
    SpriteFrameTexture out;
    if (sprite.kind == SPRITE_KIND_VECTOR || sprite.frameCount <= 0) return out;
    const int32_t f = Sprite_WrapFrame(frame, sprite.frameCount);
    // A sprite with entries never falls back to its slots: a frame past the end of the list
    // returns a null entry and slot -1.
    if (!sprite.frames.empty()) {
        if (static_cast<size_t>(f) < sprite.frames.size()) out.entry = sprite.frames[static_cast<size_t>(f)];
        return out;
    }
    if (static_cast<size_t>(f) < sprite.textureSlots.size()) out.slot = sprite.textureSlots[static_cast<size_t>(f)];
    return out;
}

SpriteBox CSprite::ComputeScaledBBox(float xscale, float yscale) const
{
    const CSprite& sprite = *this;
    const double sx = std::fabs(xscale), sy = std::fabs(yscale);
    SpriteBox b;
    const CNineSliceData* nine = sprite.nineSlice;
    if (nine && nine->enabled) {
        // The box edges land where the nine-slice draw puts those frame pixels.
        const double tw = sprite.width * sx, th = sprite.height * sy;
        const double ox = sprite.xOrigin * sx, oy = sprite.yOrigin * sy;
        // A box covering the whole sprite takes the full scaled size without mapping. The 64-bit
        // sum keeps the + 1 from overflowing.
        const bool whole = sprite.bboxLeft == 0 && sprite.bboxTop == 0 &&
                           static_cast<int64_t>(sprite.bboxRight) + 1 == sprite.width &&
                           static_cast<int64_t>(sprite.bboxBottom) + 1 == sprite.height;
        double l = 0, t = 0, r = tw, btm = th;
        if (!whole) {
            const auto mapX = [&](double e) {
                return NineSlice_MapEdge(float(e), sprite.width, nine->left, nine->right, float(tw));
            };
            const auto mapY = [&](double e) {
                return NineSlice_MapEdge(float(e), sprite.height, nine->top, nine->bottom, float(th));
            };
            l = mapX(sprite.bboxLeft);
            r = mapX(static_cast<double>(sprite.bboxRight) + 1);
            t = mapY(sprite.bboxTop);
            btm = mapY(static_cast<double>(sprite.bboxBottom) + 1);
        }
        b.left = TruncToInt(l - ox);
        b.right = TruncToInt(r - ox);
        b.top = TruncToInt(t - oy);
        b.bottom = TruncToInt(btm - oy);
    } else {
        b.left = TruncToInt((sprite.bboxLeft - sprite.xOrigin) * sx);
        // The + 1 makes this the edge after the last pixel. With origin 8, right 15 and scale 2 it
        // is (16 - 8) * 2 = 16, and the final decrement gives 15.
        b.right = TruncToInt((static_cast<double>(sprite.bboxRight) + 1 - sprite.xOrigin) * sx);
        b.top = TruncToInt((sprite.bboxTop - sprite.yOrigin) * sy);
        b.bottom = TruncToInt((static_cast<double>(sprite.bboxBottom) + 1 - sprite.yOrigin) * sy);
    }
    // The edges were scaled by absolute values, so mirroring happens here: -16 and 10 become 16
    // and -10, and the swap below puts them in order.
    if (xscale < 0) {
        b.left = -b.left;
        b.right = -b.right;
    }
    if (yscale < 0) {
        b.top = -b.top;
        b.bottom = -b.bottom;
    }
    if (b.left > b.right) std::swap(b.left, b.right);
    if (b.top > b.bottom) std::swap(b.top, b.bottom);
    // Back to inclusive edges. This must follow the swap, because mirroring can turn either edge
    // into the right one.
    --b.right;
    --b.bottom;
    return b;
}

float Sprite_CullMargin(const CSprite& sprite, float xscale, float yscale)
{
    return static_cast<float>(sprite.cullRadius) * std::fmax(std::fabs(xscale), std::fabs(yscale));
}

bool Sprite_InView(const CSprite& sprite, float x, float y, float margin)
{
    if (SpriteCullingOff || sprite.kind == SPRITE_KIND_SKELETON) return true;
    if (g_ViewState.boundsDirty) Graphics_UpdateWorldBounds();
    const float left = static_cast<float>(g_WorldBounds.left), top = static_cast<float>(g_WorldBounds.top);
    const float right = static_cast<float>(g_WorldBounds.right), bottom = static_cast<float>(g_WorldBounds.bottom);
    // Written so that a NaN position or margin fails.
    if (y >= top - margin && y <= bottom + margin && x >= left - margin && x <= right + margin) return true;
    const CCamera* camera = CameraManager_GetActiveCamera();
    // Reached by whatever failed the rectangle test, a NaN position included.
    return GameVersion2Flag && camera && !camera->Is2D();
}
