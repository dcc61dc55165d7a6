// What every sprite draw decides before it draws: which frame a frame
// number, a real frame or an instance's image index names, the frame's
// texture, and the sprite's bounding box at a scale.
#pragma once

#include <cstdint>

class CSprite;
struct TPageEntry;

// f modulo n, made non-negative; 0 when n is not positive.
int32_t Sprite_WrapFrame(int32_t frame, int32_t frameCount);
// A real frame: floored, narrowed to a 32-bit real, truncated, then wrapped.
int32_t Sprite_FrameFromReal(double frame, int32_t frameCount);
// An instance's image index: truncated toward zero, then wrapped.
int32_t Sprite_FrameFromImageIndex(float imageIndex, int32_t frameCount);

// A frame's texture (CSprite::GetFrameTPage): its texture-page entry, or
// (without entries) its texture slot; entry null and slot -1 for vector
// sprites and sprites without frames.
struct SpriteFrameTexture {
    const TPageEntry* entry = nullptr;
    int32_t slot = -1;
};

// The bounding box at a scale (CSprite::ComputeScaledBBox), relative to the
// drawing position, inclusive.
struct SpriteBox {
    int32_t left, top, right, bottom;
};

// Culling. Set while nothing is culled (the room draw sets it for the cursor
// sprite, the GUI pass and surface drawing).
extern bool SpriteCullingOff;
// The margin of a scaled draw: the cull radius times the larger absolute scale.
float Sprite_CullMargin(const CSprite& sprite, float xscale, float yscale);
// Whether a sprite drawn at (x, y) with the margin reaches the current view's
// world bounds. Skeleton sprites and draws while culling is off always do; in
// a version-2 game so does everything under a perspective camera.
bool Sprite_InView(const CSprite& sprite, float x, float y, float margin);
