#include "sprite/sprite_draw.h"

#include "core/console.h"
#include "game/instance.h"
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

// The texture-page or texture-slot quad of a frame; the error line (with
// its number, 0 for none) when the back end declines.
void DrawBitmap(CSprite& sprite, int32_t frame, float ox, float oy, float x, float y, float xscale, float yscale,
                float radians, uint32_t colour, float alpha, int entryError, int slotError)
{
    const SpriteFrameTexture t = Sprite_GetFrameTPage(sprite, frame);
    const bool fromEntries = !sprite.frames.empty();
    const bool drawn = fromEntries ? t.entry && TPageEntry_Draw(MutableEntry(t.entry), ox, oy, x, y, xscale, yscale,
                                                                radians, colour, alpha)
                                   : Texture_Draw(t.slot, ox, oy, x, y, xscale, yscale, radians, colour, alpha);
    if (drawn) return;
    const int number = fromEntries ? entryError : slotError;
    if (number == 0) {
        DebugConsole->Output("Error attempting to draw sprite %s\n", NameOf(sprite));
    } else {
        DebugConsole->Output("Error attempting to draw sprite (%d) %s\n", number, NameOf(sprite));
    }
}

// Scale 1, no rotation, white and the current draw alpha at (x, y) less the origin.
void DrawBitmapAt(CSprite& sprite, int32_t frame, float x, float y, int entryError, int slotError)
{
    const SpriteFrameTexture t = Sprite_GetFrameTPage(sprite, frame);
    const float dx = x - static_cast<float>(sprite.xOrigin), dy = y - static_cast<float>(sprite.yOrigin);
    const bool fromEntries = !sprite.frames.empty();
    const bool drawn = fromEntries ? t.entry && TPageEntry_DrawAt(MutableEntry(t.entry), dx, dy)
                                   : Texture_DrawAt(t.slot, dx, dy);
    if (!drawn)
        DebugConsole->Output("Error attempting to draw sprite (%d) %s\n", fromEntries ? entryError : slotError,
                             NameOf(sprite));
}

float Radians(float degrees) { return degrees * 3.1415927f / 180.0f; }

}  // namespace

void Sprite_DrawExt(CSprite& sprite, double frame, float x, float y, float xscale, float yscale, float angle,
                    uint32_t colour, float alpha)
{
    if (HasNothingToDraw(sprite, frame)) return;
    const int32_t f = Sprite_FrameFromReal(frame, sprite.frameCount);
    if (!Sprite_InView(sprite, x, y, Sprite_CullMargin(sprite, xscale, yscale))) return;
    if (!IsBitmapKind(sprite)) return;
    DrawBitmap(sprite, f, static_cast<float>(sprite.xOrigin), static_cast<float>(sprite.yOrigin), x, y, xscale,
               yscale, Radians(angle), colour, alpha, 0, 0);
}

void Sprite_Draw(CSprite& sprite, int32_t frame, float x, float y)
{
    if (HasNothingToDraw(sprite, frame)) return;
    const int32_t f = Sprite_WrapFrame(frame, sprite.frameCount);
    if (!Sprite_InView(sprite, x, y, static_cast<float>(sprite.cullRadius))) return;
    if (!IsBitmapKind(sprite)) return;
    DrawBitmapAt(sprite, f, x, y, 7, 6);
}

void Sprite_DrawInstance(CSprite& sprite, CInstance* instance)
{
    if (sprite.frameCount <= 0 || !instance) return;
    const float xs = instance->i_imagescalex, ys = instance->i_imagescaley;
    if (!Sprite_InView(sprite, instance->i_x, instance->i_y, Sprite_CullMargin(sprite, xs, ys))) return;
    const int32_t f = Sprite_FrameFromImageIndex(instance->Instance_GetImageIndex(), sprite.frameCount);
    if (!IsBitmapKind(sprite)) return;
    DrawBitmap(sprite, f, static_cast<float>(sprite.xOrigin), static_cast<float>(sprite.yOrigin), instance->i_x,
               instance->i_y, xs, ys, Radians(instance->i_imageangle), instance->i_imageblend, instance->i_imagealpha,
               3, 4);
}

void Sprite_DrawInstanceSimple(CSprite& sprite, CInstance* instance)
{
    if (!instance) return;
    if (!Sprite_InView(sprite, instance->i_x, instance->i_y, static_cast<float>(sprite.cullRadius))) return;
    if (sprite.frameCount <= 0) return;
    const int32_t f = Sprite_FrameFromImageIndex(instance->Instance_GetImageIndex(), sprite.frameCount);
    if (!IsBitmapKind(sprite)) return;
    DrawBitmapAt(sprite, f, instance->i_x, instance->i_y, 9, 8);
}

void Sprite_DrawStretched(CSprite& sprite, int32_t frame, float x, float y, float width, float height,
                          uint32_t colour, float alpha)
{
    if (sprite.frameCount <= 0) return;
    if (!(width > 0) || !(height > 0) || sprite.width <= 0 || sprite.height <= 0) return;
    if (sprite.sequence && frame < 0) return;
    const int32_t f = Sprite_WrapFrame(frame, sprite.frameCount);
    if (sprite.kind == SPRITE_KIND_VECTOR) return;
    DrawBitmap(sprite, f, 0, 0, x, y, width / static_cast<float>(sprite.width),
               height / static_cast<float>(sprite.height), 0, colour, alpha, 10, 11);
}
