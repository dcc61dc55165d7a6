/*
 * Takes a draw request through a chain of early returns: no frames, frame selection, culling in
 * five of the nine draws, then a branch on the sprite's kind. The frame count is tested before
 * frame selection, which works with that count. Vector, nine-slice and skeleton branches return
 * after handing over, so what remains is a bitmap quad, drawn from a texture-page entry when the
 * sprite's frames list has elements and from a texture slot otherwise. A refusal by the bitmap
 * back end ends as a console line, numbered by draw and by path except in Sprite_DrawExt.
 */
#include "sprite/sprite_draw.h"

#include <cmath>

#include "core/console.h"
#include "debug/profiler.h"
#include "game/instance.h"
#include "gfx/texture_draw.h"
#include "gfx/texture_table.h"
#include "vm/runtime_error.h"
#include "sprite/nine_slice.h"
#include "sprite/skeleton_sprite.h"
#include "sprite/sprite.h"
#include "sprite/sprite_frame_select.h"

namespace {

// The result goes to a %s, which must not receive null, so a sprite without a name prints as empty
// text.
const char* NameOf(const CSprite& sprite) { return sprite.name ? sprite.name : ""; }

// Entries from the data file are written only to mend a zero cropped size.
TPageEntry* MutableEntry(const TPageEntry* entry) { return const_cast<TPageEntry*>(entry); }

// The common stops before frame selection: no frames, or a negative frame
// of a sprite that plays a sequence.
bool HasNothingToDraw(const CSprite& sprite, double frame)
{
    // Integer frames convert to double exactly, so both frame types share this test. Frame -1
    // stops a sprite with a sequence, while one without a sequence carries on into frame
    // selection.
    return sprite.frameCount <= 0 || (sprite.sequence && frame < 0);
}

// Bitmap sprites with nine-slice drawing enabled go to the nine-slice draw.
bool IsNineSlice(const CSprite& sprite)
{
    // Nine-slice data that is present but disabled does not count; such a sprite draws as a plain
    // quad.
    return sprite.kind == SPRITE_KIND_BITMAP && sprite.nineSlice && sprite.nineSlice->enabled;
}

constexpr uint32_t kSpriteWhite = 0xFFFFFF;

// The texture-page or texture-slot quad of a frame; the error line (with
// its number, 0 for none) when the back end declines.
void DrawBitmap(CSprite& sprite, int32_t frame, float ox, float oy, float x, float y, float xscale, float yscale,
                float radians, uint32_t colour, float alpha, int entryError, int slotError)
{
    // The frames list decides which half of t is used: the entry when the list has elements, the
    // slot when it is empty. A null entry counts as a failed draw, and the && keeps it from
    // reaching TPageEntry_Draw.
    const SpriteFrameTexture t = sprite.GetFrameTPage(frame);
    const bool fromEntries = !sprite.frames.empty();
    const bool drawn = fromEntries ? t.entry && TPageEntry_Draw(MutableEntry(t.entry), ox, oy, x, y, xscale, yscale,
                                                                radians, colour, alpha)
                                   : Texture_Draw(t.slot, ox, oy, x, y, xscale, yscale, radians, colour, alpha);
    if (drawn) return;
    // Separate numbers for the two paths let the console line show which one failed.
    // Sprite_DrawExt passes 0 for both and gets the line without a number.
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
    const SpriteFrameTexture t = sprite.GetFrameTPage(frame);
    // The DrawAt calls take no origin, so it is subtracted here: x 100 with xOrigin 16 gives a
    // left edge of 84.
    const float dx = x - static_cast<float>(sprite.xOrigin), dy = y - static_cast<float>(sprite.yOrigin);
    const bool fromEntries = !sprite.frames.empty();
    const bool drawn = fromEntries ? t.entry && TPageEntry_DrawAt(MutableEntry(t.entry), dx, dy)
                                   : Texture_DrawAt(t.slot, dx, dy);
    if (!drawn)
        DebugConsole->Output("Error attempting to draw sprite (%d) %s\n", fromEntries ? entryError : slotError,
                             NameOf(sprite));
}

// Only the bitmap back end is given radians, so 90 becomes about 1.5708. The vector, nine-slice
// and skeleton draws receive the angle in degrees, and converting it for them as well would turn
// them by the wrong amount.
float Radians(float degrees) { return degrees * 3.1415927f / 180.0f; }

// The draws that cannot cut a nine-slice sprite raise for one; true when
// they go on.
bool RefuseNineSlice(const CSprite& sprite)
{
    // Unlike IsNineSlice this ignores the kind, so callers that must not raise for another kind
    // have to test the kind first. The result reads as "go on": callers return when it is false,
    // after the error has been raised.
    if (!sprite.nineSlice || !sprite.nineSlice->enabled) return true;
    RaiseRuntimeError("This function can't be used to draw sprites that have nine-slice drawing enabled");
    return false;
}

void PrintNumbered(const CSprite& sprite, int number)
{
    DebugConsole->Output("Error attempting to draw sprite (%d) %s\n", number, NameOf(sprite));
}

}  // namespace

void Sprite_DrawExt(CSprite& sprite, double frame, float x, float y, float xscale, float yscale, float angle,
                    uint32_t colour, float alpha)
{
    ProfileMarkerScope marker(kProfileMarkerSpriteDraw);
    if (HasNothingToDraw(sprite, frame)) return;
    const int32_t f = Sprite_FrameFromReal(frame, sprite.frameCount);
    // The margin takes the scales into account, so an enlarged sprite is still drawn when its
    // position lies outside the view but its image reaches in.
    if (!Sprite_InView(sprite, x, y, Sprite_CullMargin(sprite, xscale, yscale))) return;
    if (sprite.kind == SPRITE_KIND_SKELETON) {
        // The skeleton takes the real frame, not the selected frame number.
        Skeleton_DrawSpriteExt(sprite, frame, x, y, xscale, yscale, angle, colour, alpha);
        return;
    }
    if (sprite.kind == SPRITE_KIND_VECTOR) {
        sprite.DrawVector(f, float(sprite.xOrigin), float(sprite.yOrigin), x, y, xscale, yscale, angle, colour, alpha);
        return;
    }
    if (IsNineSlice(sprite)) {
        // The nine-slice draw wants a target size rather than scales: a sprite 32 wide with xscale
        // 3 is passed as 96.
        sprite.nineSlice->Draw(x, y, static_cast<float>(sprite.width) * xscale, static_cast<float>(sprite.height) * yscale,
                               angle, colour, alpha, f, &sprite);
        return;
    }
    DrawBitmap(sprite, f, static_cast<float>(sprite.xOrigin), static_cast<float>(sprite.yOrigin), x, y, xscale,
               yscale, Radians(angle), colour, alpha, 0, 0);
}

void Sprite_Draw(CSprite& sprite, int32_t frame, float x, float y)
{
    ProfileMarkerScope marker(kProfileMarkerSpriteDrawSimple);
    if (HasNothingToDraw(sprite, frame)) return;
    const int32_t f = Sprite_WrapFrame(frame, sprite.frameCount);
    // The scale is 1 in this draw, so the stored radius serves as the margin without any scaling.
    if (!Sprite_InView(sprite, x, y, static_cast<float>(sprite.cullRadius))) return;
    if (sprite.kind == SPRITE_KIND_SKELETON) {
        // The wrapped whole frame is passed here, whereas Sprite_DrawExt gives the skeleton its
        // real frame.
        Skeleton_DrawSprite(sprite, f, x, y);
        return;
    }
    if (sprite.kind == SPRITE_KIND_VECTOR) {
        sprite.DrawVector(f, float(sprite.xOrigin), float(sprite.yOrigin), x, y, 1, 1, 0, kSpriteWhite, 1);
        return;
    }
    if (IsNineSlice(sprite)) {
        sprite.nineSlice->Draw(x, y, static_cast<float>(sprite.width), static_cast<float>(sprite.height), 0,
                               kSpriteWhite, 1, f, &sprite);
        return;
    }
    DrawBitmapAt(sprite, f, x, y, 7, 6);
}

void Sprite_DrawInstance(CSprite& sprite, CInstance* instance)
{
    ProfileMarkerScope marker(kProfileMarkerSpriteDraw);
    // Skeletons are handled before the frame count, null and view tests. A missing instance is
    // therefore allowed for them and draws with scale 1, angle 0, white and alpha 1.
    if (sprite.kind == SPRITE_KIND_SKELETON) {
        Skeleton_DrawInstance(sprite, instance, instance ? instance->i_imagescalex : 1,
                              instance ? instance->i_imagescaley : 1, instance ? instance->i_imageangle : 0,
                              instance ? instance->i_imageblend : kSpriteWhite, instance ? instance->i_imagealpha : 1);
        return;
    }
    // The other kinds take their position and image index from the instance, so without one there
    // is nothing to place.
    if (sprite.frameCount <= 0 || !instance) return;
    const float xs = instance->i_imagescalex, ys = instance->i_imagescaley;
    if (!Sprite_InView(sprite, instance->i_x, instance->i_y, Sprite_CullMargin(sprite, xs, ys))) return;
    const int32_t f = Sprite_FrameFromImageIndex(instance->Instance_GetImageIndex(), sprite.frameCount);
    if (sprite.kind == SPRITE_KIND_VECTOR) {
        sprite.DrawVector(f, float(sprite.xOrigin), float(sprite.yOrigin), instance->i_x, instance->i_y, xs, ys,
                          instance->i_imageangle, instance->i_imageblend, instance->i_imagealpha);
        return;
    }
    if (IsNineSlice(sprite)) {
        sprite.nineSlice->Draw(instance->i_x, instance->i_y, static_cast<float>(sprite.width) * xs,
                               static_cast<float>(sprite.height) * ys, instance->i_imageangle, instance->i_imageblend,
                               instance->i_imagealpha, f, &sprite);
        return;
    }
    DrawBitmap(sprite, f, static_cast<float>(sprite.xOrigin), static_cast<float>(sprite.yOrigin), instance->i_x,
               instance->i_y, xs, ys, Radians(instance->i_imageangle), instance->i_imageblend, instance->i_imagealpha,
               3, 4);
}

void Sprite_DrawInstanceSimple(CSprite& sprite, CInstance* instance)
{
    ProfileMarkerScope marker(kProfileMarkerSpriteDrawSimple);
    // A null instance ends this draw for skeletons too, unlike in Sprite_DrawInstance.
    if (!instance) return;
    if (sprite.kind == SPRITE_KIND_SKELETON) {
        Skeleton_DrawInstance(sprite, instance, 1, 1, 0, kSpriteWhite, 1);
        return;
    }
    if (!Sprite_InView(sprite, instance->i_x, instance->i_y, static_cast<float>(sprite.cullRadius))) return;
    // This has to precede the frame selection and the remainder below, both of which use the frame
    // count.
    if (sprite.frameCount <= 0) return;
    const int32_t f = Sprite_FrameFromImageIndex(instance->Instance_GetImageIndex(), sprite.frameCount);
    if (sprite.kind == SPRITE_KIND_VECTOR) {
        const float ox = float(sprite.xOrigin), oy = float(sprite.yOrigin);
        sprite.DrawVector(f, ox, oy, instance->i_x, instance->i_y, 1, 1, 0, kSpriteWhite, 1);
        return;
    }
    if (IsNineSlice(sprite)) {
        // The positive real remainder of the image index, truncated.
        const double n = sprite.frameCount;
        // The inner fmod keeps the sign of the index, so adding n and taking the remainder again
        // brings it into the range from 0 up to n. With 4 frames, -1.5 becomes 2.5 and draws frame
        // 2, and 5.25 becomes 1.25 and draws frame 1.
        const double wrapped = std::fmod(std::fmod(double(instance->Instance_GetImageIndex()), n) + n, n);
        // An infinite or NaN image index leaves wrapped as NaN, and converting that to an integer
        // is undefined, so frame 0 is used instead.
        sprite.nineSlice->Draw(instance->i_x, instance->i_y, static_cast<float>(sprite.width),
                               static_cast<float>(sprite.height), 0, kSpriteWhite, 1,
                               std::isfinite(wrapped) ? int32_t(wrapped) : 0, &sprite);
        return;
    }
    DrawBitmapAt(sprite, f, instance->i_x, instance->i_y, 9, 8);
}

void Sprite_DrawStretched(CSprite& sprite, int32_t frame, float x, float y, float width, float height,
                          uint32_t colour, float alpha)
{
    if (sprite.frameCount <= 0) return;
    // Written as !(width > 0) so that NaN is turned away together with zero and negative sizes.
    // The tests on the sprite's own size protect the divisions below.
    if (!(width > 0) || !(height > 0) || sprite.width <= 0 || sprite.height <= 0) return;
    if (sprite.sequence && frame < 0) return;
    const int32_t f = Sprite_WrapFrame(frame, sprite.frameCount);
    if (sprite.kind == SPRITE_KIND_VECTOR) {
        // The requested size becomes a scale: a sprite 64 wide stretched to 160 gets 2.5. The
        // origin is passed as 0, which puts the image's top-left corner at (x, y).
        const float xs = width / static_cast<float>(sprite.width), ys = height / static_cast<float>(sprite.height);
        sprite.DrawVector(f, 0, 0, x, y, xs, ys, 0, colour, alpha);
        return;
    }
    if (IsNineSlice(sprite)) {
        // The size goes in unchanged, as the nine-slice draw takes a width and height itself.
        sprite.nineSlice->Draw(x, y, width, height, 0, colour, alpha, f, &sprite);
        return;
    }
    DrawBitmap(sprite, f, 0, 0, x, y, width / static_cast<float>(sprite.width),
               height / static_cast<float>(sprite.height), 0, colour, alpha, 10, 11);
}

void Sprite_DrawPart(CSprite& sprite, int32_t frame, float left, float top, float width, float height, float x,
                     float y, float xscale, float yscale, uint32_t colour, float alpha)
{
    if (HasNothingToDraw(sprite, frame)) return;
    const int32_t f = Sprite_WrapFrame(frame, sprite.frameCount);
    // The kind is tested first, so vector and skeleton sprites leave quietly and only a bitmap
    // sprite can raise the nine-slice error.
    if (sprite.kind != SPRITE_KIND_BITMAP || !RefuseNineSlice(sprite)) return;
    const SpriteFrameTexture t = sprite.GetFrameTPage(f);
    if (!sprite.frames.empty()) {
        // As in DrawBitmap, a null entry is reported as a failed draw and never reaches the back
        // end.
        if (!t.entry || !TPageEntry_DrawPart(t.entry, left, top, width, height, x, y, xscale, yscale, 0, colour, alpha))
            PrintNumbered(sprite, 12);
    } else if (!Texture_DrawPart(t.slot, left, top, width, height, x, y, xscale, yscale, 0, colour, alpha)) {
        PrintNumbered(sprite, 13);
    }
}

void Sprite_DrawGeneral(CSprite& sprite, int32_t frame, float left, float top, float width, float height, float x,
                        float y, float xscale, float yscale, float angle, const uint32_t colours[4], float alpha)
{
    if (HasNothingToDraw(sprite, frame)) return;
    const int32_t f = Sprite_WrapFrame(frame, sprite.frameCount);
    if (sprite.kind != SPRITE_KIND_BITMAP) return;
    // The centre of the drawn part, and half its diagonal, decide the culling.
    const float radians = Radians(angle);
    // The part turns about (x, y), its top-left corner, so the centre has to be rotated as well. A
    // 40 by 20 part at (100, 100) with scale 1 has its centre at (120, 110) for angle 0, and at
    // (110, 80) for 90 degrees, as y grows downwards.
    const float c = std::cos(radians), s = std::sin(radians);
    // One scale, the larger, serves both axes. For positive scales the circle then encloses the
    // whole part: 40 by 20 at scales 2 and 1 gives a radius of about 44.7 around (x + 40, y + 20)
    // at angle 0.
    const float m = std::fmax(xscale, yscale);
    const float cx = x + m * (c * width / 2 + s * height / 2);
    const float cy = y - m * (s * width / 2 - c * height / 2);
    const float r = m * std::sqrt(width * width + height * height) / 2;
    if (!Sprite_InView(sprite, cx, cy, r)) return;
    // This comes after the culling, so a nine-slice sprite outside the view returns without
    // raising.
    if (!RefuseNineSlice(sprite)) return;
    const SpriteFrameTexture t = sprite.GetFrameTPage(f);
    if (!sprite.frames.empty()) {
        if (!t.entry || !TPageEntry_DrawGeneral(t.entry, left, top, width, height, x, y, xscale, yscale, radians,
                                                colours, alpha))
            PrintNumbered(sprite, 14);
    } else if (!Texture_DrawGeneral(t.slot, left, top, width, height, x, y, xscale, yscale, radians, colours, alpha)) {
        PrintNumbered(sprite, 15);
    }
}

void Sprite_DrawPos(CSprite& sprite, int32_t frame, const float points[8], uint32_t colour, float alpha)
{
    if (HasNothingToDraw(sprite, frame)) return;
    const int32_t f = Sprite_WrapFrame(frame, sprite.frameCount);
    // Tested before the frames list, so an enabled nine-slice sprite raises even when it has no
    // entries to draw.
    if (!RefuseNineSlice(sprite)) return;
    // There is no texture-slot version of this draw, so such sprites return without a console
    // line.
    if (sprite.frames.empty()) return;
    const SpriteFrameTexture t = sprite.GetFrameTPage(f);
    if (!t.entry || !TPageEntry_DrawPos(t.entry, points, colour, alpha)) PrintNumbered(sprite, 5);
}

void Sprite_DrawTiled(CSprite& sprite, int32_t frame, float x, float y, float xscale, float yscale, bool horizontal,
                      bool vertical, float regionLeft, float regionTop, float regionWidth, float regionHeight,
                      uint32_t colour, float alpha)
{
    if (HasNothingToDraw(sprite, frame)) return;
    const int32_t f = Sprite_WrapFrame(frame, sprite.frameCount);
    // Vector sprites leave before the nine-slice test and so never raise here.
    if (sprite.kind == SPRITE_KIND_VECTOR) {
        sprite.DrawVectorTiled(f, x, y, xscale, yscale, horizontal, vertical, regionLeft, regionTop, regionWidth,
                               regionHeight, colour, alpha);
        return;
    }
    if (!RefuseNineSlice(sprite)) return;
    const SpriteFrameTexture t = sprite.GetFrameTPage(f);
    const float ox = static_cast<float>(sprite.xOrigin), oy = static_cast<float>(sprite.yOrigin);
    if (!sprite.frames.empty()) {
        // The tiled calls return a value that is compared with 0, and 0 is what counts as failure.
        if (!t.entry || TPageEntry_DrawTiled(MutableEntry(t.entry), ox, oy, x, y, xscale, yscale, horizontal, vertical,
                                             regionLeft, regionTop, regionWidth, regionHeight, colour, alpha) == 0)
            PrintNumbered(sprite, 16);
    } else if (Texture_DrawTiled(t.slot, ox, oy, x, y, xscale, yscale, horizontal, vertical, regionLeft, regionTop,
                                 regionWidth, regionHeight, colour, alpha) == 0) {
        PrintNumbered(sprite, 17);
    }
}
