#include "sprite/sprite_draw.h"

#include "core/console.h"
#include "gfx/texture_draw.h"
#include "gfx/texture_table.h"
#include "sprite/sprite.h"
#include "sprite/sprite_frame_select.h"

namespace {

const char* NameOf(const CSprite& sprite) { return sprite.name ? sprite.name : ""; }

// Entries from the data file are written only to mend a zero cropped size.
TPageEntry* MutableEntry(const TPageEntry* entry) { return const_cast<TPageEntry*>(entry); }

// The common stops before frame selection: no frames, or a negative frame
// of a sprite that plays a sequence.
bool HasNothingToDraw(const CSprite& sprite, double frame)
{
    return sprite.frameCount <= 0 || (sprite.sequence && frame < 0);
}

// Vector and skeleton frames have no back end yet.
bool IsBitmapKind(const CSprite& sprite)
{
    return sprite.kind != SPRITE_KIND_VECTOR && sprite.kind != SPRITE_KIND_SKELETON;
}

}  // namespace

void Sprite_DrawExt(CSprite& sprite, double frame, float x, float y, float xscale, float yscale, float angle,
                    uint32_t colour, float alpha)
{
    if (HasNothingToDraw(sprite, frame)) return;
    const int32_t f = Sprite_FrameFromReal(frame, sprite.frameCount);
    if (!Sprite_InView(sprite, x, y, Sprite_CullMargin(sprite, xscale, yscale))) return;
    if (!IsBitmapKind(sprite)) return;
    const float radians = angle * 3.1415927f / 180.0f;
    const SpriteFrameTexture t = Sprite_GetFrameTPage(sprite, f);
    const float ox = static_cast<float>(sprite.xOrigin), oy = static_cast<float>(sprite.yOrigin);
    const bool drawn = !sprite.frames.empty()
                           ? t.entry && TPageEntry_Draw(MutableEntry(t.entry), ox, oy, x, y, xscale, yscale, radians,
                                                        colour, alpha)
                           : Texture_Draw(t.slot, ox, oy, x, y, xscale, yscale, radians, colour, alpha);
    if (!drawn) DebugConsole->Output("Error attempting to draw sprite %s\n", NameOf(sprite));
}

void Sprite_Draw(CSprite& sprite, int32_t frame, float x, float y)
{
    if (HasNothingToDraw(sprite, frame)) return;
    const int32_t f = Sprite_WrapFrame(frame, sprite.frameCount);
    if (!Sprite_InView(sprite, x, y, static_cast<float>(sprite.cullRadius))) return;
    if (!IsBitmapKind(sprite)) return;
    const SpriteFrameTexture t = Sprite_GetFrameTPage(sprite, f);
    const float dx = x - static_cast<float>(sprite.xOrigin), dy = y - static_cast<float>(sprite.yOrigin);
    if (!sprite.frames.empty()) {
        if (!t.entry || !TPageEntry_DrawAt(MutableEntry(t.entry), dx, dy))
            DebugConsole->Output("Error attempting to draw sprite (7) %s\n", NameOf(sprite));
    } else if (!Texture_DrawAt(t.slot, dx, dy)) {
        DebugConsole->Output("Error attempting to draw sprite (6) %s\n", NameOf(sprite));
    }
}
